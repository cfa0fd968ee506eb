#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// A yes/no question whose answer the user may have remembered ("&No volver a preguntar").
// The stored answers are kept by YesNoMem (dialogs/YesNoMem.h).
class frmYesNoMem : public QDialog {
    Q_OBJECT
public:
    explicit frmYesNoMem(QWidget* parent = nullptr);

    // The stored answer when there is one; otherwise the question is shown. 1 yes, 2 no; closing
    // the window without answering gives `Al_Cerrar` when given, else the default (2 when Defecto
    // is 2, else 1). Keys typed before it shows, or in a scanner's burst, do not answer it.
    static int Pregunta(const QString& Mensaje, const QString& Encabezado, int Defecto, int Al_Cerrar = 0);

    // A print button's offer to save first ("save before printing" in the settings saves
    // without asking). `pregunta`: whether the offer is made at all; `cambiado`: a stored
    // document changed since shown; `nuevo`: a document never stored. Neither is printed
    // unsaved: its number is printed only once it is stored under it (a remembered "no" then
    // says why).
    enum class Antes_Imprimir { Grabar, Imprimir, Nada };
    static Antes_Imprimir Grabar_Antes_Imprimir(bool pregunta, bool cambiado, bool nuevo = false);

    int iRetorno = 0;
    int iEnfoque = 0;

private:
    void prepara(const QString& Mensaje, const QString& Encabezado, int Defecto);
    void responde(int valor);
    void cambiaEnfoque();

    QLabel* m_label1 = nullptr;
    QCheckBox* m_check1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command1 = nullptr;
};
