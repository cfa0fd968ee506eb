/*
 * Shows sales by date with a total and one column per payment method, the sums below, and a chart
 * drawn from the same grid. The list m_formas shapes all of it: grid columns, sum labels, cell
 * colours and chart columns. Prepara therefore loads it first, then lays out the grid and
 * calculates. Later calculations reuse that list until Prepara runs again. Printing takes the grid
 * and labels as they stand and can add a picture of the chart.
 */
#include "reports/windows/frmInfVentas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/grafico.h"
#include "masters/FPago.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/colors.h"
#include "reports/Conexion_Informe.h"
#include "reports/InfVentas.h"

namespace {

// Becomes null when the window deletes itself on closing.
QPointer<frmInfVentas> g_frmInfVentas;

constexpr int kInfVentasAnchoGrid = 9300;

} // namespace

frmInfVentas* frmInfVentas::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmInfVentas, area, [](frmInfVentas* w) { w->Prepara(); });
}

frmInfVentas::frmInfVentas(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Ventas, QStringLiteral("Picture1"), true)
{
    setObjectName(QStringLiteral("frmInfVentas"));
    setWindowTitle(QStringLiteral("Informe de ventas"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    chTickets = named<QCheckBox>(this, QStringLiteral("chTickets"), QStringLiteral("Contabilizar sólo tickets"));
    // Restores the choice that Calcula_Informe saved last, so it outlives the window.
    chTickets->setChecked(InfVentas::Lee_Solo_Tickets());
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    Picture2 = named<Basico::CuadroGrafico>(this, QStringLiteral("Picture2"));
    Picture2->setMinimumHeight(platform::twipsToPixels(2400));
    auto* caja = new QGridLayout(this);
    Informes::Coloca_Fechas(caja, 0, m_fechas);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Informe"));
    caja->addWidget(chTickets, 1, 0, 1, 2);
    caja->addWidget(command1, 1, 3);
    caja->addWidget(Grid, 2, 0, 1, 4);
    // Starts without labels, since the number of payment methods is not known yet. Prepara_Grid
    // finds this row by its object name, so the two names must match.
    auto* totales = Informes::Fila_Totales(this, {});
    totales->setObjectName(QStringLiteral("totales"));
    caja->addLayout(totales, 3, 0, 1, 4);
    caja->addWidget(Picture2, 4, 0, 1, 4);
    caja->addLayout(Informes::Salida(this, {QStringLiteral("Command6"), QStringLiteral("Command26"), QStringLiteral("Command3")},
                                     [this] { Informes::Exporta_Tabla(*Grid); }, [this] { Imprime_Informe(); })
                        .fila,
                    5, 0, 1, 4);
    resize(platform::twipsToPixels(9525), platform::twipsToPixels(9015));
    // Method i takes colour i; a seventh and further method none.
    for (int c : {255, 33023, 65535, 65280, 16776960, 16711935})
        m_colores.push_back(platform::vbColor(c));

    const auto calcula = m_fechas.Comprobando([this] { Calcula_Informe(); });
    connect(command1, &QPushButton::clicked, this, calcula);
    Informes::Teclas_Informe(this, Qt::Key_Escape, calcula, true);
}

void frmInfVentas::Prepara()
{
    // If the database does not open, m_formas keeps what it had; in a new window it is empty, and
    // the grid has just the date and total columns.
    if (auto db = Basico::abreVentas())
        m_formas = InfVentas::Carga_Formas_Pago(*db);
    Prepara_Grid();
    m_fechas.Por_Defecto();
    Calcula_Informe();
}

void frmInfVentas::Prepara_Grid()
{
    const int m = int(m_formas.size());
    // The date, the total and the m methods share the width equally. Four methods give (9300 -
    // 600) / 6 = 1450 twips each; with none, the divisor is still 2.
    const int W = (kInfVentasAnchoGrid - 600) / (m + 2);
    QStringList titulos {QString(), QString(), QStringLiteral("Fecha"), QStringLiteral("Total")};
    titulos << m_formas;
    std::vector<int> anchos {300, 0, W, W};
    anchos.insert(anchos.end(), std::size_t(m), W);
    Informes::Prepara_Grid(*Grid, titulos, anchos);
    auto* totales = findChild<QHBoxLayout*>(QStringLiteral("totales"));
    // Deleting a label also takes it out of its layout, so another run with a different number of
    // methods leaves no old ones behind.
    for (QLabel* l : lblTotal)
        delete l;
    lblTotal.clear();
    // Makes m + 1 labels: number 0 is for the overall total and number i + 1 for method i.
    // Calcula_Informe and Imprime_Informe rely on this shift.
    for (int i = 0; i <= m; ++i) {
        auto* l = Informes::Etiqueta_Total(this, QStringLiteral("lblTotal(%1)").arg(i));
        l->setFixedWidth(platform::twipsToPixels(W));
        totales->addWidget(l);
        lblTotal.push_back(l);
    }
}

void frmInfVentas::Calcula_Informe()
{
    InfVentas::Graba_Solo_Tickets(chTickets->isChecked());
    Informes::Conexion_Informe db(m_fechas.Inicio(), m_fechas.Fin());
    // Without a connection the result stays empty, and the grid is cleared down to its titles.
    InfVentas::Resultado r;
    if (db)
        r = InfVentas::Calcula_Informe(*db, m_fechas.Inicio(), m_fechas.Fin(), chTickets->isChecked(), m_formas);
    Grid->setRows(1);
    for (const InfVentas::Fila& f : r.filas) {
        QStringList celdas {QString(), QString(), Informes::Texto_Fecha(f.Fecha), f.Total};
        celdas << f.Importes;
        Grid->addRow(celdas);
        const int fila = Grid->rows() - 1;
        // Method i sits in column 4 + i, after the narrow, hidden, date and total columns. The
        // loop stops when either amounts or colours run out: of eight methods, columns 4 to 9 are
        // coloured and 10 and 11 are not.
        for (int i = 0; i < int(f.Importes.size()) && i < int(m_colores.size()); ++i) {
            // setCellBackColor paints the current cell, so row and column must be selected first.
            Grid->setRow(fila);
            Grid->setCol(4 + i);
            Grid->setCellBackColor(m_colores[std::size_t(i)]);
        }
    }
    // The second test keeps the shifted index within the labels if there are more totals than
    // labels.
    for (int i = 0; i < int(r.Totales_Forma.size()) && i + 1 < int(lblTotal.size()); ++i)
        lblTotal[std::size_t(i + 1)]->setText(r.Totales_Forma.at(i));
    if (!lblTotal.empty())
        lblTotal.front()->setText(r.Total_General);
    // Lists the grid columns to draw, the total first and then each method: two methods give
    // "3-4-5".
    QString columnas = QStringLiteral("3");
    for (int i = 1; i <= int(m_formas.size()); ++i)
        columnas += QStringLiteral("-%1").arg(3 + i);
    Basico::Dibuja_Grafico(*Grid, *Picture2, columnas);
    // The colouring above moved the current cell, so its column is put back here.
    Grid->setCol(1);
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmInfVentas::Imprime_Informe()
{
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, false});
    trabajo.Grid(*Grid);
    trabajo.impresora().print();
    // The sums by method come first; the overall one, held in label 0, follows after a blank line.
    for (int i = 0; i < int(m_formas.size()) && i + 1 < int(lblTotal.size()); ++i)
        trabajo.Linea_Derecha(QStringLiteral("Total ") + m_formas.at(i) + QStringLiteral(": ")
                              + lblTotal[std::size_t(i + 1)]->text());
    trabajo.impresora().print();
    if (!lblTotal.empty())
        trabajo.Linea_Derecha(QStringLiteral("Total: ") + lblTotal.front()->text());
    // Asked while the job is still open, so the chart becomes a further page of the same job.
    if (platform::pregunta(QStringLiteral("¿Desea imprimir también el informe gráfico?"))) {
        platform::Printer& p = trabajo.impresora();
        p.newPage();
        // newPage is called on the printer itself, so the page number and heading have to be
        // brought up to date here.
        ++trabajo.pagina();
        trabajo.Cabecera_Pagina(trabajo.Cabecera() + QString::number(trabajo.pagina()));
        p.print();
        p.print();
        const double y = p.currentY();
        const double P = p.scaleWidth();
        // Keeps the division below from having a zero divisor when the chart has no width.
        const double ancho = std::max(1, Picture2->width());
        // Keeps the chart's proportions across nine tenths of the page, with a twentieth free on
        // each side. For P = 10000 and a chart of 600 by 150, it is 9000 wide and 9000 * 150 / 600
        // = 2250 high.
        const double h = (P - P / 10) * Picture2->height() / ancho;
        p.box(P / 20, y, P - P / 20, y + h);
        p.drawPicture(Picture2->grab().toImage(), P / 20, y, P - P / 10, h);
    }
    trabajo.Termina();
}
