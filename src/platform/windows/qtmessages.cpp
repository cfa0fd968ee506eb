/*
 * Shows messages, text prompts and touch alerts as modal Qt dialogs and turns what the user did
 * into a MsgAnswer. Once installQtMessages() has registered the static backend, show() picks a
 * dialog by the message's kind and blocks until it closes. Message boxes and touch alerts draw
 * their buttons and Esc answers from the same helpers, and both shorten their text as they appear
 * until they fit the screen. Two function-local statics carry state between calls: the installed
 * touch alert shower, and the owner window that MessageOwner objects set and put back.
 */
#include "platform/windows/qtmessages.h"
#include "platform/windows/key_presses.h"

#include "platform/excerpt.h"

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace platform {

namespace {

// Holds an empty function until one is installed; it then tests false, which show() takes as "use
// TouchAlertDialog".
TouchAlertShower& touchAlertShower()
{
    static TouchAlertShower shower;
    return shower;
}

struct ButtonText {
    MsgResult result;
    const char* text;
    const char* name;
};

// Captions are read as UTF-8 (note "&Sí"), object names as Latin-1. The first entry is also what
// buttonText() falls back to.
const ButtonText kButtons[] = {
    {MsgResult::Ok, "&Aceptar", "cmdAceptar"},
    {MsgResult::Cancel, "&Cancelar", "cmdCancelar"},
    {MsgResult::Yes, "&Sí", "cmdSi"},
    {MsgResult::No, "&No", "cmdNo"},
    {MsgResult::Retry, "&Reintentar", "cmdReintentar"},
    {MsgResult::Abort, "&Anular", "cmdAnular"},
    {MsgResult::Ignore, "&Omitir", "cmdOmitir"},
};

const ButtonText& buttonText(MsgResult result)
{
    for (const ButtonText& b : kButtons)
        if (b.result == result)
            return b;
    return kButtons[0];
}

// The order matters: a message's defaultButton is an index into it, and its first entry can serve
// as the answer when Esc has none. The list is never empty, and showBox() relies on that.
std::vector<MsgResult> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgResult::Ok};
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    }
    return {MsgResult::Ok};
}

// What Esc or the close box gives; nullopt where the box must be answered with a button.
std::optional<MsgResult> escapeOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return MsgResult::Cancel;
    // These sets hold no Cancel to fall back on. showBox() then names no escape button, while
    // TouchAlertDialog chooses an answer of its own.
    case MsgButtons::YesNo:
    case MsgButtons::AbortRetryIgnore: return std::nullopt;
    }
    return std::nullopt;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A QPointer turns null when its window is destroyed, so dialogParent() falls back to the active
// window instead of using a dead one.
QPointer<QWidget>& messageOwner()
{
    static QPointer<QWidget> owner;
    return owner;
}

QWidget* dialogParent()
{
    if (QWidget* owner = messageOwner())
        return owner;
    return QApplication::activeWindow();
}

// The system's texts break lines with CR LF; they are never markup.
QString shownText(const QString& text)
{
    QString t = text;
    // Pairs go first: replacing lone CRs before them would turn "a\r\nb" into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Shortens `text` (lines from the middle, then long lines cut) through `setText` until the dialog,
// frame included, fits the screen it shows on.
void fitToScreen(QWidget* dialog, const QString& text, const std::function<void(const QString&)>& setText)
{
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    const auto fits = [&] {
        const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size() + dialog->size();
        return frame.height() <= available.height() && frame.width() <= available.width();
    };
    // (whole lines go first: the last one often says what follows)
    int lines = kMessageLines, lineChars = kMessageLineChars;
    // Each turn keeps about two thirds of one limit: 30 lines would go 20, 13, 8, 5, 3, and only
    // then do long lines shrink, down to 60 characters. At both floors the loop ends even if the
    // dialog is still too large.
    while (!fits() && (lines > 3 || lineChars > 60)) {
        if (lines > 3)
            lines = std::max(3, lines * 2 / 3);
        else
            lineChars = std::max(60, lineChars * 2 / 3);
        setText(shownText(boundedText(text, lines, lineChars)));
    }
}

// A message box never larger than its screen: Qt sizes it as it shows.
class BoundedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base handler goes first because it settles the box's size, which the fitting
        // measures.
        QMessageBox::showEvent(event);
        fitToScreen(this, text(), [this](const QString& t) { setText(t); });
    }
};

MsgAnswer showBox(const ShownMessage& message)
{
    BoundedMessageBox box(qtIcon(message.icon), message.title, shownText(message.text),
                          QMessageBox::NoButton, dialogParent());
    box.setObjectName(QStringLiteral("msgBox"));
    // With Qt's default format, a text such as "<b>x</b>" would be taken for markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, MsgResult>> buttons;
    for (MsgResult result : buttonsOf(message.buttons)) {
        const ButtonText& b = buttonText(result);
        // All buttons share a neutral role, so with several of them Qt finds no escape button by
        // itself; Esc works only where one is set below.
        QPushButton* button = box.addButton(QString::fromUtf8(b.text), QMessageBox::ActionRole);
        button->setObjectName(QString::fromLatin1(b.name));
        buttons.emplace_back(button, result);
    }
    // Counts from 0 and is forced into range: with two buttons, -1 gives the first and 5 the
    // second.
    const size_t porDefecto = std::clamp<size_t>(size_t(std::max(message.defaultButton, 0)), 0, buttons.size() - 1);
    box.setDefaultButton(static_cast<QPushButton*>(buttons[porDefecto].first));
    const std::optional<MsgResult> escape = escapeOf(message.buttons);
    if (escape) {
        for (const auto& [button, result] : buttons)
            if (result == *escape)
                box.setEscapeButton(button);
    }
    box.exec();
    MsgAnswer answer;
    // Stands if the box closes with no button clicked, for instance when code closes it.
    answer.result = escape.value_or(buttons.front().second);
    for (const auto& [button, result] : buttons)
        if (box.clickedButton() == button)
            answer.result = result;
    return answer;
}

