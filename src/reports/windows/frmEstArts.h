#pragma once
#include <QWidget>

#include "reports/EstArts.h"
#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;

// "Estadística de artículos vendidos": what was sold in a range article by article, with its sale,
// cost and profit by a price type, and the labour sold.
class frmEstArts : public Informes::Marco_Estadistica {
    Q_OBJECT
public:
    explicit frmEstArts(QWidget* parent = nullptr);
    // Opens the window computed on the current month, or brings the open one forward as it is.
    static frmEstArts* Entrar(QMdiArea* area);

    void Calcula_Estadistica();
    void Imprime_Estadistica();

private:
    void Carga();
    void Prepara_Rejillas();
    void Muestra_Resultados();
    void Reordena();

    EstArts::Resultado m_resultado;
    std::vector<int> m_ordenArticulos, m_ordenObras;
    int m_formula = 1;   // the price type of the rows shown
    QLineEdit* concepto = nullptr;
    QComboBox* marca = nullptr;
    QComboBox* familia = nullptr;
    QComboBox* proveedor = nullptr;
    QComboBox* cmbDependiente = nullptr;
    QComboBox* cmbFormula = nullptr;
    QLabel* lblTotCompra = nullptr;
    QLabel* lblTotDiferencia = nullptr;
};
