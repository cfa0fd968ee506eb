#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Beneficios según coste": every ticket and invoice of a range with its sale, its cost at the
// articles' current purchase prices, the profit and the margin, by the formula chosen.
class frmBenCoste : public QWidget {
    Q_OBJECT
public:
    explicit frmBenCoste(QWidget* parent = nullptr);
    // The formula chosen is kept for the next opening.
    ~frmBenCoste() override;
    // Opens the window (or starts the open one again) on the current month with the formula
    // kept, computed.
    static frmBenCoste* Entrar(QMdiArea* area);

    void Calcula_Beneficios_Coste();
    void Imprime_Beneficios_Coste();

private:
    void Prepara();
    void Prepara_Grid_Coste();

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbFormula = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblBase = nullptr;
    QLabel* lblCoste = nullptr;
    QLabel* lblBeneficio = nullptr;
    QLabel* lblMargen = nullptr;
};
