#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMdiArea;
namespace form_support {
class FormKeys;
}

// "Fidelización": the loyalty settings (Fidelizacion::, masters/Fidelizacion.h).
class frmFidelizacion : public QWidget {
    Q_OBJECT
public:
    // Shows the window, reading the file again into it when it is open.
    static frmFidelizacion* Entrar(QMdiArea* area = nullptr);
    static frmFidelizacion* Abierta();

    explicit frmFidelizacion(QWidget* parent = nullptr);
    ~frmFidelizacion() override;

    void Lee_Fidelizacion();
    void Graba_Y_Sale();

private:
    void Regla_Fidelizacion();

    QCheckBox* chtrabajar = nullptr;
    QCheckBox* chimprimir = nullptr;
    QLineEdit* txtdescuento = nullptr;
    QLineEdit* txtmescaducidad = nullptr;
    QWidget* m_ajustes[4] = {};
    form_support::FormKeys* m_teclas = nullptr;
};
