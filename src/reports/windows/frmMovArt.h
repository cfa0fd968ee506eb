#pragma once
#include <QWidget>
#include <array>

#include "reports/windows/marco_informe.h"

class QComboBox;
class QLabel;
class QMdiArea;
namespace platform {
class Grid;
}

// "Movimientos de artículos": the sales lines (exits) and purchase lines (entries) of one
// article in a date range, each grid with its totals.
class frmMovArt : public QWidget {
    Q_OBJECT
public:
    explicit frmMovArt(QWidget* parent = nullptr);
    // Opens the window (or brings the open one forward) with the month's dates and the article
    // list; no build runs.
    static frmMovArt* Entrar(QMdiArea* area = nullptr);
    // The open window, or nullptr.
    static frmMovArt* Abierta();

    void Calcula_Movimientos();
    void Imprime_Movimientos();
    // The article search, its choice written into the concept box.
    void Localiza_Articulo();
    void Pon_Concepto(const QString& Concepto);

private:
    void Carga_Articulos();
    void Formatea_Grids();
    void Imprime_Totales(Informes::Trabajo_Informe& trabajo, int lado);

    Informes::Fechas_Informe m_fechas;
    QComboBox* cmbConcepto = nullptr;
    platform::Grid* Grid = nullptr;
    platform::Grid* Grid2 = nullptr;
    std::array<QLabel*, 2> lblTCantidad {}, lblTBase {}, lblTIva {}, lblTImporte {};
};
