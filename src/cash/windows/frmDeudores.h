#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Clientes con pagos pendientes o entregas a cuenta": the customers whose balance is not zero,
// with the payments window and the balance detail for the selected one.
class frmDeudores : public QWidget {
    Q_OBJECT
public:
    static frmDeudores* Entrar(QMdiArea* area = nullptr);
    static frmDeudores* Abierta();

    explicit frmDeudores(QWidget* parent = nullptr);
    ~frmDeudores() override;

    void Localiza_Deudores();
    void Recupera_Pago();
    void Ver_Detalles();

private:
    void Llena_Listas();
    void Formatea_Rejilla();

    QComboBox* cmbNombre = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QComboBox* cmbPoblacion = nullptr;
    QComboBox* cmbProvincia = nullptr;
    platform::Grid* Grid = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
