#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// A small prompt that asks for a password.
class frmPassword2 : public QDialog {
    Q_OBJECT
public:
    // Shows `Mensaje` as the question and waits for the answer; "" when closed without accepting.
    static QString Password(const QString& Mensaje, QWidget* parent = nullptr);

    explicit frmPassword2(QWidget* parent = nullptr);
    QString respuesta() const { return Respuesta; }

protected:
    void changeEvent(QEvent* evento) override;

private:
    void Acepta();

    QLabel* Label1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QString Respuesta;
};
