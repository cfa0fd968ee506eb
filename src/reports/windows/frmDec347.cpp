/*
 * Lists the customers or suppliers whose total in a date range falls between two amounts, and
 * prints or exports that list. Entrar runs Prepara on the single window, new or already open,
 * which puts in the default criteria and computes at once. Calcula_Lista turns the boxes into
 * filters, lets the Dec347 module find the parties, and fills the grid. Titulos has to run before
 * rows are added, since it sets the headings for the chosen type.
 */
#include "reports/windows/frmDec347.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/windows/form_support.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/Conexion_Informe.h"
#include "reports/Dec347.h"

namespace {

QPointer<frmDec347> g_frmDec347;

// Grid width in twips, from which Titulos works out the name column.
constexpr int kDec347AnchoGrid = 7455;

} // namespace

frmDec347* frmDec347::Entrar(QMdiArea* area)
{
    // Prepara runs for an open window as well, so entering again replaces criteria the user had
    // typed.
    return form_support::showSingle(g_frmDec347, area, [](frmDec347* w) { w->Prepara(); });
}

frmDec347::frmDec347(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Volumen)
{
    setObjectName(QStringLiteral("frmDec347"));
    setWindowTitle(QStringLiteral("Declaración de operaciones con terceros"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    txtImpMin = named<QLineEdit>(this, QStringLiteral("txtImpMin"));
    txtImpMax = named<QLineEdit>(this, QStringLiteral("txtImpMax"));
    cmbTipo = named<QComboBox>(this, QStringLiteral("cmbTipo"));
    // The positions matter: Titulos and Calcula_Lista take index 1 as purchases and anything else
    // as sales.
    cmbTipo->addItems({QStringLiteral("Ventas"), QStringLiteral("Compras")});
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    auto* caja = new QGridLayout(this);
    auto* texto = named<QLabel>(this, QStringLiteral("Label1"),
                                QStringLiteral("Este informe muestra los clientes cuya facturación total se halle entre "
                                               "los intervalos de importes y fechas indicadas a continuación:"));
    texto->setWordWrap(true);
    caja->addWidget(texto, 0, 0, 1, 4);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Importe mínimo:")), 1, 0);
    caja->addWidget(txtImpMin, 1, 1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Importe máximo:")), 1, 2);
    caja->addWidget(txtImpMax, 1, 3);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Fecha Inicial:")), 2, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 2, 1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Fecha Final:")), 2, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 2, 3);
    auto* tipo = named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("&Tipo de facturas:"));
    tipo->setBuddy(cmbTipo);
    caja->addWidget(tipo, 3, 0);
    caja->addWidget(cmbTipo, 3, 1);
    auto* localizar = Informes::Boton(this, QStringLiteral("Picture2"), QStringLiteral("Localizar"));
    caja->addWidget(localizar, 4, 1, 1, 2);
    caja->addWidget(Grid, 5, 0, 1, 4);
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command6 = Informes::Boton(this, QStringLiteral("Command6"), QStringLiteral("Exportar"));
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command26, command6, command3}), 6, 0, 1, 4);
    resize(platform::twipsToPixels(7665), platform::twipsToPixels(7365));

    connect(localizar, &QPushButton::clicked, this, [this] {
        // The dates are checked just on this path. Prepara calls Calcula_Lista directly because it
        // writes both dates itself.
        if (m_fechas.Comprueba())
            Calcula_Lista();
    });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Lista(); });
    connect(command6, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

void frmDec347::Prepara()
{
    // The range is the whole calendar year of the platform clock, up to its last day and not up to
    // today. The year comes from that clock, so the range follows whatever day it gives.
    const QString ano = QString::number(platform::Clock::today().year());
    // The default minimum is written as text and read back through Lee_Limite like a typed one, so
    // the box shows the limit that is applied. The maximum starts empty.
    txtImpMin->setText(Dec347::kMinimo_Defecto);
    txtImpMax->clear();
    m_fechas.txtFechaIni->setText(QStringLiteral("01/01/") + ano);
    m_fechas.txtFechaFin->setText(QStringLiteral("31/12/") + ano);
    // Must be set before Titulos, which picks the party heading by this index; after a purchases
    // list the window returns to sales.
    cmbTipo->setCurrentIndex(0);
    Titulos();
    Calcula_Lista();
}

void frmDec347::Titulos()
{
    // The name column gets 7455 - 3000 = 4455. With 300 and twice 1300 for the others the columns
    // add up to 7355, which leaves 100 of the grid width free.
    Informes::Prepara_Grid(*Grid,
                           {QString(), QStringLiteral("Código"),
                            cmbTipo->currentIndex() == 1 ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"),
                            QStringLiteral("Total")},
                           {300, 1300, kDec347AnchoGrid - 3000, 1300});
}

void frmDec347::Calcula_Lista()
{
    Dec347::Filtros f;
    f.Minimo = Dec347::Lee_Limite(txtImpMin->text());
    f.Maximo = Dec347::Lee_Limite(txtImpMax->text());
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Compras = cmbTipo->currentIndex() == 1;
    // Comes before the first addRow: the loop below just appends, so the previous list has to be
    // gone by then. It also brings the party heading into line with the type chosen for this
    // calculation, since changing the combo box alone does not touch the grid.
    Titulos();
    // Stays empty if no connection is obtained; the grid then shows the headings without any
    // party.
    Dec347::Resultado r;
    // On the reports' kept connection: a list computed again reads from the engine's cache.
    if (Informes::Conexion_Informe db(f.Inicio, f.Fin); db)
        r = Dec347::Calcula_Lista(*db, f);
    for (const Dec347::Fila& fila : r.filas)
        Grid->addRow({QString(), fila.Codigo, fila.Nombre, fila.Total});
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmDec347::Imprime_Lista()
{
    // Prints the grid as it stands, without reading the data again. Criteria changed since the
    // last calculation therefore have no effect on the printed rows. The two blank lines set the
    // grid apart from what comes before it.
    Informes::Trabajo_Informe trabajo(windowTitle(), {false, true, false});
    trabajo.impresora().print();
    trabajo.impresora().print();
    trabajo.Grid(*Grid);
    trabajo.Termina();
}
