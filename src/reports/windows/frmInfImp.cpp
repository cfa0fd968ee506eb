/*
 * Calculates the taxes on sales and on purchases for a date range, a series, a customer and a
 * supplier, and shows them in two grids with sums below. The grids, the dates, the series list and
 * the base sums come from the base class; the constructor adds the rest. m_columnas holds the
 * titles and widths, and Inicializa_Grids applies them to both grids. Printing sets some widths to
 * zero to draw two different listings from the same grids, then calls Inicializa_Grids to bring
 * the columns back.
 */
#include "reports/windows/frmInfImp.h"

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
#include "platform/query.h"
#include "platform/windows/Grid.h"
#include "reports/Conexion_Informe.h"

namespace {

// Turns null when the closed window is deleted, which is how Entrar tells a new window from an
// open one.
QPointer<frmInfImp> g_frmInfImp;

// The grids' width when the window is laid out to the main window's.
constexpr int kInfImpAnchoGrid = 12000;

} // namespace

frmInfImp* frmInfImp::Entrar(QMdiArea* area)
{
    // Read before showSingle fills the pointer; afterwards a new window would look the same as an
    // open one. An open window keeps its filters and results.
    const bool nueva = !g_frmInfImp;
    frmInfImp* w = form_support::showSingle(g_frmInfImp, area);
    if (nueva) {
        // Dates and lists come before the calculation, which reads both.
        w->m_fechas.Por_Defecto();
        w->Rellena_Listas();
        w->Calcula_Informe();
    }
    return w;
}

