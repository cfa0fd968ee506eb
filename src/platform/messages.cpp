/*
 * Routes message boxes, touch alerts and input boxes through one function, showMessage, which
 * picks who answers. Calls from the main thread go to the installed backend, or are logged and
 * answered with the first button when there is none; calls from other threads are queued or
 * declined. The texts are shortened before they get there, so a huge text never reaches a backend
 * through these calls. MessageScript is a backend that replays prepared answers and reports any
 * mismatch between them and the messages shown.
 */
#include "platform/messages.h"

#include "platform/excerpt.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <algorithm>
#include <QThread>
#include <utility>

namespace platform {

namespace {

QString g_title;
// Not owned: whoever installs a backend must take it out before destroying it.
MessageBackend* g_backend = nullptr;
MessageScript::SurpriseHandler g_surpriseHandler;

void reportMessageSurprise(const QString& description)
{
    if (g_surpriseHandler)
        g_surpriseHandler(description);
    else
        qWarning().noquote() << description;
}

const char* messageButtonsName(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return "OK";
    case MsgButtons::OkCancel: return "OK/Cancel";
    case MsgButtons::YesNo: return "Yes/No";
    case MsgButtons::YesNoCancel: return "Yes/No/Cancel";
    case MsgButtons::RetryCancel: return "Retry/Cancel";
    case MsgButtons::AbortRetryIgnore: return "Abort/Retry/Ignore";
    }
    return "?";
}

const char* messageResultName(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok: return "Ok";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
    case MsgResult::Retry: return "Retry";
    case MsgResult::Abort: return "Abort";
    case MsgResult::Ignore: return "Ignore";
    }
    return "?";
}

// The answer of a message nobody can see: the first button of its kind.
MsgAnswer firstButtonAnswer(const ShownMessage& message)
{
    MsgAnswer answer;
    if (message.kind == MsgKind::Input) {
        answer.text = message.defaultText;
        return answer;
    }
    switch (message.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: answer.result = MsgResult::Ok; break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: answer.result = MsgResult::Yes; break;
    case MsgButtons::RetryCancel: answer.result = MsgResult::Retry; break;
    case MsgButtons::AbortRetryIgnore: answer.result = MsgResult::Abort; break;
    }
    return answer;
}

MsgAnswer showMessage(const ShownMessage& message)
{
    // Windows live on the main thread: a notice from other work is shown there once the main
    // thread takes it; a question from other work is answered cautiously, unseen.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        if (message.kind != MsgKind::Input && message.buttons == MsgButtons::Ok) {
            // The message is captured by value because the caller goes on at once and its own copy
            // may be gone when the main thread runs this. The second pass through showMessage is
            // then on the main thread and reaches the backend.
            QMetaObject::invokeMethod(app, [message] { showMessage(message); }, Qt::QueuedConnection);
            return {};
        }
        qWarning().noquote() << "Pregunta fuera del hilo principal:" << message.title << "-" << message.text;
        // The calling thread is not made to wait for a person, so a question gets the answer that
        // declines.
        return cautiousAnswer(message);
    }
    if (g_backend)
        return g_backend->show(message);
    qInfo().noquote() << "Mensaje sin ventana:" << message.title << "-" << message.text;
    return firstButtonAnswer(message);
}

ShownMessage makeMessage(MsgKind kind, const QString& text, const QString& title,
                         MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None)
{
    ShownMessage message;
    message.kind = kind;
    // Only the text is bounded; the title is passed on whole. An empty title is replaced now, so a
    // later setDefaultTitle does not alter a message already queued.
    message.text = boundedText(text);
    message.title = title.isEmpty() ? defaultTitle() : title;
    message.buttons = buttons;
    message.icon = icon;
    return message;
}

} // namespace

QString excerpt(const QString& text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    // At least 1, so that n - 1 is a valid index when maxChars is 0.
    qsizetype n = std::max(maxChars, 1);
    // Cutting between the two halves of a surrogate pair would leave a broken character at the
    // end, so the whole pair is left out.
    if (text.at(n - 1).isHighSurrogate())
        --n;
    QString head = text.left(n);
    for (QChar& c : head)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    // The note comes on top of maxChars: a 12-character text cut at 5 gives its first five
    // characters and then "… (12 caracteres)".
    return head + QStringLiteral("\u2026 (%1 caracteres)").arg(QLocale(QLocale::Spanish).toString(qlonglong(text.size())));
}

