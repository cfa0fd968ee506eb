#pragma once
#include <QWidget>

#include "reports/windows/marco_informe.h"

class QLineEdit;
class QMdiArea;
namespace platform {
class Grid;
}

// "Informe policial": the register of second-hand purchases, one row per purchase line.
class frmInfPol : public QWidget {
    Q_OBJECT
public:
    explicit frmInfPol(QWidget* parent = nullptr);
    // Opens the window (or refreshes the open one) on the last eight days, built.
    static frmInfPol* Entrar(QMdiArea* area);

    void Crea_Informe();
    void Imprime_Informe();

private:
    void Prepara(QMdiArea* area);
    void Inicializa_Grid();

    Informes::Fechas_Informe m_fechas;
    QLineEdit* txtCodTienda = nullptr;
    platform::Grid* Grid = nullptr;
};
