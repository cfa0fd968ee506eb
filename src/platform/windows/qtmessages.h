#pragma once
#include "platform/messages.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;

// The Qt dialogs behind platform::msgBox, inputBox and touchAlert.
namespace platform {

class QtMessages : public MessageBackend {
public:
    MsgAnswer show(const ShownMessage& message) override;
};

// Makes the Qt dialogs the program's message backend (called from main()).
void installQtMessages();

// While alive, the dialogs of the message service belong to `window` (shown in front of it)
// whichever window is active: a window asking about itself from behind another one.
class MessageOwner {
public:
    explicit MessageOwner(QWidget* window);
    ~MessageOwner();
    MessageOwner(const MessageOwner&) = delete;
    MessageOwner& operator=(const MessageOwner&) = delete;

private:
    QPointer<QWidget> m_previous;
};

// The dialog that shows the touch alerts: a program with a touch screen of its own installs it
// in main(); without one, TouchAlertDialog shows them.
using TouchAlertShower = std::function<MsgResult(const QString& text, MsgButtons buttons, const QString& title,
                                                 QWidget* parent)>;
void setTouchAlertShower(TouchAlertShower shower);

// The touch screens' large-text alert: big text and big buttons, for fingers.
// Controls: lblMensaje, and cmdAceptar / cmdSi, cmdNo (or the buttons of its kind).
class TouchAlertDialog : public QDialog {
    Q_OBJECT
public:
    TouchAlertDialog(const QString& text, MsgButtons buttons, const QString& title,
                     QWidget* parent = nullptr);
    MsgResult answer() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    MsgResult m_result;
    MsgResult m_escapeResult;
};

} // namespace platform
