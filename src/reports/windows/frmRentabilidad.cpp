/*
 * Shows the profitability of articles in a grid and keeps the computed rows so that they can be
 * sorted again without a new query. Entrar runs Prepara, which picks the mode, empties the old
 * rows and calculates. Calcula_Rentabilidad_Articulos fills m_filas from the database and
 * Muestra_Resultado sorts and paints them. A change of order calls just the second step, while
 * dates, grouping and threshold take effect at the next calculation.
 */
#include "reports/windows/frmRentabilidad.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"

namespace {

QPointer<frmRentabilidad> g_frmRentabilidad;

} // namespace

frmRentabilidad* frmRentabilidad::Entrar(QMdiArea* area, int Tipo_Entrada)
{
    return form_support::showSingle(g_frmRentabilidad, area, [Tipo_Entrada](frmRentabilidad* w) { w->Prepara(Tipo_Entrada); });
}

frmRentabilidad::frmRentabilidad(QWidget* parent)
    : Informes::Marco_Rentabilidad(parent, Rentabilidad::Ordenes_Articulos())
{
    setObjectName(QStringLiteral("frmRentabilidad"));
    setWindowTitle(QStringLiteral("Informe de rentabilidad"));
    setAttribute(Qt::WA_DeleteOnClose);
    Coloca(QStringLiteral("&Totalizar en VARIOS los productos de cantidad de compra y venta inferior a"), QStringLiteral("uds."),
           QStringLiteral("Command4"), Qt::Key_Escape, [this] { Calcula_Rentabilidad_Articulos(); });
    resize(platform::twipsToPixels(9500), platform::twipsToPixels(7000));
    // activated fires when the user picks an entry, not when code sets one, so Reinicia can choose
    // the initial order without painting the grid.
    connect(cmbOrden, &QComboBox::activated, this, [this] { Muestra_Resultado(); });
}

void frmRentabilidad::Prepara(int Tipo_Entrada)
{
    // 1 selects cost prices; any other number falls to purchases.
    m_modo = Tipo_Entrada == 1 ? Rentabilidad::Modo::Coste : Rentabilidad::Modo::Compras;
    m_filas.clear();
    Reinicia(Rentabilidad::Agrupaciones_Articulos(ConfGral::boRepite_Conceptos_Articulos()),
             QStringLiteral("Benef. reales"));
    Formatea_Rejilla();
    Calcula_Rentabilidad_Articulos();
}

void frmRentabilidad::Formatea_Rejilla()
{
    Informes::Titulos_Grid(*Grid,
                           {QString(), QStringLiteral("Producto"), QStringLiteral("Uds.Compra"), QStringLiteral("Uds.Venta"),
                            QStringLiteral("Stock"), QStringLiteral("Coste compras"), QStringLiteral("Imp. ventas"),
                            QStringLiteral("Coste stock"), QStringLiteral("Benef. ventas"), QStringLiteral("Benef. real"),
                            QStringLiteral("% ventas")},
                           {300, 3500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500});
}

void frmRentabilidad::Calcula_Rentabilidad_Articulos()
{
    m_fechas.Corrige();
    Rentabilidad::Filtros_Articulos f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.modo = m_modo;
    f.Agrupar = cmbAgrupar->currentText();
    f.Umbral = Umbral();
    Rentabilidad::Resultado_Articulos r;
    // Without a database r stays empty, and the move below then replaces the earlier rows with
    // none.
    if (auto db = Basico::abreVentas())
        r = Rentabilidad::Calcula_Rentabilidad_Articulos(*db, f);
    // Just the rows are moved out, so r.No_Leidos can still be read for the notice after the grid
    // is painted.
    m_filas = std::move(r.filas);
    Muestra_Resultado();
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmRentabilidad::Muestra_Resultado()
{
    // Sorts the stored rows in place, so m_filas keeps the order last shown.
    Rentabilidad::Ordena(m_filas, cmbOrden->currentText());
    const Informes::Formato_Importes importe(Basico::Moneda_Activa);
    using Informes::Celda_Unidades;
    // A missing value gives an empty cell, which keeps it apart from a real zero; the percentage
    // below follows the same rule.
    const auto opcional = [&importe](const std::optional<double>& v) { return v ? importe(*v) : QString(); };
    Grid->setRows(1);
    for (const Rentabilidad::Fila_Articulo& x : m_filas)
        Grid->addRow({QString(), x.Producto, Celda_Unidades(x.UCompra), Celda_Unidades(x.UVenta), Celda_Unidades(x.Stock),
                      importe(x.Coste), importe(x.Importe), opcional(x.CosteStock), importe(x.BenefVenta),
                      opcional(x.BenefReal), x.Porc ? Celda_Unidades(*x.Porc) : QString()});
    Formatea_Rejilla();
}
