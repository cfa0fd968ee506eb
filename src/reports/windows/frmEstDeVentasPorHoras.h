#pragma once
#include <QString>
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace Basico {
class CuadroGrafico;
}
namespace platform {
class Grid;
}

// "Estadísticas de Venta por horas": the tickets of a seller (or of all) in a range as averages
// per day in each one-hour band, with their totals and a chart of one column.
class frmEstDeVentasPorHoras : public QWidget {
    Q_OBJECT
public:
    explicit frmEstDeVentasPorHoras(QWidget* parent = nullptr);
    // Shows the window (or brings it forward), nothing computed.
    static frmEstDeVentasPorHoras* Entrar(QMdiArea* area);

    // Empties the grid's cells, checks the dates and computes.
    void Estadistica();
    void Imprime_Estadistica();

private:
    void Dibuja(const QString& columnas);

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbVendedores = nullptr;
    QComboBox* cmbGrafica = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblTVentas = nullptr;
    QLabel* lblTImportes = nullptr;
    Basico::CuadroGrafico* Picture2 = nullptr;
    int m_bandas = 0;   // rows of the grid the chart takes
};
