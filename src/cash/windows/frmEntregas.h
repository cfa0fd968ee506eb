#pragma once
#include <QWidget>
#include <memory>

#include "cash/Entregas.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
namespace platform {
class QuestionKeys;
}
namespace form_support {
class FormKeys;
}

// "Recuperación de pagos pendientes y entregas a cuenta": one payment on account, new or
// stored. Logic: Entregas:: (cash/Entregas.h).
class frmEntregas : public QWidget {
    Q_OBJECT
public:
    // Shows the window on entry `ID_Entrada` of year `Ano_Entrada` (-1 a new one); the open
    // window is set up again.
    static frmEntregas* Entrar(qint32 ID_Entrada, int Ano_Entrada, QMdiArea* area = nullptr);
    static frmEntregas* Abierta();

    explicit frmEntregas(QWidget* parent = nullptr);
    ~frmEntregas() override;

    void Muestra_Entrega();
    bool Valida_Entrega();
    void Graba_Entrega();
    void Imprime_Justificante();
    // Shows the customer of that code (its name and code, as listed), or the name alone.
    void Pon_Cliente(const QString& nombre, const QString& codigo);

    QComboBox* cmbClientes = nullptr;

private:
    Entregas::Entrega Valores() const;
    // The customers' list, read again.
    void Lee_Clientes();

    QLineEdit* txtFecha = nullptr;
    QLineEdit* txtImporte = nullptr;
    QComboBox* cmbFPago = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
    std::unique_ptr<platform::QuestionKeys> m_lector;   // a scan types no customer nor amount
    Entregas::Estado m_estado;
    bool m_impreso = false;
};
