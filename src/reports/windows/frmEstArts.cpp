/*
 * Shows what was sold in a range, article by article, together with the labour sold, and prints
 * it. Carga fills the filter lists and runs the first calculation. Calcula_Estadistica gathers the
 * filters into one structure, keeps the answer in m_resultado and builds lists of positions that
 * give the order of the rows. Muestra_Resultados draws both grids through those lists, so they
 * must be rebuilt whenever m_resultado changes. Reordena works from memory, and printing takes its
 * totals from the labels that the last calculation filled.
 */
#include "reports/windows/frmEstArts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/query.h"
#include "platform/windows/Grid.h"
#include "reports/Inventario.h"

namespace {

// Becomes null by itself when the window is destroyed, which WA_DeleteOnClose brings about on
// closing, so the next Entrar builds a new one.
QPointer<frmEstArts> g_frmEstArts;

// Design width of the article grid, in the same unit as the column widths; Prepara_Rejillas shares
// out what the fixed columns leave of it.
constexpr int kEstArtsAnchoGrid = 12735;

} // namespace

frmEstArts* frmEstArts::Entrar(QMdiArea* area)
{
    // An open window returns here, before Carga is ever reached, so its filters, rows and order
    // stay as the user left them.
    if (g_frmEstArts) {
        form_support::bringToFront(g_frmEstArts);
        return g_frmEstArts;
    }
    return form_support::showSingle(g_frmEstArts, area, [](frmEstArts* w) { w->Carga(); });
}

