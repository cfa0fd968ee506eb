#pragma once
#include <QWidget>

class QLineEdit;
class QMdiArea;

// "Configuración envío on-line de datos": the user name and send password of the remote
// transmission, kept in "Trans_Remota.ini" for the outside sender.
class frmConfEnvio : public QWidget {
    Q_OBJECT
public:
    // Fills the boxes from the file and shows the window without waiting (as a child window of
    // `area` when one is given); when it is open already, brings it to the front.
    static frmConfEnvio* Entrar(QMdiArea* area = nullptr);
    static frmConfEnvio* Instancia();

    explicit frmConfEnvio(QWidget* parent = nullptr);
    ~frmConfEnvio() override;

    // The maker's web page that Label7 shows and opens (the one the promotional program uses).
    static QString Web_Fabricante();

private:
    void Lee_Trans_Remota();
    void Acepta_Conf_Envio();
    void Cancela_Conf_Envio();

    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtClave = nullptr;
};
