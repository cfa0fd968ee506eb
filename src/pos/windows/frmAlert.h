#pragma once
#include <QDialog>

#include "platform/messages.h"

class QLabel;
class QPushButton;

// The large message and confirmation box of the touch screens: a big text and two big buttons,
// "Sí" (cmdOk) and "No" (Command7). It is the dialog behind platform::touchAlert.
class frmAlert : public QDialog {
    Q_OBJECT
public:
    explicit frmAlert(QWidget* parent = nullptr);

    // Asks through the message service: 6 for "Sí" (or Enter), 7 for "No" (or Esc). With boOK
    // false "Sí" is hidden: a notice that is put away with its one button, "Aceptar".
    static int Alert(const QString& Mensaje, bool boOK);
    // A question about one window (`ventana`): in front of it, its caption over the message.
    static int Alert(const QString& Mensaje, bool boOK, QWidget* ventana);

    // Shows the box modally for a touch alert of the message service: over its parent's window
    // when that is not the main window, else in the main window. A title other than the
    // generic "Atención" (the box has no title bar) is shown over the message.
    static platform::MsgResult Muestra(const QString& Mensaje, platform::MsgButtons botones, QWidget* parent,
                                       const QString& titulo = QString());
    // Makes this box the one the message service shows for touch alerts.
    static void Instala();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void responde(bool si);

    QLabel* m_label1 = nullptr;
    QLabel* m_titulo = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_command7 = nullptr;
    bool m_siNo = true;
    platform::MsgResult m_respuesta = platform::MsgResult::No;
};
