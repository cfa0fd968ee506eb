#pragma once
#include <QWidget>

#include "reports/InfImp.h"
#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Impuestos Repercutidos y Soportados": the VAT output and input report of a series and a date
// range, sales and purchases in two grids, broken down by rate with several rates.
class frmInfImp : public QWidget {
    Q_OBJECT
public:
    explicit frmInfImp(QWidget* parent = nullptr);
    ~frmInfImp() override;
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

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbCliente = nullptr;
    QComboBox* cmbProveedor = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label4 = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    QLabel* lblBaseFact = nullptr;
    QLabel* lblIvaFact = nullptr;
    QLabel* lblRecFact = nullptr;
    QLabel* lblBaseCompras = nullptr;
    QLabel* lblIvaCompras = nullptr;
    QLabel* lblRecCompras = nullptr;
    InfImp::Columnas m_columnas;
};
