#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
namespace form_support {
class FormKeys;
}

// "Configuración campos de clientes": names and flags of the ten custom customer fields
// (ConfClientes::, masters/ConfClientes.h).
class frmConfClientes : public QWidget {
    Q_OBJECT
public:
    static frmConfClientes* Entrar(QMdiArea* area = nullptr);
    static frmConfClientes* Abierta();

    explicit frmConfClientes(QWidget* parent = nullptr);
    ~frmConfClientes() override;

    void Lee_Configuracion_Campos();
    void Graba_Configuracion_Campos();
    // Lays out the rows for `n` fields.
    void Numero_Campos(int n);

private:
    void Regla_Fecha(int k);

    QComboBox* Combo1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1[10] = {};
    QCheckBox* Check1[10] = {};
    QCheckBox* Check2[10] = {};
    QLineEdit* Text2[10] = {};
    QLabel* Label2[10] = {};
    form_support::FormKeys* m_teclas = nullptr;
};
