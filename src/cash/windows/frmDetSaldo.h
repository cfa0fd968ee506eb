#pragma once
#include <QWidget>

class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Detalles de saldo": a customer's pending documents and payments on account over the
// yearly files, their total, and the balance rebuilt from them (Clientes::Calcula_Saldo).
class frmDetSaldo : public QWidget {
    Q_OBJECT
public:
    // The customer by name, and by its code where two share the name.
    static frmDetSaldo* Entrar(const QString& Cliente_Entrada, QMdiArea* area = nullptr, const QString& Codigo = QString());
    static frmDetSaldo* Abierta();

    explicit frmDetSaldo(QWidget* parent = nullptr);
    ~frmDetSaldo() override;

    void Calcula_Saldo();

private:
    void Prepara_Rejilla();

    QString m_nombre;
    QString m_codigo;
    platform::Grid* Grid = nullptr;
    QLabel* Label1 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};
