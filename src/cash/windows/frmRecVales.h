#pragma once
#include <QDialog>
#include <optional>
#include <vector>

#include "sales/Vales.h"
#include "sales/Vales_Canje.h"

class QComboBox;
class QLabel;
class QLineEdit;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Recupera vales": the vouchers not yet redeemed, of an issue period and a customer; the one
// taken goes to the payment window that opened it, which redeems it when its payment is saved.
class frmRecVales : public QDialog {
    Q_OBJECT
public:
    // Modal; the voucher taken (its file's year is the one the row was read from), nothing when
    // closed without one. The picker main() installs with Vales::Instala_Selector_Vale.
    static std::optional<Vales::Vale_Elegido> Entrar(QWidget* parent = nullptr);

    explicit frmRecVales(QWidget* parent = nullptr);
    ~frmRecVales() override;

    void Busca_Vales();
    void Recupera_Vale();

private:
    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbCliente = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblUnidades = nullptr;
    QLabel* lblTotal = nullptr;
    std::vector<Vales::Fila> m_filas;
    std::optional<Vales::Vale_Elegido> m_elegido;
    form_support::FormKeys* m_teclas = nullptr;
};
