#pragma once
#include <QWidget>

#include "reports/InfImp.h"
#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;

// "Impuestos Repercutidos y Soportados": the VAT output and input report of a series and a date
// range, sales and purchases in two grids, broken down by rate with several rates.
class frmInfImp : public Informes::Marco_Ventas_Compras {
    Q_OBJECT
public:
    explicit frmInfImp(QWidget* parent = nullptr);
    // Shows the window (or brings the open one forward); a new one computes the current month.
    static frmInfImp* Entrar(QMdiArea* area);

    void Calcula_Informe();
    void Imprime_Informe();

private:
    void Inicializa_Grids();
    void Rellena_Listas();
    void Comprueba_Y_Calcula();
    void Imprime_Filtros(Informes::Trabajo_Informe& trabajo);
    void Imprime_Secciones(Informes::Trabajo_Informe& trabajo);

    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QLabel* lblIvaFact = nullptr;
    QLabel* lblRecFact = nullptr;
    QLabel* lblIvaCompras = nullptr;
    QLabel* lblRecCompras = nullptr;
    InfImp::Columnas m_columnas;
};
