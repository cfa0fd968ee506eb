/*
 * Builds a register of purchase lines for a date range, each with the supplier's details and the
 * shop code, and exports or prints it. Entrar runs Prepara, whose order matters: the window is
 * sized first because the column widths derive from it, and the dates and the stored shop code are
 * set before the first build reads them. Later builds come from the button or the keys, after a
 * date check. Exporting and printing use the grid as last built.
 */
#include "reports/windows/frmInfPol.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/InfPol.h"

namespace {

// Empties itself once the closed window is deleted, so a later Entrar starts with a new one.
QPointer<frmInfPol> g_frmInfPol;

// The window's size when it has no main window to fill.
constexpr int kInfPolAncho = 15000;
constexpr int kInfPolAlto = 8000;

// Twips rounded to the nearest whole one, halves to the even one.
int infPolRedondea(double twips)
{
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // number: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
    return int(std::nearbyint(twips));
}

} // namespace

frmInfPol* frmInfPol::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmInfPol, area, [area](frmInfPol* w) { w->Prepara(area); });
}

frmInfPol::frmInfPol(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Ventas)
{
    setObjectName(QStringLiteral("frmInfPol"));
    setWindowTitle(QStringLiteral("Informe policial"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    txtCodTienda = named<QLineEdit>(this, QStringLiteral("txtCodTienda"));
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    auto* caja = new QGridLayout(this);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Fecha Inicial:")), 0, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 0, 1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Fecha Final:")), 0, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 0, 3);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Cód. tienda:")), 1, 0);
    caja->addWidget(txtCodTienda, 1, 1);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Informe"));
    caja->addWidget(command1, 1, 3);
    caja->addWidget(Grid, 2, 0, 1, 5);
    caja->setColumnStretch(4, 1);
    auto* command6 = Informes::Boton(this, QStringLiteral("command6"), QStringLiteral("Exportar"));
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command6, command26, command2}), 3, 0, 1, 5);

    // Shared by the button and both keys. When the check fails, nothing is built and the grid
    // keeps its rows.
    const auto informe = [this] {
        if (m_fechas.Comprueba())
            Crea_Informe();
    };
    connect(command1, &QPushButton::clicked, this, informe);
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Informe(); });
    connect(command6, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    // Qt reports the main Return key and the keypad's Enter as different keys, so each needs its
    // own binding.
    teclas->onPress(Qt::Key_Return, informe);
    teclas->onPress(Qt::Key_Enter, informe);
}

void frmInfPol::Prepara(QMdiArea* area)
{
    // The whole inner area of the main window.
    if (area && area->viewport())
        resize(area->viewport()->size());
    else
        resize(platform::twipsToPixels(kInfPolAncho), platform::twipsToPixels(kInfPolAlto));
    const QDate hoy = platform::Clock::today();
    // Seven days back with today counted makes eight days: on the 15th the range starts on the
    // 8th.
    m_fechas.txtFechaIni->setText(Informes::Texto_Fecha(hoy.addDays(-7)));
    m_fechas.txtFechaFin->setText(Informes::Texto_Fecha(hoy));
    // Must follow the resize above, because it divides the window's current width among the
    // columns.
    Inicializa_Grid();
    txtCodTienda->setText(InfPol::Lee_Codigo_Tienda());
    Crea_Informe();
}

void frmInfPol::Inicializa_Grid()
{
    // The widths below add up to fourteen units: two halves for the code and number columns, plus
    // thirteen. A window of 15000 twips gives (15000 - 300) / 14 = 1050 per unit and 525 per half.
    const int unidad = infPolRedondea((platform::pixelsToTwips(width()) - 300) / 14.0);
    // An odd unit ends in a half and goes to the even side: 1049 gives 524 and 1051 gives 526.
    const int media = infPolRedondea(unidad / 2.0);
    Informes::Prepara_Grid(*Grid,
                           {QString(), QStringLiteral("Cod.Tienda"), QStringLiteral("Nºcont."), QStringLiteral("Fecha"),
                            QStringLiteral("Proveedor"), QStringLiteral("Nif/Cif"), QStringLiteral("Domicilio"),
                            QStringLiteral("Localidad"), QStringLiteral("Provincia"), QStringLiteral("Familia art."),
                            QStringLiteral("Concepto"), QStringLiteral("P. abonado"), QStringLiteral("Fecha venta")},
                           {0, media, media, unidad, 2 * unidad, unidad, 2 * unidad, unidad, unidad, unidad, 2 * unidad,
                            unidad, unidad});
    // Comes after Prepara_Grid so that no column stays fixed. Column 0 still exists, at width
    // zero, which is why each row starts with an empty cell.
    Grid->setFixedCols(0);
    Grid->setCol(0);
}

void frmInfPol::Crea_Informe()
{
    const QString codigo = txtCodTienda->text();
    // The code is stored on each build, not when the window closes, so one typed without building
    // afterwards is not kept. Prepara reads it back on opening.
    InfPol::Graba_Codigo_Tienda(codigo);
    Grid->setRows(1);
    // Stays empty if the database does not open; the grid then shows its titles and no rows.
    InfPol::Resultado r;
    if (auto db = Basico::abreVentas())
        r = InfPol::Crea_Informe(*db, m_fechas.Inicio(), m_fechas.Fin());
    // The day of the build, the same in each row, fills the fourth column; the line's own date
    // goes in the last one. Shop code and day do not come from the query.
    const QString hoy = Informes::Hoy();
    for (const InfPol::Fila& f : r.filas)
        Grid->addRow({QString(), codigo, f.Numero, hoy, f.Proveedor, f.Nif, f.Domicilio, f.Localidad, f.Provincia,
                      f.Familia, f.Concepto, f.Abonado, f.Fecha_Compra});
    Grid->setCol(0);
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmInfPol::Imprime_Informe()
{
    Informes::Modo_Impresion modo;
    modo.Con_Fecha = false;
    // Twelve visible columns have to fit across the page, hence the landscape format.
    modo.Horizontal = true;
    modo.Fuente = {QStringLiteral("Courier New"), 8, true, false, false};
    // The dates of the boxes as they stand, written day/month/year when they are dates.
    const auto fecha = [](const QLineEdit* caja) {
        // Text that cannot be read as a date goes into the title as typed, so printing does not
        // depend on valid boxes. The grid is not rebuilt here.
        const QDate d = Informes::Lee_Fecha(caja->text());
        return d.isValid() ? Informes::Texto_Fecha(d) : caja->text();
    };
    Informes::Trabajo_Informe trabajo(windowTitle() + QStringLiteral(" - ") + fecha(m_fechas.txtFechaIni)
                                          + QStringLiteral(" a ") + fecha(m_fechas.txtFechaFin),
                                      modo);
    trabajo.Grid(*Grid);
    trabajo.Termina();
}
