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

// "Agrupar documentos en recibo": invoices of a year pending of a receipt moved into a second
// list and handed to the receipt window as one new receipt.
class frmRecSer : public QWidget {
    Q_OBJECT
public:
    static frmRecSer* Entrar(QMdiArea* area = nullptr);

    explicit frmRecSer(QWidget* parent = nullptr);
    ~frmRecSer() override;

    void Carga_Facturas_Pendientes();
    void Pasa_Linea_Abajo(int fila);
    void Pasa_Linea_Arriba(int fila);
    void Genera_Recibo();

private:
    void Muestra_Listas();

    QComboBox* cmbClientes = nullptr;
    QLineEdit* txtAno = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    std::vector<Recibos::Factura_Pendiente> m_arriba, m_abajo;
    int m_ano = 0;
    form_support::FormKeys* m_teclas = nullptr;
};