QString boundedText(const QString& text, int maxLines, int maxLineChars)
{
    // Short single-line texts, the cheap case, return without any scan for lines beyond this one.
    if (text.size() <= maxLineChars && !text.contains(u'\n'))
        return text;
    // (split by hand: a text of millions of lines is not made into a list)
    const auto lineAt = [&text](qsizetype from, qsizetype* next) {
        qsizetype end = text.indexOf(u'\n', from);
        *next = end < 0 ? text.size() + 1 : end + 1;
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(from, end - from);
        const bool cr = line.endsWith(u'\r');
        if (cr)
            line.chop(1);
        return std::pair(line, cr);
    };
    const qsizetype total = text.count(u'\n') + 1;
    const int keep = std::max(maxLines, 3);
    // One of the kept lines is spent on the note. With 100 lines and maxLines 10, the first 4 and
    // the last 5 stay and the note stands for the 91 between them, 10 lines in all. The minimum of
    // 3 leaves at least one line on each side of the note.
    const qsizetype firstKept = total > keep ? (keep - 1) / 2 : total;
    const qsizetype lastKept = total > keep ? keep - 1 - firstKept : 0;
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < total; ++i) {
        qsizetype next = 0;
        const auto [line, cr] = lineAt(from, &next);
        from = next;
        if (i >= firstKept && i < total - lastKept) {
            // The note is written once, at the first line left out; the others are only stepped
            // over.
            if (i == firstKept)
                out += QStringLiteral("\u2026 (%1 líneas más)").arg(QLocale(QLocale::Spanish).toString(total - firstKept - lastKept))
                    + QLatin1String(cr ? "\r\n" : "\n");
            continue;
        }
        out += line.size() > maxLineChars ? excerpt(line.toString(), maxLineChars) : line.toString();
        if (i + 1 < total)
            out += QLatin1String(cr ? "\r\n" : "\n");
    }
    return out;
}

QString defaultTitle()
{
    if (!g_title.isEmpty())
        return g_title;
    // Reached again after setDefaultTitle is given an empty text, which brings the application's
    // name back.
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Vendaro") : name;
}

void setDefaultTitle(const QString& title)
{
    g_title = title;
}

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton)
{
    ShownMessage message = makeMessage(MsgKind::Box, text, title, buttons, icon);
    message.defaultButton = defaultButton;
    return showMessage(message).result;
}

// Called off the main thread, this returns before the notice has been seen.
void aviso(const QString& text, const QString& title)
{
    msgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, title);
}

bool pregunta(const QString& text, const QString& title, MsgIcon icon)
{
    // The answer without a person depends on the route: off the main thread the cautious No gives
    // false, while on the main thread with no backend the first button, Yes, gives true.
    return msgBox(text, MsgButtons::YesNo, icon, title) == MsgResult::Yes;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 bool* cancelled)
{
    ShownMessage message = makeMessage(MsgKind::Input, prompt, title, MsgButtons::OkCancel);
    message.defaultText = defaultText;
    const MsgAnswer answer = showMessage(message);
    const bool isCancel = answer.result == MsgResult::Cancel;
    // The flag is the only way to tell a cancelled box from an accepted empty text, as both return
    // an empty string. A call off the main thread comes back as cancelled.
    if (cancelled)
        *cancelled = isCancel;
    return isCancel ? QString() : answer.text;
}

MsgResult touchAlert(const QString& text, MsgButtons buttons, const QString& title)
{
    return showMessage(makeMessage(MsgKind::TouchAlert, text, title, buttons)).result;
}

// Declines where the buttons allow it: No for Yes/No, Cancel wherever there is one, Abort for
// Abort/Retry/Ignore. It differs from firstButtonAnswer, which gives Yes for Yes/No/Cancel where
// this gives Cancel. Used for questions off the main thread and for a script that has run out of
// answers.
MsgAnswer cautiousAnswer(const ShownMessage& message)
{
    MsgAnswer answer;
    if (message.kind == MsgKind::Input) {
        answer.result = MsgResult::Cancel;
        return answer;
    }
    switch (message.buttons) {
    case MsgButtons::Ok: answer.result = MsgResult::Ok; break;
    case MsgButtons::YesNo: answer.result = MsgResult::No; break;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: answer.result = MsgResult::Cancel; break;
    case MsgButtons::AbortRetryIgnore: answer.result = MsgResult::Abort; break;
    }
    return answer;
}

