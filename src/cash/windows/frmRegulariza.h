#pragma once
#include <QDialog>
#include <vector>

#include "cash/Cierre2.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Movimiento de regularización": the balance the closing shows for a bank against the real
// one; accepting opens the movement window on the movement that corrects the difference.
class frmRegulariza : public QDialog {
    Q_OBJECT
public:
    // Modal, over the closing balances of the closing window's last computation.
    static void Entrar(const std::vector<Cierre2::Saldo_Banco>& Saldos, QWidget* parent = nullptr);

    frmRegulariza(const std::vector<Cierre2::Saldo_Banco>& Saldos, QWidget* parent = nullptr);
    ~frmRegulariza() override;

    void Genera_Regularizacion();

private:
    void Muestra_Saldo_Registrado();
    void Calcula_Desfase();

    QComboBox* cmbBanco = nullptr;
    QLabel* lblSaldoReg = nullptr;
    QLineEdit* txtReferencia = nullptr;
    QLabel* lblDesfase = nullptr;
    std::vector<qint64> m_saldos;   // per entry of cmbBanco, cents
    qint64 m_desfase = 0;
};
