/*
 * Shows ticket averages per one-hour band for a range of dates, with totals and a chart, and can
 * export or print them. The constructor fills the sellers and sets both dates to today, but
 * nothing is calculated until the button calls Estadistica. That method rebuilds the grid, records
 * in m_bandas how many rows are bands and draws the chart. Dibuja, printing and export all work
 * from the grid as it stands, so they depend on the last calculation and do not query the
 * database.
 */
#include "reports/windows/frmEstDeVentasPorHoras.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/grafico.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "platform/windows/colors.h"
#include "reports/Conexion_Informe.h"
#include "reports/EstVentasHoras.h"

namespace {

QPointer<frmEstDeVentasPorHoras> g_frmEstDeVentasPorHoras;

// Serves both as the combo entry and as the text the chart handler compares with, so the two
// cannot drift apart.
const QString kEstHorasVentas = QStringLiteral("Promedio de Ventas");

} // namespace

frmEstDeVentasPorHoras* frmEstDeVentasPorHoras::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmEstDeVentasPorHoras, area);
}

frmEstDeVentasPorHoras::frmEstDeVentasPorHoras(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Horas)
{
    setObjectName(QStringLiteral("frmEstDeVentasPorHoras"));
    setWindowTitle(QStringLiteral("Estadísticas de Venta por horas"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbVendedores = named<QComboBox>(this, QStringLiteral("cmbVendedores"));
    cmbVendedores->setEditable(true);
    cmbGrafica = named<QComboBox>(this, QStringLiteral("cmbGrafica"));
    cmbGrafica->setEditable(true);
    cmbGrafica->addItems({kEstHorasVentas, QStringLiteral("Promedio de Importes")});
    // Matches the chart that Estadistica draws first. Adding the items had selected the average of
    // sales, and this replaces the text only.
    cmbGrafica->setEditText(QStringLiteral("Promedio de Importes"));
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setRows(2);
    Grid->setCols(4);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    lblTVentas = Informes::Etiqueta_Total(this, QStringLiteral("lblTVentas"));
    lblTImportes = Informes::Etiqueta_Total(this, QStringLiteral("lblTImportes"));
    Picture2 = named<Basico::CuadroGrafico>(this, QStringLiteral("Picture2"));
    Picture2->setMinimumHeight(platform::twipsToPixels(2400));
    auto* caja = new QGridLayout(this);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label13"), QStringLiteral("Dependiente")), 0, 0);
    caja->addWidget(cmbVendedores, 0, 1);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label1"), QStringLiteral("Fecha &Inicial"), m_fechas.txtFechaIni), 1, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 1, 1);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label2"), QStringLiteral("F&echa Final: "), m_fechas.txtFechaFin), 1, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 1, 3);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Estadística"));
    caja->addWidget(command1, 2, 1, 1, 2);
    caja->addWidget(Grid, 3, 0, 1, 4);
    auto* totales = new QHBoxLayout;
    totales->addWidget(named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Totales:")));
    totales->addStretch();
    totales->addWidget(lblTVentas);
    totales->addWidget(lblTImportes);
    caja->addLayout(totales, 4, 0, 1, 4);
    caja->addWidget(Picture2, 5, 0, 1, 4);
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Exportar"));
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    auto* botones = Informes::Fila_Botones({command3, command26, command2});
    botones->insertWidget(0, cmbGrafica);
    caja->addLayout(botones, 6, 0, 1, 4);
    resize(platform::twipsToPixels(7665), platform::twipsToPixels(8040));

    if (auto db = Basico::abreVentas())
        cmbVendedores->addItems(EstVentasHoras::Carga_Vendedores(*db));
    // Adding items to an empty combo box selects the first one; clearing the text avoids starting
    // with that seller as a filter.
    cmbVendedores->setEditText(QString());
    m_fechas.txtFechaIni->setText(Informes::Hoy());
    m_fechas.txtFechaFin->setText(Informes::Hoy());

    connect(command1, &QPushButton::clicked, this, [this] { Estadistica(); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Estadistica(); });
    connect(command3, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    // Qt emits activated only when the user picks an entry, not when code changes the text. The
    // strings name a first and last grid column: "2-2" is the average of sales, "3-3" the average
    // amount, which any other text also gives.
    connect(cmbGrafica, &QComboBox::activated, this, [this] {
        Dibuja(cmbGrafica->currentText() == kEstHorasVentas ? QStringLiteral("2-2") : QStringLiteral("3-3"));
    });
}

void frmEstDeVentasPorHoras::Estadistica()
{
    // Cleared before the dates are checked, so a rejected range does not leave old figures in the
    // grid. Row 0 and column 0 are skipped to keep the headings.
    for (int f = 1; f < Grid->rows(); ++f)
        for (int c = 1; c < Grid->cols(); ++c)
            Grid->setTextMatrix(f, c, QString());
    if (!m_fechas.Comprueba())
        return;
    Informes::Conexion_Informe db(m_fechas.Inicio(), m_fechas.Fin());
    EstVentasHoras::Resultado r;
    // Without a connection r keeps its default value, and the code below then builds a grid with
    // headings and no bands.
    if (db)
        r = EstVentasHoras::Calcula_Estadistica(*db, cmbVendedores->currentText(), m_fechas.Inicio(), m_fechas.Fin());
    Informes::Prepara_Grid(*Grid,
                           {QString(), QStringLiteral("Horas"), QStringLiteral("Promedio de Ventas"),
                            QStringLiteral("Promedio de Importe")},
                           {300, 1400, 2600, 2600});
    const QColor colores[] = {platform::vbColor(255), platform::vbColor(33023), platform::vbColor(65535)};
    for (const EstVentasHoras::Fila& f : r.filas) {
        Grid->addRow({QString(), f.Franja, f.Ventas, f.Importe});
        // Cell colours apply to the current cell, so the row just added is made current before its
        // columns are visited.
        Grid->setRow(Grid->rows() - 1);
        for (int c = 1; c <= 3; ++c) {
            Grid->setCol(c);
            // Columns 1 to 3 take colours 0 to 2, so each column has the same colour in every
            // band.
            Grid->setCellBackColor(colores[c - 1]);
        }
    }
    // The grid ends with one empty row; the chart takes the bands only.
    m_bandas = int(r.filas.size());
    Grid->setRows(Grid->rows() + 1);
    lblTVentas->setText(r.Total_Ventas);
    lblTImportes->setText(r.Total_Importes);
    // Has to come after the rows and m_bandas are set, since Dibuja reads both.
    Dibuja(QStringLiteral("3-3"));
    Grid->setCol(1);
    // Comes last, when the grid, totals and chart already show the result.
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

// Draws the given columns from the first m_bandas rows of data. Before any calculation m_bandas is
// 0, so the chart is given no bands.
void frmEstDeVentasPorHoras::Dibuja(const QString& columnas)
{
    Basico::Dibuja_Grafico(*Grid, *Picture2, columnas, m_bandas);
}

void frmEstDeVentasPorHoras::Imprime_Estadistica()
{
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, false, false});
    platform::Printer& p = trabajo.impresora();
    p.print();
    // The height is noted after the blank line and before the start date is printed, so that the
    // end date can return to it.
    const double y = p.currentY();
    trabajo.Filtro(QStringLiteral("Fecha Inicial: "), m_fechas.txtFechaIni->text());
    // The end date on the same line, further right.
    p.setCurrentY(y);
    p.setCurrentX(6000);
    p.printInline(QStringLiteral("Fecha Final: "));
    p.setFontBold(false);
    // The date starts where its label ends. The label is measured in bold, because bold text is
    // wider: if it measured 1300, the date would start at 7300. Bold is switched off again so that
    // the date prints in normal type.
    p.setCurrentX(6000 + [&] {
        p.setFontBold(true);
        const double w = p.textWidth(QStringLiteral("Fecha Final: "));
        p.setFontBold(false);
        return w;
    }());
    p.setCurrentY(y);
    p.print(m_fechas.txtFechaFin->text());
    // Bold is restored for the text that follows the dates.
    p.setFontBold(true);
    p.print();
    // With no seller entered, the line is left out.
    if (!cmbVendedores->currentText().isEmpty())
        trabajo.Filtro(QStringLiteral("Dependiente "), cmbVendedores->currentText());
    p.print();
    p.print();
    trabajo.Grid(*Grid);
    p.print();
    p.print();
    p.setCurrentX(4500);
    p.print(QStringLiteral("Total Ventas: ") + lblTVentas->text());
    trabajo.Termina();
}
