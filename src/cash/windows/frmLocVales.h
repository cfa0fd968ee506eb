#pragma once
#include <QWidget>
#include <vector>

#include "sales/Vales.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Localiza vales": the vouchers of an issue period, narrowed by redemption period and customer;
// a listed one opens in the voucher window on the file it was read from.
class frmLocVales : public QWidget {
    Q_OBJECT
public:
    // Shows the window (or brings the open one forward) and searches.
    static frmLocVales* Entrar(QMdiArea* area = nullptr);
    static frmLocVales* Abierta();

    explicit frmLocVales(QWidget* parent = nullptr);
    ~frmLocVales() override;

    void Busca_Vales();
    void Consulta_Vale();

private:
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QLineEdit* txtFechaIniDev = nullptr;
    QLineEdit* txtFechaFinDev = nullptr;
    QComboBox* cmbCliente = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblTotal = nullptr;
    std::vector<Vales::Fila> m_filas;
    form_support::FormKeys* m_teclas = nullptr;
};
