#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Historial de artículos" (sales) or "Historial de compras" (purchases): the amounts at which
// one article was sold or bought in one document type, and each change of that amount.
class frmHistVentas : public QWidget {
    Q_OBJECT
public:
    explicit frmHistVentas(QWidget* parent = nullptr);
    // Opens the window, or turns the open one to that direction (1 sales, -1 purchases): lists
    // and result emptied, the dates kept.
    static frmHistVentas* Entrar(int Corrector_Entrada, QMdiArea* area = nullptr);

    bool Concepto_Valido();
    void Busca_Historial();
    void Imprime_Historial();
    // The article search and the customer or supplier search, their choice written into the
    // article or the party box.
    void Localiza_Articulo();
    void Localiza_Parte();
    void Pon_Concepto(const QString& Concepto);
    int Corrector_Historial = 1;

private:
    void Prepara(int Corrector_Entrada);
    void Carga_Conceptos();
    void Carga_Clientes_Proveedores();
    void Formatea_Grid_Historial();

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbConcepto = nullptr;
    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbDocumento = nullptr;
    QLabel* Label2 = nullptr;
    platform::Grid* Grid = nullptr;
};
