#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Configuración del logotipo": the picture of a ticket series (mode 1) or of a label layout
// (mode 2, a file named by the label designer), where it starts and how large it prints.
class frmLogoTicket : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally for a series (mode 1) or a label logo file (mode 2).
    static void Entrar(const QString& Serie_O_Fichero, int iMision_Entrada, QWidget* parent = nullptr);

    frmLogoTicket(const QString& Serie_O_Fichero, int iMision_Entrada, QWidget* parent = nullptr);

    // The picture path as chosen (the chooser writes it here).
    void Fija_Ruta(const QString& ruta);

private:
    void Carga_Logotipo();
    void Graba_Logotipo();
    void Graba_Y_Cierra();
    void Cierra_Sin_Grabar();
    void Elige_Logotipo();

    QString m_fichero;
    int m_modo = 0;
    QLabel* lblRuta = nullptr;
    QLineEdit* txtIniX = nullptr;
    QLineEdit* txtAncho = nullptr;
    QLineEdit* txtIniY = nullptr;
    QLineEdit* txtAlto = nullptr;
    QLabel* Label4 = nullptr;
};
