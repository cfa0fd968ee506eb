#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Message boxes, input boxes and the large-text touch alert, as one service.
// The program installs the Qt backend at start (platform/windows/qtmessages.h); tests install a
// MessageScript that answers from a list and records every message. Logic code calls these
// functions and never includes a widget header.
namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
enum class MsgKind { Box, Input, TouchAlert };

// One message as shown: what a test reads back.
struct ShownMessage {
    MsgKind kind = MsgKind::Box;
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString defaultText;   // input boxes: the proposed text
    int defaultButton = 0; // boxes: the button Enter presses, counted from 0 in button order
};

// The answer to one message.
struct MsgAnswer {
    MsgResult result = MsgResult::Ok;
    QString text;          // input boxes: the typed text (result Cancel = cancelled)
};

class MessageBackend {
public:
    virtual ~MessageBackend() = default;
    virtual MsgAnswer show(const ShownMessage& message) = 0;
};

// The title a message takes when none is given: the program's name.
QString defaultTitle();
void setDefaultTitle(const QString& title);

// `defaultButton`: the button Enter presses, counted from 0 (Yes of Yes/No is 0, No is 1).
MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = QString(), int defaultButton = 0);
// Shorthand for the system's usual notice: OK button, exclamation, title "Atención".
void aviso(const QString& text, const QString& title = QStringLiteral("Atención"));
// Yes/No question; true for Yes.
bool pregunta(const QString& text, const QString& title = QStringLiteral("Atención"),
              MsgIcon icon = MsgIcon::Question);
// Input box: the typed text, or nullopt-like empty with *cancelled set on Cancel.
QString inputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString(), bool* cancelled = nullptr);
// The touch screens' large-text alert (OK, or Yes/No with buttons = YesNo).
MsgResult touchAlert(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                     const QString& title = QStringLiteral("Atención"));

// The answer that commits to nothing: OK for a notice, No or Cancel for a question, Abort for
// Abort/Retry/Ignore, a cancelled input box.
MsgAnswer cautiousAnswer(const ShownMessage& message);

// Installs a backend (not owned). nullptr: messages are recorded and answered with the default
// of their buttons (Ok, Yes, Retry...), which only headless runs rely on.
void setMessageBackend(MessageBackend* backend);
MessageBackend* messageBackend();

// Test backend: answers from a queue (in order) and records every message shown.
// While alive it is the installed backend; the previous one comes back when it ends.
// A message that finds no answer left, and answers still queued when the script ends, are
// surprises: they go to the surprise handler (tests turn them into failures) and a message
// without an answer gets cautiousAnswer().
class MessageScript : public MessageBackend {
public:
    using SurpriseHandler = std::function<void(const QString& description)>;

    MessageScript();
    ~MessageScript() override;
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& answer(MsgResult result);
    MessageScript& answerText(const QString& text);   // next input box gets this text (Ok)
    MessageScript& cancelInput();                     // next input box is cancelled
    // Notices with only an OK button (boxes and touch alerts) are recorded and accepted without
    // taking a scripted answer; questions and input boxes still need theirs.
    MessageScript& acceptNotices();
    MsgAnswer show(const ShownMessage& message) override;

    const std::vector<ShownMessage>& shown() const { return m_shown; }
    QStringList texts() const;
    int pending() const { return int(m_answers.size()); }
    void clear() { m_shown.clear(); }

    // Where surprises go; returns the handler it replaces. Without one they are only logged.
    static SurpriseHandler setSurpriseHandler(SurpriseHandler handler);

private:
    std::vector<MsgAnswer> m_answers;
    std::vector<ShownMessage> m_shown;
    MessageBackend* m_previous = nullptr;
    bool m_acceptNotices = false;
};

// How a message reads in a test's failure: its text, title and buttons.
QString describeMessage(const ShownMessage& message);

} // namespace platform
