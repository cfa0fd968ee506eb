#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Informe de Beneficios": the sales and the purchases of a series and a date range, totalled as
// final prices or as bases, and the profit.
class frmBen : public QWidget {
    Q_OBJECT
public:
    explicit frmBen(QWidget* parent = nullptr);
    ~frmBen() override;
    // Shows the window (or brings the open one forward); a new one computes the current month.
    static frmBen* Entrar(QMdiArea* area);

    void Calcula_Beneficios();
    void Imprime_Beneficios();

private:
    void Carga();
    void Prepara_Grids_Beneficios();

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    platform::Grid* Grid1 = nullptr;
    platform::Grid* Grid2 = nullptr;
    QLabel* lblBaseFact = nullptr;
    QLabel* lblBaseCompras = nullptr;
    QLabel* lblBeneficio = nullptr;
};
