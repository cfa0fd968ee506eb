#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Informe de descuentos finales": the documents of one type in a range with the total before
// the absolute discount, the discount and the amount to pay, and their sums.
class frmInfDescs : public QWidget {
    Q_OBJECT
public:
    explicit frmInfDescs(QWidget* parent = nullptr);
    // Opens the window (or brings it forward) on this month's tickets, computed.
    static frmInfDescs* Entrar(QMdiArea* area);

    // The build over the window's choices (the dates as they stand).
    void Calcula_Descuentos();
    void Imprime_Descuentos();

private:
    void Formatea_Grid_Descuentos();
    void Prepara();

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbTDocumento = nullptr;
    QComboBox* cmbTDescuento = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDescuento = nullptr;
    QLabel* lblAPagar = nullptr;
};