frmEstArts::frmEstArts(QWidget* parent)
    : Informes::Marco_Estadistica(parent)
{
    setObjectName(QStringLiteral("frmEstArts"));
    setWindowTitle(QStringLiteral("Estadística de artículos vendidos"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    concepto = named<QLineEdit>(this, QStringLiteral("concepto"));
    concepto->setMaxLength(100);
    marca = Lista(QStringLiteral("marca"));
    familia = Lista(QStringLiteral("familia"));
    proveedor = Lista(QStringLiteral("proveedor"));
    cmbDependiente = Lista(QStringLiteral("cmbDependiente"), false);
    cmbFormula = Lista(QStringLiteral("cmbFormula"), false);
    cmbFormula->addItems(EstArts::Formulas());
    // Index 1 matches the initial value of m_formula, so the headings set up in this constructor
    // already fit the price type selected.
    cmbFormula->setCurrentIndex(1);
    Crea_Resultados();
    lblTotCompra = Informes::Etiqueta_Total(this, QStringLiteral("lblTotCompra"));
    lblTotDiferencia = Informes::Etiqueta_Total(this, QStringLiteral("lblTotDiferencia"));

    auto* caja = new QGridLayout(this);
    const auto etiqueta = [this](const QString& nombre, const QString& texto, QWidget* buddy) {
        return Informes::Etiqueta_De(this, nombre, texto, buddy);
    };
    caja->addWidget(etiqueta(QStringLiteral("Label3"), QStringLiteral("&Cliente:"), cmbClientes), 0, 0);
    caja->addWidget(cmbClientes, 0, 1, 1, 3);
    Informes::Coloca_Fechas(caja, 1, m_fechas,
                            {QStringLiteral("Fecha &Inicial:"), QStringLiteral("F&echa Final: "), QStringLiteral("Label1"),
                             QStringLiteral("Label2")});
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(1)"), QStringLiteral("C&oncepto:"), concepto), 2, 0);
    caja->addWidget(concepto, 2, 1);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(2)"), QStringLiteral("&Marca:"), marca), 2, 2);
    caja->addWidget(marca, 2, 3);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(3)"), QStringLiteral("&Familia:"), familia), 3, 0);
    caja->addWidget(familia, 3, 1);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(4)"), QStringLiteral("Pro&veedor:"), proveedor), 3, 2);
    caja->addWidget(proveedor, 3, 3);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(0)"), QStringLiteral("&Dependiente:"), cmbDependiente), 4, 0);
    caja->addWidget(cmbDependiente, 4, 1);
    caja->addWidget(etiqueta(QStringLiteral("Label9"), QStringLiteral("&Tipo precios:"), cmbFormula), 4, 2);
    caja->addWidget(cmbFormula, 4, 3);
    caja->addWidget(Frame1, 5, 2, 1, 1);
    caja->addWidget(Command1, 5, 3);
    auto* totales = new QHBoxLayout;
    totales->addWidget(named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral("Unidades Vendidas:")));
    totales->addWidget(lblUnidades);
    totales->addStretch();
    // Sales, cost and profit, in the order of the last three columns of the grid. lblMedia carries
    // the sales base, as the printed report labels it.
    for (QLabel* l : {lblMedia, lblTotCompra, lblTotDiferencia})
        totales->addWidget(l);
    Coloca_Resultados(caja, 6, QStringLiteral("Artículos y material:"), totales, QStringLiteral("Command8"),
                      [this] { Imprime_Estadistica(); });
    resize(platform::twipsToPixels(13035), platform::twipsToPixels(11000));
    Prepara_Rejillas();
    // The first callback calculates again from the database, the second only rearranges the
    // articles already held.
    Conecta([this] { Calcula_Estadistica(); }, [this] { Reordena(); });
}

// Goes on to the calculation even when the database does not open; the lists are then simply left
// empty.
void frmEstArts::Carga()
{
    if (auto db = Basico::abreVentas()) {
        cmbClientes->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")));
        marca->addItems(Inventario::Marcas(*db));
        familia->addItems(Inventario::Familias(*db));
        proveedor->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
        cmbDependiente->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre")));
    }
    // Qt selects the first item when items are added to an empty combo box. Without this the first
    // calculation would take the first client, brand, family and supplier as filters.
    for (QComboBox* c : {cmbClientes, marca, familia, proveedor})
        c->setEditText(QString());
    // Index -1 leaves the list without a selection, so currentText gives an empty seller.
    cmbDependiente->setCurrentIndex(-1);
    // The dates have to be in place before the calculation, which reads its range from m_fechas.
    m_fechas.Por_Defecto();
    Calcula_Estadistica();
}

void frmEstArts::Prepara_Rejillas()
{
    // The three text columns share the rest: (12735 - 9600) / 3 = 1045 each. The other columns add
    // up to 9300, so 300 of the design width stay unused.
    const int w = (kEstArtsAnchoGrid - 9600) / 3;
    Informes::Titulos_Grid(*Grid,
                           {QString(), QStringLiteral("Cantidad"), QStringLiteral("Concepto"), QStringLiteral("Marca"),
                            QStringLiteral("Familia"), QStringLiteral("Proveedor"), EstArts::Titulo_Venta(m_formula),
                            EstArts::Titulo_Coste(m_formula), QStringLiteral("Beneficio")},
                           {300, 1000, 3500, w, w, w, 1500, 1500, 1500});
    Informes::Titulos_Grid(*Grid2,
                           {QString(), QStringLiteral("Horas"), QStringLiteral("Concepto"), QStringLiteral("Base Imponible")},
                           {300, 1000, 4200, 1500});
}

void frmEstArts::Calcula_Estadistica()
{
    EstArts::Filtros f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Cliente = cmbClientes->currentText();
    f.Vendedor = cmbDependiente->currentText();
    f.Concepto = concepto->text();
    f.Marca = marca->currentText();
    f.Familia = familia->currentText();
    f.Proveedor = proveedor->currentText();
    f.Formula = cmbFormula->currentIndex();
    // Emptied first, so a database that does not open gives empty grids instead of the rows of the
    // earlier calculation.
    m_resultado = {};
    if (auto db = Basico::abreVentas())
        m_resultado = EstArts::Calcula_Estadistica(*db, f);
    // Remembers the price type these rows were calculated with, because the combo can change
    // afterwards without a new calculation and the headings must still fit the rows.
    m_formula = f.Formula;
    const bool porConcepto = Por_Concepto();
    // Both lists hold positions in the vectors of m_resultado. They are rebuilt before drawing
    // because positions from an earlier, longer result would lie beyond the end of the new
    // vectors.
    m_ordenArticulos = porConcepto ? EstArts::Ordena_Articulos_Concepto(m_resultado.Articulos)
                                   : EstArts::Ordena_Articulos_Cantidad(m_resultado.Articulos);
    m_ordenObras = porConcepto ? EstArts::Ordena_Mano_Obra_Concepto(m_resultado.Obras)
                               : EstArts::Ordena_Mano_Obra_Horas(m_resultado.Obras);
    const EstArts::Totales t = EstArts::Calcula_Totales(m_resultado);
    lblUnidades->setText(t.Unidades);
    lblTotal->setText(t.Total);
    lblMedia->setText(t.Media);
    lblTotCompra->setText(t.TotCompra);
    lblTotDiferencia->setText(t.TotDiferencia);
    Label11->setText(t.Horas);
    Label8->setText(t.Mano_Obra);
    Muestra_Resultados();
    Tras_Calculo(m_resultado.No_Leidos);
}

// Sorts the articles held in memory by the order now chosen. Filters changed since the last
// calculation have no effect here.
void frmEstArts::Reordena()
{
    m_ordenArticulos = Por_Concepto() ? EstArts::Ordena_Articulos_Concepto(m_resultado.Articulos)
                                      : EstArts::Ordena_Articulos_Cantidad(m_resultado.Articulos);
    Muestra_Resultados();
}

void frmEstArts::Muestra_Resultados()
{
    const Informes::Formato_Importes importe(Basico::Moneda_Activa, false);
    Grid->setRedraw(false);
    Grid->clear();
    // Only the heading row is kept, so the article numbered p is also row p of the grid, starting
    // at 1.
    Grid->setRows(1);
    // The headings are set again because the price type, and with it the sale and cost titles, may
    // have changed.
    Prepara_Rejillas();
    int p = 0;
    for (int i : m_ordenArticulos) {
        const EstArts::Articulo_Vendido& a = m_resultado.Articulos[std::size_t(i)];
        // Sale and cost are rounded before subtracting, so the profit agrees with the two figures
        // shown. With two decimals, 10.004 and 5.006 show as 10.00 and 5.01 and give 4.99, where
        // the unrounded difference would show 5.00.
        const double venta = importe.Redondea(EstArts::Venta(a));
        const double coste = importe.Redondea(a.Coste);
        const QString beneficio = importe(importe.Redondea(venta - coste));
        Grid->addRow({QString::number(++p), EstArts::Texto_Cantidad(a.Cantidad), a.Concepto, a.Marca, a.Familia,
                      a.Proveedor, importe(venta), importe(coste), beneficio});
        // The colour goes to the current cell, so row and column are set first; column 8 is the
        // profit.
        Grid->setRow(p);
        Grid->setCol(8);
        // The sign is read from the text shown: zero, or a loss too small to survive rounding, is
        // blue, and only a visible loss is red.
        Grid->setCellForeColor(Informes::Valor_Texto(beneficio) >= 0 ? QColor(0, 0, 255) : QColor(255, 0, 0));
    }
    Franjas();
    Grid->setRedraw(true);
    Grid2->setRows(1);
    p = 0;
    for (int i : m_ordenObras) {
        const EstArts::Obra_Vendida& o = m_resultado.Obras[std::size_t(i)];
        Grid2->addRow({QString::number(++p), EstArts::Texto_Cantidad(o.Horas), o.Concepto, importe(o.Importe)});
    }
}

void frmEstArts::Imprime_Estadistica()
{
    // The current row is noted before the print job starts and handed to Imprime_Articulos.
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, false, false});
    Imprime_Cabecera(trabajo, QStringLiteral("Cliente:"));
    const std::pair<QString, QString> filtros[] = {{QStringLiteral("Concepto:"), concepto->text()},
                                                   {QStringLiteral("Marca:"), marca->currentText()},
                                                   {QStringLiteral("Familia:"), familia->currentText()},
                                                   {QStringLiteral("Proveedor:"), proveedor->currentText()}};
    // Filters left empty get no line on the paper.
    for (const auto& [etiqueta, valor] : filtros)
        if (!valor.isEmpty())
            trabajo.Dato(1000, etiqueta, etiqueta + u' ', valor, true);
    trabajo.impresora().print();
    Imprime_Articulos(trabajo, fila);
    // The totals are copied from the labels, so the paper repeats the figures on screen without
    // calculating them again.
    trabajo.Linea_Derecha(QStringLiteral("Unidades vendidas: ") + lblUnidades->text());
    trabajo.Linea_Derecha(QStringLiteral("Total base ventas: ") + lblMedia->text());
    trabajo.Linea_Derecha(QStringLiteral("Total base costes: ") + lblTotCompra->text());
    trabajo.Linea_Derecha(QStringLiteral("Beneficio: ") + lblTotDiferencia->text());
    trabajo.Termina();
}
