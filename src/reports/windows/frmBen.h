#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;

// "Informe de Beneficios": the sales and the purchases of a series and a date range, totalled as
// final prices or as bases, and the profit.
class frmBen : public Informes::Marco_Ventas_Compras {
    Q_OBJECT
public:
    explicit frmBen(QWidget* parent = nullptr);
    // Shows the window (or brings the open one forward); a new one computes the current month.
    static frmBen* Entrar(QMdiArea* area);

    void Calcula_Beneficios();
    void Imprime_Beneficios();

private:
    void Carga();
    void Prepara_Grids_Beneficios();

    QComboBox* cmbTipo = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblBeneficio = nullptr;
};
