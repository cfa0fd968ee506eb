#pragma once
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "reports/windows/marco_informe.h"

class QCheckBox;
class QLabel;
class QMdiArea;
namespace Basico {
class CuadroGrafico;
}
namespace platform {
class Grid;
}

// "Informe de ventas": the sales of a range day by day with the amount of each payment method,
// the totals of the range and a chart of the days.
class frmInfVentas : public QWidget {
    Q_OBJECT
public:
    explicit frmInfVentas(QWidget* parent = nullptr);
    // Opens the window (or brings it forward) on the current month, computed.
    static frmInfVentas* Entrar(QMdiArea* area);

    void Calcula_Informe();
    void Imprime_Informe();

private:
    void Prepara_Grid();
    void Prepara();

    Informes::Fechas_Informe m_fechas;
    QCheckBox* chTickets = nullptr;
    platform::Grid* Grid = nullptr;
    Basico::CuadroGrafico* Picture2 = nullptr;
    std::vector<QLabel*> lblTotal;
    QStringList m_formas;
    std::vector<QColor> m_colores;
};
