#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Sets, changes or clears the administrator password.
class frmAdministrador : public QDialog {
    Q_OBJECT
public:
    // Asks for the current administrator password when one is set, then shows the window modally.
    static void Entrar(QWidget* parent = nullptr);
    // True when no administrator password is set or the user types it; otherwise tells the user.
    static bool Valida_Administrador(QWidget* parent = nullptr);

    explicit frmAdministrador(QWidget* parent = nullptr);

private:
    bool Confirma_Password();
    void Graba_Administrador();

    QLabel* Label1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtRePassword = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
};