frmInfImp::frmInfImp(QWidget* parent)
    : Informes::Marco_Ventas_Compras(parent, QStringLiteral("Picture2"))
{
    setObjectName(QStringLiteral("frmInfImp"));
    setWindowTitle(QStringLiteral("Impuestos Repercutidos y Soportados"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbCliente = named<QComboBox>(this, QStringLiteral("cmbCliente"));
    cmbCliente->setEditable(true);
    cmbProveedor = named<QComboBox>(this, QStringLiteral("cmbProveedor"));
    cmbProveedor->setEditable(true);
    Crea_Rejillas();
    lblIvaFact = Informes::Etiqueta_Total(this, QStringLiteral("lblIvaFact"));
    lblRecFact = Informes::Etiqueta_Total(this, QStringLiteral("lblRecFact"));
    lblIvaCompras = Informes::Etiqueta_Total(this, QStringLiteral("lblIvaCompras"));
    lblRecCompras = Informes::Etiqueta_Total(this, QStringLiteral("lblRecCompras"));

    auto* caja = new QGridLayout(this);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label3"), QStringLiteral("&Cliente:"), cmbCliente), 0, 0);
    caja->addWidget(cmbCliente, 0, 1, 1, 3);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label12"), QStringLiteral("&Proveedor:"), cmbProveedor), 1, 0);
    caja->addWidget(cmbProveedor, 1, 1, 1, 3);
    Informes::Coloca_Fechas(caja, 2, m_fechas,
                            {QStringLiteral("&Fecha Inicial:"), QStringLiteral("F&echa Final: "), QStringLiteral("Label1"),
                             QStringLiteral("Label2")});
    caja->addWidget(Label8, 3, 0);
    caja->addWidget(cmbSerie, 3, 1);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 3, 3);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Ventas emitidas:")), 4, 0, 1, 2);
    caja->addWidget(Grid1, 5, 0, 1, 4);
    auto* totalesVentas = new QHBoxLayout;
    totalesVentas->addStretch();
    for (QLabel* l : {lblBaseFact, lblIvaFact, lblRecFact})
        totalesVentas->addWidget(l);
    caja->addLayout(totalesVentas, 6, 0, 1, 4);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Compras realizadas:")), 7, 0, 1, 2);
    caja->addWidget(Grid2, 8, 0, 1, 4);
    auto* pie = new QHBoxLayout;
    pie->addWidget(Label4);
    pie->addStretch();
    for (QLabel* l : {lblBaseCompras, lblIvaCompras, lblRecCompras})
        pie->addWidget(l);
    caja->addLayout(pie, 9, 0, 1, 4);
    resize(platform::twipsToPixels(12600), platform::twipsToPixels(8280));
    Inicializa_Grids();

    connect(command1, &QPushButton::clicked, this, [this] { Comprueba_Y_Calcula(); });
    caja->addLayout(Conecta({m_fechas.txtFechaIni, m_fechas.txtFechaFin, cmbCliente, cmbProveedor},
                            [this] { Imprime_Informe(); }, [this] { Comprueba_Y_Calcula(); }),
                    10, 0, 1, 4);
}

void frmInfImp::Rellena_Listas()
{
    auto db = Basico::abreVentas();
    if (!db)
        return;
    cmbCliente->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")));
    // Adding items to an empty combo box makes the first one current. Without this reset the
    // report would start out filtered by the first customer; the supplier box needs the same.
    cmbCliente->setEditText(QString());
    cmbProveedor->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
    cmbProveedor->setEditText(QString());
    Informes::Rellena_Series(*db, cmbSerie, Label8);
}

// Runs at construction, in each calculation and around printing. It sets titles and widths but
// leaves existing data rows alone, so it can also undo the zero widths set for printing.
void frmInfImp::Inicializa_Grids()
{
    // When the database does not open, m_columnas keeps its last value and the grids are set up
    // from that.
    if (auto db = Basico::abreVentas())
        m_columnas = InfImp::Columnas_Grids(*db);
    for (platform::Grid* g : {Grid1, Grid2}) {
        std::vector<int> anchos = m_columnas.Anchos;
        // Column 3 takes a width worked out from the 12000 twips, but at least 2500. The size
        // check keeps a shorter list of widths from being indexed past its end.
        if (anchos.size() > 3)
            anchos[3] = std::max(2500, InfImp::Ancho_Columna_Parte(kInfImpAnchoGrid));
        // Makes sure there is a row under the titles. A grid that already has data is not resized.
        if (g->rows() < 2)
            g->setRows(2);
        Informes::Titulos_Grid(*g, g == Grid1 ? m_columnas.Ventas : m_columnas.Compras, anchos);
    }
}

// Used by the button and the keys. If the dates fail the check, the previous results stay;
// otherwise the focus goes to the customer box, ready for another filter.
void frmInfImp::Comprueba_Y_Calcula()
{
    if (!m_fechas.Comprueba())
        return;
    Calcula_Informe();
    cmbCliente->setFocus();
}

void frmInfImp::Calcula_Informe()
{
    InfImp::Filtros f;
    f.Serie = cmbSerie->currentText();
    f.Cliente = cmbCliente->currentText();
    f.Proveedor = cmbProveedor->currentText();
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    // The connection is opened for the date range, so both dates must be read first. If it fails,
    // the method returns before touching the grids, and the last results stay on screen.
    Informes::Conexion_Informe db(f.Inicio, f.Fin);
    if (!db)
        return;
    const InfImp::Resultado r = InfImp::Calcula_Informe(*db, f);
    // Inicializa_Grids below rereads m_columnas if it can open the database; if it cannot, these
    // columns are the ones it applies.
    m_columnas = r.columnas;
    Grid1->setRows(1);
    Grid2->setRows(1);
    Inicializa_Grids();
    const auto llena = [](platform::Grid& g, const std::vector<QStringList>& filas) {
        // Drops the blank second row that Inicializa_Grids has just added; otherwise the data
        // would start one row below the titles.
        g.setRows(1);
        for (const QStringList& fila : filas)
            g.addRow(fila);
    };
    llena(*Grid1, r.Ventas);
    llena(*Grid2, r.Compras);
    // With columns by rate the six sums are hidden, though their texts are still set. Their
    // visibility also decides whether Imprime_Secciones prints them.
    const bool etiquetas = !m_columnas.Por_Tasas();
    const std::array<QLabel*, 3> ventas {lblBaseFact, lblIvaFact, lblRecFact};
    const std::array<QLabel*, 3> compras {lblBaseCompras, lblIvaCompras, lblRecCompras};
    // Both arrays follow the order of the result's totals: base, iva, rec. Changing the order of
    // the labels would put sums under the wrong name.
    for (std::size_t j = 0; j < 3; ++j) {
        ventas[j]->setText(r.Totales_Ventas[j]);
        compras[j]->setText(r.Totales_Compras[j]);
        ventas[j]->setVisible(etiquetas);
        compras[j]->setVisible(etiquetas);
    }
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

// Prints the filters in use, leaving out the empty ones, and then two blank lines. Imprime_Informe
// calls it once per part, so each listing states its own filters.
void frmInfImp::Imprime_Filtros(Informes::Trabajo_Informe& trabajo)
{
    const std::pair<QString, QString> filtros[] = {
        {QStringLiteral("Cliente: "), cmbCliente->currentText()},
        {QStringLiteral("Proveedor: "), cmbProveedor->currentText()},
        {QStringLiteral("Fecha Inicio: "), m_fechas.txtFechaIni->text()},
        {QStringLiteral("Fecha Fin: "), m_fechas.txtFechaFin->text()},
    };
    for (const auto& [etiqueta, valor] : filtros)
        if (!valor.isEmpty())
            trabajo.Filtro(etiqueta, valor);
    trabajo.impresora().print();
    trabajo.impresora().print();
}

void frmInfImp::Imprime_Secciones(Informes::Trabajo_Informe& trabajo)
{
    const auto totales = [&](QLabel* base, QLabel* iva, QLabel* rec) {
        // isVisibleTo asks whether the label itself was hidden, whatever the state of the window.
        // The base label answers for all three, as Calcula_Informe shows or hides them together.
        if (!base->isVisibleTo(this))
            return;
        const QString espacios(5, u' ');
        trabajo.Linea_Derecha(QStringLiteral("Base: ") + base->text() + espacios + Basico::Nombres_Impuestos[1]
                              + QStringLiteral(": ") + iva->text() + espacios + Basico::Nombres_Impuestos[2]
                              + QStringLiteral(": ") + rec->text());
    };
    // The qualified name is needed because this method hides the base class's version, which takes
    // one callback for the sales sums and one for the purchase sums.
    Marco_Ventas_Compras::Imprime_Secciones(trabajo, [&] { totales(lblBaseFact, lblIvaFact, lblRecFact); },
                                            [&] { totales(lblBaseCompras, lblIvaCompras, lblRecCompras); });
}

void frmInfImp::Imprime_Informe()
{
    // Grid1's count serves for both grids. With 12 columns, the first listing hides 8 to 11 and
    // the second hides 2 to 7, so columns 0 and 1 appear in both.
    const int columnas = Grid1->cols();
    // The listing: the document columns only.
    for (platform::Grid* g : {Grid1, Grid2})
        for (int c = 8; c < columnas; ++c)
            g->setColWidth(c, 0);
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, true});
    Imprime_Filtros(trabajo);
    Imprime_Secciones(trabajo);
    // The breakdown by rate on pages of its own, in the same job (one file when it is a PDF):
    // the number and the per-rate columns.
    Inicializa_Grids();
    // The widths were restored just before, so columns 8 onwards are back and only the document
    // columns go to zero.
    for (platform::Grid* g : {Grid1, Grid2})
        for (int c = 2; c <= 7; ++c)
            g->setColWidth(c, 0);
    trabajo.Nueva_Parte(QStringLiteral("Vendaro - Desglose de Ivas - ") + Informes::Hoy() + QStringLiteral(" - Pág. 1"));
    Imprime_Filtros(trabajo);
    Imprime_Secciones(trabajo);
    trabajo.Termina();
    // Brings the document columns back on screen; without it they would stay at width zero after
    // printing.
    Inicializa_Grids();
}
