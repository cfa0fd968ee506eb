#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The seller login: the seller picks a name and types the password.
class frmAcceso : public QWidget {
    Q_OBJECT
public:
    // The login's entry: the main window's connection and the schema upgrade, then the sellers.
    // Returns the login window shown, or nullptr when none is shown (no seller: the main window
    // is shown at once; sellers unreadable: the user is told and the program ends).
    static frmAcceso* Entrar();

    explicit frmAcceso(const QStringList& vendedores, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Comprueba_Acceso();
    void Cancela_Acceso();

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    bool m_resuelto = false;   // accepted or cancelled
};
