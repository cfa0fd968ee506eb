/*
 * Shows the articles of a search with their stock in each of the shops returned, and a total per
 * article. Instala hooks the window into the article search, whose grid reaches Carga through
 * Entrar; Carga copies what it needs and keeps no link to that grid. Row i of the search is row i
 * here, and its code and shop figures sit at index i - 1 of their lists, so no row may be skipped
 * along the way.
 */
#include "shops/windows/frmExistencias.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Entrega.h"
#include "masters/windows/frmLocArts.h"
#include "platform/database.h"
#include "platform/windows/Grid.h"
#include "shops/Existencias.h"
#include "shops/Tiendas.h"

namespace {

// Becomes null when the closed window is deleted, so Instancia gives nullptr while there is none.
QPointer<frmExistencias> g_frmExistencias;

// The search's columns read, and this grid's widths in twips.
constexpr int kBuscaInterno = 1, kBuscaCodigo = 2, kBuscaConcepto = 3, kBuscaExistencias = 6;
constexpr int kExisMargen = 300, kExisCodigo = 1200, kExisConcepto = 4000, kExisCantidad = 1200;

} // namespace

frmExistencias* frmExistencias::Entrar(const platform::Grid& busqueda, QMdiArea* area)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmExistencias* ventana = form_support::showSingle(g_frmExistencias, area,
                                                       [&busqueda](frmExistencias* w) { w->Carga(busqueda); });
    QApplication::restoreOverrideCursor();
    return ventana;
}

frmExistencias* frmExistencias::Instancia()
{
    return g_frmExistencias.data();
}

// The search reaches this window only through these two functions, so this has to run before a
// search makes use of them.
void frmExistencias::Instala()
{
    frmLocArts::Dialogos_Busqueda().Numero_Tiendas = [] { return Tiendas::Numero_Tiendas(); };
    frmLocArts::Dialogos_Busqueda().Existencias = [](platform::Grid& busqueda) {
        Entrar(busqueda, Basico::areaPrincipal());
    };
}

frmExistencias::frmExistencias(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmExistencias"));
    setWindowTitle(QStringLiteral("Existencias en otras tiendas"));
    auto* v = new QVBoxLayout(this);
    Grid = form_support::named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid->setMinimumHeight(300);
    v->addWidget(Grid, 1);
    Command1 = form_support::exitButton(this, QStringLiteral("Command1"));
    v->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

frmExistencias::~frmExistencias() = default;

// The columns are the margin, code, concept, the search's own stock figure (3), one per shop from
// 4 on, and the total last. With two shops the total is column 4 + 2 = 6, of 7 in all.
void frmExistencias::Carga(const platform::Grid& busqueda)
{
    // The article's own code: the search's code column shows the supplier reference when ticked.
    auto ventas = Basico::abreVentas();
    // Takes one entry per search row, even when its number can't be read, to keep the indexes in
    // step.
    QStringList codigos;
    for (int i = 1; i < busqueda.rows(); ++i) {
        Arts::Articulo_Elegido a;
        bool numero = false;
        const qint32 cint = busqueda.textMatrix(i, kBuscaInterno).toInt(&numero);
        // An internal number that doesn't parse becomes -1 rather than the 0 toInt returns; the
        // code shown goes along with it. Without the database that shown code is used as it is.
        a.cint = numero ? cint : -1;
        a.codigo = busqueda.textMatrix(i, kBuscaCodigo);
        codigos << (ventas ? Arts::Codigo_Elegido(*ventas, a) : a.codigo);
    }
    const Existencias::Tabla tabla = ventas ? Existencias::Existencias_En_Tiendas(*ventas, codigos)
                                            : Existencias::Existencias_En_Tiendas(codigos);
    // The loops below index the table unchecked: they count on a row in Filas for every code, in
    // the same order, and a figure in it for every shop.
    const int n = int(tabla.Tiendas.size());
    const int total = 4 + n;

    Grid->setRedraw(false);
    Grid->clear();
    Grid->setCols(n + 5);
    // The fixed header needs its row even when the search grid has none.
    Grid->setRows(qMax(1, busqueda.rows()));
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    Grid->setColWidth(0, kExisMargen);
    Grid->setColWidth(1, kExisCodigo);
    Grid->setColWidth(2, kExisConcepto);
    int ancho = kExisMargen + kExisCodigo + kExisConcepto;
    for (int c = 3; c <= total; ++c) {
        Grid->setColWidth(c, kExisCantidad);
        Grid->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        ancho += kExisCantidad;
    }
    // Twips to pixels at 15 each, with 300 to spare. With two shops: 5500 + 4 × 1200 = 10300, and
    // 10600 / 15 gives 706 pixels.
    Grid->setMinimumWidth((ancho + 300) / 15);
    Grid->setTextMatrix(0, 1, QStringLiteral("Código"));
    Grid->setTextMatrix(0, 2, QStringLiteral("Concepto"));
    for (int j = 0; j < n; ++j)
        Grid->setTextMatrix(0, 4 + j, tabla.Tiendas[j].Nombre);
    // Bold and setText act on the current cell, so row and column must be set first; the same goes
    // for each row's total.
    Grid->setRow(0);
    Grid->setCol(total);
    Grid->setCellFontBold(true);
    Grid->setText(QStringLiteral("Total"));

    for (int i = 1; i < busqueda.rows(); ++i) {
        const QString aqui = busqueda.textMatrix(i, kBuscaExistencias);
        Grid->setTextMatrix(i, 1, codigos[i - 1]);
        Grid->setTextMatrix(i, 2, busqueda.textMatrix(i, kBuscaConcepto));
        Grid->setTextMatrix(i, 3, aqui);
        // The search's figure is text and is shown untouched; only the total needs it as a number.
        // A 3 here with 2 and 1.5 in the shops adds up to 6.5.
        double suma = Basico::Numero_Tecleado(aqui);
        const std::vector<double>& fila = tabla.Filas[size_t(i - 1)];
        for (int j = 0; j < n; ++j) {
            Grid->setTextMatrix(i, 4 + j, Existencias::Texto_Existencia(fila[size_t(j)]));
            suma += fila[size_t(j)];
        }
        Grid->setRow(i);
        Grid->setCol(total);
        Grid->setCellFontBold(true);
        Grid->setText(Basico::Numero_SQL(suma));
    }
    // Pairs with the setRedraw(false) above: a return added in between would leave the grid not
    // repainting.
    Grid->setRedraw(true);
    adjustSize();
}
