/*
 * Shows sales against purchases for a date range and a series, with the profit, and prints the
 * same figures. Entrar keeps a single window and runs Carga on a new one, which sets the filters
 * before the first calculation. Calcula_Beneficios reads the filters from the widgets, has the
 * Beneficios module do the sums, and fills both grids and the total labels. Imprime_Beneficios
 * takes its totals from those labels, so it prints the last calculation and computes nothing
 * itself.
 */
#include "reports/windows/frmBen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/Beneficios.h"
#include "reports/Conexion_Informe.h"

namespace {

// Becomes null by itself when the window is destroyed, which closing does through
// WA_DeleteOnClose; the next Entrar then builds a new window.
QPointer<frmBen> g_frmBen;

} // namespace

frmBen* frmBen::Entrar(QMdiArea* area)
{
    // showSingle runs its callback on a window already open too, so the open one is handled first.
    // Otherwise entering again would run Carga and put the default dates over the user's.
    if (g_frmBen) {
        form_support::bringToFront(g_frmBen);
        return g_frmBen;
    }
    return form_support::showSingle(g_frmBen, area, [](frmBen* w) { w->Carga(); });
}

// The filters are set before the calculation because it reads them back from the widgets. If the
// database does not open, the series list stays unfilled and the calculation still tries a
// connection of its own.
void frmBen::Carga()
{
    m_fechas.Por_Defecto();
    if (auto db = Basico::abreVentas())
        Informes::Rellena_Series(*db, cmbSerie, Label8);
    cmbTipo->setCurrentIndex(0);
    Calcula_Beneficios();
}

frmBen::frmBen(QWidget* parent)
    : Informes::Marco_Ventas_Compras(parent, QStringLiteral("Picture1"))
{
    setObjectName(QStringLiteral("frmBen"));
    setWindowTitle(QStringLiteral("Informe de Beneficios"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbTipo = named<QComboBox>(this, QStringLiteral("cmbTipo"));
    cmbTipo->addItems({QStringLiteral("Según precios finales"), QStringLiteral("Según bases")});
    // The grids belong to the base class. They must exist before the layout takes them and before
    // Prepara_Grids_Beneficios dereferences both.
    Crea_Rejillas();
    Label3 = named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Beneficio:"));
    lblBeneficio = Informes::Etiqueta_Total(this, QStringLiteral("lblBeneficio"));

    auto* caja = new QGridLayout(this);
    Informes::Coloca_Fechas(caja, 0, m_fechas,
                            {QStringLiteral("&Fecha Inicial: "), QStringLiteral("F&echa Final:  "), QStringLiteral("Label1"),
                             QStringLiteral("Label2")});
    caja->addWidget(cmbTipo, 1, 1);
    caja->addWidget(Label8, 1, 2);
    caja->addWidget(cmbSerie, 1, 3);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 2, 3);
    caja->addWidget(Grid1, 3, 0, 1, 4);
    auto* ventas = new QHBoxLayout;
    ventas->addStretch();
    ventas->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Ventas emitidas:")));
    ventas->addWidget(lblBaseFact);
    caja->addLayout(ventas, 4, 0, 1, 4);
    caja->addWidget(Grid2, 5, 0, 1, 4);
    auto* compras = new QHBoxLayout;
    compras->addWidget(Label4);
    compras->addStretch();
    compras->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Compras realizadas:")));
    compras->addWidget(lblBaseCompras);
    caja->addLayout(compras, 6, 0, 1, 4);
    auto* beneficio = new QHBoxLayout;
    beneficio->addStretch();
    beneficio->addWidget(Label3);
    beneficio->addWidget(lblBeneficio);
    caja->addLayout(beneficio, 7, 0, 1, 4);
    resize(platform::twipsToPixels(9000), platform::twipsToPixels(8280));
    Prepara_Grids_Beneficios();

    // One handler serves the button and Enter in the final date. It ends on the initial date, so
    // ranges can be typed one after another: Enter moves from first to second date, then computes
    // and returns.
    const auto calcula = m_fechas.Comprobando([this] {
        Calcula_Beneficios();
        m_fechas.txtFechaIni->setFocus();
    });
    connect(command1, &QPushButton::clicked, this, calcula);
    connect(m_fechas.txtFechaIni, &QLineEdit::returnPressed, this, [this] { m_fechas.txtFechaFin->setFocus(); });
    connect(m_fechas.txtFechaFin, &QLineEdit::returnPressed, this, calcula);
    caja->addLayout(Conecta({m_fechas.txtFechaIni, m_fechas.txtFechaFin}, [this] { Imprime_Beneficios(); }), 8, 0, 1, 4);
}

void frmBen::Prepara_Grids_Beneficios()
{
    for (platform::Grid* g : {Grid1, Grid2}) {
        // Cutting down to the heading row drops the old data; growing to two rows then leaves one
        // empty row below the headings.
        g->setRows(1);
        g->setRows(2);
        // The two tax columns have width 0: they carry a heading but take no room, and the rows
        // are filled with empty texts there.
        Informes::Titulos_Grid(*g,
                               {QString(), QStringLiteral("Número"), QStringLiteral("Fecha"),
                                g == Grid1 ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"),
                                g == Grid1 ? QStringLiteral("Base") : QStringLiteral("Total"), Basico::Nombres_Impuestos[1],
                                Basico::Nombres_Impuestos[2]},
                               {300, 850, 1500, 2650, 1200, 0, 0});
    }
}

void frmBen::Calcula_Beneficios()
{
    Prepara_Grids_Beneficios();
    Beneficios::Filtros f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Serie = cmbSerie->currentText();
    // Index 0 is "Según precios finales" and index 1 "Según bases", so the order of the items
    // added in the constructor matters here.
    f.Bases = cmbTipo->currentIndex() != 0;
    Informes::Conexion_Informe db(f.Inicio, f.Fin);
    // The grids were already emptied above, so without a connection no rows of an earlier range
    // remain in them.
    if (!db)
        return;
    const Beneficios::Resultado r = Beneficios::Calcula_Beneficios(*db, f);
    Basico::Carga_Impuestos_Serie(*db, f.Serie, -1);
    const auto llena = [](platform::Grid& g, const std::vector<Beneficios::Fila>& filas) {
        // Removes the empty row left by the preparation before adding data. With two documents the
        // grid ends with four rows: heading, two documents and a closing empty one.
        g.setRows(1);
        for (const Beneficios::Fila& x : filas)
            g.addRow({QString(), x.Numero, x.Fecha, x.Parte, x.Importe, QString(), QString()});
        g.addRow({});
    };
    llena(*Grid1, r.Ventas);
    llena(*Grid2, r.Compras);
    lblBaseFact->setText(r.Total_Ventas);
    lblBaseCompras->setText(r.Total_Compras);
    lblBeneficio->setText(r.Beneficio);
    Label3->setText(r.Etiqueta);
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmBen::Imprime_Beneficios()
{
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, false});
    Informes::Imprime_Fechas(trabajo, m_fechas);
    // The base class lays out the sections, and the two lambdas supply this window's own lines:
    // the sales total, and the profit after two blank lines. The profit's caption is read from
    // Label3, since each calculation may change its wording.
    Imprime_Secciones(
        trabajo, [&] { trabajo.Linea_Derecha(QStringLiteral("Base: ") + lblBaseFact->text()); },
        [&] {
            trabajo.impresora().print();
            trabajo.impresora().print();
            trabajo.Linea_Derecha(Label3->text() + lblBeneficio->text());
        });
    trabajo.Termina();
}
