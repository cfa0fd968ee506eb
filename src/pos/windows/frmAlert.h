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

    // Shows the box modally for a touch alert of the message service.
    static platform::MsgResult Muestra(const QString& Mensaje, platform::MsgButtons botones, QWidget* parent);
    // Makes this box the one the message service shows for touch alerts.
    static void Instala();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void responde(bool si);

    QLabel* m_label1 = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_command7 = nullptr;
    bool m_siNo = true;
    platform::MsgResult m_respuesta = platform::MsgResult::No;
};
