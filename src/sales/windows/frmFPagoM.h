#pragma once
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "sales/FPagoM.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace form_support {
class FormKeys;
}
namespace platform {
class Grid;
}

// "Pago mixto": a payment split into up to three methods, a voucher among them. Modal; the
// payment window that opens it writes the split it hands back into its payment record.
class frmFPagoM : public QDialog {
    Q_OBJECT
public:
    // Vouchers are picked with the picker the vouchers' area installs (Vales::Instala_Selector_Vale);
    // until then "Vale" is not offered.

    // Shows the dialog for `Total`, preloaded with the slots of `pagos` that hold an amount,
    // and returns the split when accepted; nullopt when cancelled (nothing to write).
    static std::optional<FPagoM::Resultado> Entrar(double Total, const FPagoM::Pagos& pagos, QWidget* parent = nullptr);

    frmFPagoM(double Total, const FPagoM::Pagos& pagos, QWidget* parent = nullptr);
    ~frmFPagoM() override;

    const std::optional<FPagoM::Resultado>& Resultado() const { return m_resultado; }
    const std::vector<FPagoM::Fila>& Filas() const { return m_filas; }

    // Adds the boxes' row (after its checks; "Vale" through the voucher picker); false when refused.
    bool Introduce_Pago();
    // Accepts: offers the row left in the boxes, refuses an incomplete payment, hands back. An
    // amount that is no number, or the row refused, stops it with the boxes as typed.
    void Acepta_Pago_Mixto();

private:
    // The amount box holds a number, is empty or is a voucher's; else told, with the focus.
    bool Importe_Leido();
    void Rellena_Formas_Pago_Mixto();
    void Calcula_Restante();
    void Aparca_Celda();
    void Tecla_Intro();

    double m_total = 0;
    std::vector<FPagoM::Fila> m_filas;
    std::vector<FPagoM::Vale> m_vales;
    std::optional<FPagoM::Resultado> m_resultado;
    QComboBox* cmbPago = nullptr;
    QLineEdit* txtImporte = nullptr;
    QPushButton* Picture3 = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblEntregado = nullptr;
    QLabel* lblRestante = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