QString describeMessage(const ShownMessage& message)
{
    const char* kind = message.kind == MsgKind::Input        ? "input box"
                       : message.kind == MsgKind::TouchAlert ? "touch alert"
                                                             : "message box";
    return QStringLiteral("%1 \"%2\" (title \"%3\", %4)")
        .arg(QLatin1String(kind), message.text, message.title,
             QLatin1String(message.kind == MsgKind::Input ? "OK/Cancel" : messageButtonsName(message.buttons)));
}

void setMessageBackend(MessageBackend* backend)
{
    g_backend = backend;
}

MessageBackend* messageBackend()
{
    return g_backend;
}

// Installs itself as the backend and remembers the one before, so scripts can be nested as long as
// the inner one ends first.
MessageScript::MessageScript()
    : m_previous(messageBackend())
{
    setMessageBackend(this);
}

MessageScript::~MessageScript()
{
    // Answers left over mean that an expected message was never shown, so they are reported
    // together with the texts that were.
    if (!m_answers.empty()) {
        QStringList left;
        // A null text marks an answer given as a button; answerText stores a text that is never
        // null, even when empty.
        for (const MsgAnswer& a : m_answers)
            left << (a.text.isNull() ? QString::fromLatin1(messageResultName(a.result)) : QStringLiteral("text \"%1\"").arg(a.text));
        reportMessageSurprise(QStringLiteral("MessageScript ended with %1 answer(s) no message asked for: %2; "
                                      "messages shown: [%3]")
                           .arg(m_answers.size())
                           .arg(left.join(QStringLiteral(", ")), texts().join(QStringLiteral(" | "))));
    }
    // A backend installed later by someone else is left in place.
    if (messageBackend() == this)
        setMessageBackend(m_previous);
}

MessageScript& MessageScript::answer(MsgResult result)
{
    MsgAnswer a;
    a.result = result;
    m_answers.push_back(a);
    return *this;
}

MessageScript& MessageScript::answerText(const QString& text)
{
    // An empty text is a typed empty text, not the proposed one.
    m_answers.push_back({MsgResult::Ok, text.isNull() ? QStringLiteral("") : text});
    return *this;
}

MessageScript& MessageScript::cancelInput()
{
    return answer(MsgResult::Cancel);
}

MessageScript& MessageScript::acceptNotices()
{
    m_acceptNotices = true;
    return *this;
}

MessageScript::SurpriseHandler MessageScript::setSurpriseHandler(SurpriseHandler handler)
{
    // Hands back the handler that was set, so the caller can restore it; the handler is shared by
    // all scripts.
    return std::exchange(g_surpriseHandler, std::move(handler));
}

MsgAnswer MessageScript::show(const ShownMessage& message)
{
    // Recorded before anything is decided, so texts() also lists accepted notices and messages
    // that found no answer.
    m_shown.push_back(message);
    // Accepted notices use up no answer. Without acceptNotices, an OK-only message takes the next
    // one from the list like any question.
    if (m_acceptNotices && message.kind != MsgKind::Input && message.buttons == MsgButtons::Ok)
        return MsgAnswer{};
    if (m_answers.empty()) {
        reportMessageSurprise(QStringLiteral("MessageScript has no answer left for the %1")
                           .arg(describeMessage(message)));
        return cautiousAnswer(message);
    }
    // Answers are used in the order they were added, without checking that the button belongs to
    // the message.
    MsgAnswer next = m_answers.front();
    m_answers.erase(m_answers.begin());
    // answer(Ok) on an input box accepts the proposed text, as pressing Enter does.
    if (message.kind == MsgKind::Input && next.result == MsgResult::Ok && next.text.isNull())
        next.text = message.defaultText;
    return next;
}

QStringList MessageScript::texts() const
{
    QStringList list;
    for (const ShownMessage& m : m_shown)
        list << m.text;
    return list;
}

} // namespace platform
