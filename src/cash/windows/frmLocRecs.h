#pragma once
#include <QWidget>
#include <vector>

#include "cash/Recibos.h"

class QComboBox;
class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}
namespace form_support {
class FormKeys;
}

// "Localización de Recibos": the receipts of a period, of a payer or all; opens, deletes or
// prints the list.
class frmLocRecs : public QWidget {
    Q_OBJECT
public:
    static frmLocRecs* Entrar(QMdiArea* area = nullptr);

    explicit frmLocRecs(QWidget* parent = nullptr);
    ~frmLocRecs() override;

    bool Comprueba_Fechas();
    void Localiza_Recibos();
    void Consulta_Seleccionado();
    void Elimina_Seleccionado();
    void Imprime_Lista_Recibos();

private:
    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtFecha_Inicio = nullptr;
    QLineEdit* txtFecha_Fin = nullptr;
    platform::Grid* Grid = nullptr;
    std::vector<Recibos::Fila_Recibo> m_filas;
    int m_franja = 1;
    form_support::FormKeys* m_teclas = nullptr;
};