// Ignores the message's icon, buttons and default button. An emptied entry that is accepted still
// gives Ok, so callers must tell it from a cancelled one by the result, not the text.
MsgAnswer showInput(const ShownMessage& message)
{
    QInputDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setWindowTitle(message.title);
    dialog.setLabelText(shownText(message.text));
    dialog.setTextValue(message.defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    MsgAnswer answer;
    if (dialog.exec() == QDialog::Accepted) {
        answer.result = MsgResult::Ok;
        answer.text = dialog.textValue();
    } else {
        answer.result = MsgResult::Cancel;
    }
    return answer;
}

QtMessages& qtMessages()
{
    static QtMessages backend;
    return backend;
}

} // namespace

MsgAnswer QtMessages::show(const ShownMessage& message)
{
    // A message waits for the user: the usual pointer while it shows, even when work behind it
    // has set the busy one.
    struct UsualPointer {
        // Sampled once, before the constructor body runs, so the destructor restores exactly when
        // an arrow was pushed, whatever happens to the pointer meanwhile.
        const bool busy = QApplication::overrideCursor() != nullptr;
        UsualPointer()
        {
            // Qt stacks override cursors: popping this one brings the busy pointer back.
            if (busy)
                QApplication::setOverrideCursor(Qt::ArrowCursor);
        }
        ~UsualPointer()
        {
            if (busy)
                QApplication::restoreOverrideCursor();
        }
    } usualPointer;
    // Lives until the function returns, and so spans the dialog's whole run.
    const QuestionKeys keys(message.kind == MsgKind::Input ? QuestionKeys::Kind::Entry : QuestionKeys::Kind::Answer);
    switch (message.kind) {
    case MsgKind::Input: return showInput(message);
    case MsgKind::TouchAlert: {
        if (touchAlertShower())
            return {touchAlertShower()(message.text, message.buttons, message.title, dialogParent()), QString()};
        TouchAlertDialog dialog(message.text, message.buttons, message.title, dialogParent());
        dialog.exec();
        return {dialog.answer(), QString()};
    }
    // Leaves the switch, as an unlisted kind would, to reach showBox() below.
    case MsgKind::Box: break;
    }
    return showBox(message);
}

// Saves the current owner before replacing it, so owners nest. They must be destroyed in reverse
// order of creation, or a stale owner is put back.
MessageOwner::MessageOwner(QWidget* window)
    : m_previous(messageOwner())
{
    messageOwner() = window;
}

MessageOwner::~MessageOwner()
{
    messageOwner() = m_previous;
}

// Passing an empty function brings TouchAlertDialog back.
void setTouchAlertShower(TouchAlertShower shower)
{
    touchAlertShower() = std::move(shower);
}

void installQtMessages()
{
    setMessageBackend(&qtMessages());
}

TouchAlertDialog::TouchAlertDialog(const QString& text, MsgButtons buttons, const QString& title,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlertaTactil"));
    setWindowTitle(title);
    setModal(true);
    QFont big = font();
    big.setPointSize(22);
    big.setBold(true);

    auto* label = new QLabel(shownText(text), this);
    label->setObjectName(QStringLiteral("lblMensaje"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(big);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(600);

    // Has no parent yet; addLayout() below hands it to the dialog's layout.
    auto* row = new QHBoxLayout;
    const std::vector<MsgResult> results = buttonsOf(buttons);
    for (MsgResult result : results) {
        const ButtonText& b = buttonText(result);
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFont(big);
        button->setMinimumSize(220, 90);
        // Keeps the dialog from making one of these its default button, which Enter would press.
        button->setAutoDefault(false);
        // `result` is captured by value because the loop variable is gone by the time of a click.
        // It is stored before accept(), which ends exec().
        connect(button, &QPushButton::clicked, this, [this, result] {
            m_result = result;
            accept();
        });
        row->addWidget(button);
    }
    // A touch alert can always be put away: Esc gives its negative answer.
    m_escapeResult = escapeOf(buttons).value_or(
        buttons == MsgButtons::YesNo ? MsgResult::No : results.front());
    // Gives answer() a value before any click: No for YesNo, Abort for AbortRetryIgnore, Cancel
    // where there is one.
    m_result = m_escapeResult;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(30);
    layout->addWidget(label);
    layout->addLayout(row);
}

void TouchAlertDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    auto* label = findChild<QLabel*>(QStringLiteral("lblMensaje"));
    fitToScreen(this, label->text(), [this, label](const QString& t) {
        label->setText(t);
        // The dialog does not shrink with its label by itself; without this the fitting would keep
        // measuring the old size and cut the text to the minimum.
        adjustSize();
    });
}

void TouchAlertDialog::reject()
{
    // Replaces a result left by a click if the same dialog was shown before.
    m_result = m_escapeResult;
    QDialog::reject();
}

} // namespace platform
