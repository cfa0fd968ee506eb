#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Estadísticas de volumen de ventas por cliente": what each customer bought in a range.
class frmVolVentasClis : public QWidget {
    Q_OBJECT
public:
    explicit frmVolVentasClis(QWidget* parent = nullptr);
    // Opens the window (or refreshes the open one) on the current month, computed.
    static frmVolVentasClis* Entrar(QMdiArea* area);

    void Calcula_Volumen();
    void Imprime_Volumen();

private:
    void Prepara_Grid_Volumen();
    void Prepara();

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbPago = nullptr;
    QComboBox* cmbOrden = nullptr;
    QCheckBox* chBase = nullptr;
    platform::Grid* Grid = nullptr;
    QLabel* lblMedia = nullptr;
};
