/*
 * Shows a modal window with two lists for one article: the lots of its units in stock and the lot
 * texts of its sales. The article card reaches it through the function that Instala stores in
 * frmArts::Dialogos_Ficha(). Entrar builds the dialog, has Carga fill it and then runs it. Carga
 * writes into boxes and grids made by the constructor, while the rows themselves come from
 * Lotes::Unidades_En_Stock and Lotes::Historial_Ventas.
 */
#include "shops/windows/frmLotes.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/valores_sql.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/frmArts.h"
#include "platform/clock.h"
#include "platform/windows/Grid.h"
#include "shops/Lotes.h"

namespace {

// Grid width in twips; at 15 twips to the pixel, 7200 gives 480 pixels. The column widths in Carga
// are derived from it too.
constexpr int kLotesAnchoRejilla = 7200;

} // namespace

void frmLotes::Entrar(const QString& CBarrasEnt, int iTipoEnt, double UdsEnt, QWidget* padre)
{
    // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed when
    // Entrar returns.
    frmLotes ventana(padre);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ventana.Carga(CBarrasEnt, iTipoEnt, UdsEnt);
    // Restored before exec(), or the wait cursor would stay for as long as the modal window is
    // open.
    QApplication::restoreOverrideCursor();
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

void frmLotes::Instala()
{
    frmArts::Dialogos_Ficha().Lotes = [](const QString& codigo, int tipo, double uds) {
        // The active window is looked up at the moment of the call, so the dialog gets as parent
        // whatever window the user is in then.
        Entrar(codigo, tipo, uds, QApplication::activeWindow());
    };
}

frmLotes::frmLotes(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLotes"));
    setWindowTitle(QStringLiteral("Lotes, caducidad y números de serie"));
    auto* r = new QGridLayout(this);
    txtUds = form_support::named<QLineEdit>(this, QStringLiteral("txtUds"));
    txtUds->setReadOnly(true);
    r->addWidget(new QLabel(QStringLiteral("Unidades:"), this), 0, 0);
    r->addWidget(txtUds, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Artículos no vendidos:"), this), 1, 0, 1, 4);
    Grid1 = form_support::named<platform::Grid>(this, QStringLiteral("Grid1"));
    r->addWidget(Grid1, 2, 0, 1, 4);
    r->addWidget(new QLabel(QStringLiteral("Historial de artículos vendidos:"), this), 3, 0, 1, 4);
    txtFechaIni = form_support::named<QLineEdit>(this, QStringLiteral("txtFechaIni"));
    txtFechaFin = form_support::named<QLineEdit>(this, QStringLiteral("txtFechaFin"));
    r->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 4, 0);
    r->addWidget(txtFechaIni, 4, 1);
    r->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 4, 2);
    r->addWidget(txtFechaFin, 4, 3);
    Grid2 = form_support::named<platform::Grid>(this, QStringLiteral("Grid2"));
    r->addWidget(Grid2, 5, 0, 1, 4);
    Command3 = form_support::exitButton(this, QStringLiteral("Command3"));
    r->addWidget(Command3, 6, 3, Qt::AlignRight);
    for (platform::Grid* g : {Grid1, Grid2}) {
        g->setMinimumSize(kLotesAnchoRejilla / 15, 2000 / 15);
        g->setFixedCols(1);
    }
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);
}

frmLotes::~frmLotes() = default;

void frmLotes::Carga(const QString& CBarrasEnt, int iTipoEnt, double UdsEnt)
{
    const QString titulo = Lotes::Titulo_Lote(iTipoEnt);
    // Leaves a grid with its heading row alone, so a second Carga replaces the rows instead of
    // adding to them. The number of columns follows from the list of widths, which must match the
    // heading texts.
    const auto prepara = [](platform::Grid* g, const QStringList& cabecera, const QList<int>& anchos) {
        g->clear();
        g->setCols(int(anchos.size()));
        g->setRows(1);
        g->setFixedRows(1);
        for (int c = 0; c < anchos.size(); ++c)
            g->setColWidth(c, anchos[c]);
        g->setRowTexts(0, cabecera);
    };
    // What remains after the fixed widths is halved: (7200 - 600) / 2 = 3300 here and (7200 -
    // 1800) / 2 = 2700 below. With the other columns both grids add up to 6900, which leaves 300
    // twips of the width free.
    const int mitad1 = (kLotesAnchoRejilla - 600) / 2;
    const int mitad2 = (kLotesAnchoRejilla - 1800) / 2;
    prepara(Grid1, {QString(), QString(), titulo, QStringLiteral("Unidades")}, {300, 0, mitad1, mitad1});
    prepara(Grid2, {QString(), QString(), titulo, QStringLiteral("Documento / Fecha"), QStringLiteral("Unidades")},
            {300, 0, mitad2, mitad2, 1200});
    const QDate hoy = platform::Clock::today();
    // addMonths keeps to valid dates: one month before 31 March is the last day of February.
    const QDate desde = hoy.addMonths(-1);
    txtFechaIni->setText(desde.toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    txtUds->setText(Basico::Numero_SQL(UdsEnt));

    // The two empty texts fill the margin column and the zero-width column 1, so the lot falls
    // under its heading in column 2.
    for (const Lotes::Fila_Stock& f : Lotes::Unidades_En_Stock(CBarrasEnt, UdsEnt))
        Grid1->addRow({QString(), QString(), f.Lote, f.Unidades});
    // The history is asked for by years, not days: on 15 January the range covers the previous
    // year and the current one.
    for (const Lotes::Fila_Venta& f : Lotes::Historial_Ventas(CBarrasEnt, desde.year(), hoy.year()))
        Grid2->addRow({QString(), QString(), f.Lote, f.Documento, f.Unidades});
}
