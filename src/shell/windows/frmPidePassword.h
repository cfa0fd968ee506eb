#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The program password prompt: one try; its answer is Basico::Password_Correcto.
class frmPidePassword : public QDialog {
    Q_OBJECT
public:
    // The main window's load step: Password_Correcto is true when no program password is set,
    // otherwise the answer of the prompt, shown modally. Returns Password_Correcto; when it is
    // false the caller ends the program.
    static bool Entrar(QWidget* parent = nullptr);

    explicit frmPidePassword(QWidget* parent = nullptr);

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Comprueba_Password();

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};
