/*
 * Lists the documents of a date range with sale, cost, profit and margin under a chosen cost
 * formula, and can print or export the list. Entrar runs Prepara on the single window, new or
 * already open, which restores dates and formula and then computes. Calcula_Beneficios_Coste hands
 * the filters to the BenCoste module and copies its result into the grid and four labels; printing
 * and exporting work from that grid. The formula is read on entry and written back when the window
 * is destroyed.
 */
#include "reports/windows/frmBenCoste.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "reports/BenCoste.h"
#include "reports/Conexion_Informe.h"

namespace {

QPointer<frmBenCoste> g_frmBenCoste;

// Grid width in twips (1440 to the inch). The window is made 360 twips wider than this.
constexpr int kBenCosteAnchoGrid = 10500;

} // namespace

frmBenCoste* frmBenCoste::Entrar(QMdiArea* area)
{
    // The callback has no test for an open window, so entering again also resets the dates and
    // recomputes.
    return form_support::showSingle(g_frmBenCoste, area, [](frmBenCoste* w) { w->Prepara(); });
}

frmBenCoste::frmBenCoste(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Impuestos)
{
    setObjectName(QStringLiteral("frmBenCoste"));
    setWindowTitle(QStringLiteral("Beneficios según coste"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbFormula = named<QComboBox>(this, QStringLiteral("cmbFormula"));
    cmbFormula->addItems(BenCoste::Formulas());
    // Adding items to an empty combo box selects the first one. Setting -1 undoes that, so a
    // formula is selected just when a stored one is found or the user picks one.
    cmbFormula->setCurrentIndex(-1);
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    lblBase = Informes::Etiqueta_Total(this, QStringLiteral("lblBase"));
    lblCoste = Informes::Etiqueta_Total(this, QStringLiteral("lblCoste"));
    lblBeneficio = Informes::Etiqueta_Total(this, QStringLiteral("lblBeneficio"));
    lblMargen = Informes::Etiqueta_Total(this, QStringLiteral("lblMargen"));

    auto* caja = new QGridLayout(this);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label1"), QStringLiteral("&Fecha Inicial:"), m_fechas.txtFechaIni), 0, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 0, 1);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label2"), QStringLiteral("F&echa Final: "), m_fechas.txtFechaFin), 0, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 0, 3);
    auto* label3 = named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("&Calcular según la fórmula:"));
    label3->setBuddy(cmbFormula);
    caja->addWidget(label3, 1, 0, 1, 2);
    caja->addWidget(cmbFormula, 1, 2);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 1, 3);
    caja->addWidget(Grid, 2, 0, 1, 4);
    auto* totales = new QHBoxLayout;
    totales->addStretch();
    for (QLabel* l : {lblBase, lblCoste, lblBeneficio, lblMargen})
        totales->addWidget(l);
    caja->addLayout(totales, 3, 0, 1, 4);
    auto* command8 = Informes::Boton(this, QStringLiteral("Command8"), QStringLiteral("Exportar"));
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command8, command3, command2}), 4, 0, 1, 4);
    resize(platform::twipsToPixels(kBenCosteAnchoGrid + 360), platform::twipsToPixels(7000));
    // Gives the grid its headings and widths before any calculation; Calcula_Beneficios_Coste
    // replaces the rows and leaves the columns alone.
    Prepara_Grid_Coste();

    connect(command1, &QPushButton::clicked, this, [this] {
        // A date that is no date is told rather than read as no range.
        if (m_fechas.Comprueba())
            Calcula_Beneficios_Coste();
    });
    connect(command3, &QPushButton::clicked, this, [this] { Imprime_Beneficios_Coste(); });
    connect(command8, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmBenCoste::~frmBenCoste()
{
    // Saving here covers both the Salir button and Escape, as well as closing the window itself,
    // because each ends in the deletion of the window. The combo box is a child widget and still
    // exists at this point: Qt deletes children later, in the QWidget destructor.
    BenCoste::Graba_Formula(cmbFormula->currentIndex());
}

void frmBenCoste::Prepara()
{
    m_fechas.Por_Defecto();
    // With no stored formula the selection stays as it is, which in a new window is none (-1).
    // This must come before the calculation, which reads the index from the combo box.
    if (const auto formula = BenCoste::Lee_Formula())
        cmbFormula->setCurrentIndex(*formula);
    Calcula_Beneficios_Coste();
}

void frmBenCoste::Prepara_Grid_Coste()
{
    // The customer column takes what the others leave, but at least 1500: 10500 - 1450 - 1500 -
    // 3600 - 1200 = 2750. The eight columns then add up to 10200, which is 300 less than the grid
    // width.
    Informes::Prepara_Grid(*Grid,
                           {QString(), QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                            QStringLiteral("P.Venta"), QStringLiteral("Coste"), QStringLiteral("Beneficio"),
                            QStringLiteral("%")},
                           {300, 850, 1500, std::max(1500, kBenCosteAnchoGrid - 1450 - 1500 - 3600 - 1200), 1200, 1200,
                            1200, 1200});
}

void frmBenCoste::Calcula_Beneficios_Coste()
{
    BenCoste::Filtros f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Formula = cmbFormula->currentIndex();
    // Declared outside the connection's scope, so that without a connection an empty result still
    // goes through the code below: the old rows go and the total labels are overwritten too.
    BenCoste::Resultado r;
    if (Informes::Conexion_Informe db(f.Inicio, f.Fin); db)
        r = BenCoste::Calcula_Beneficios_Coste(*db, f);
    // Keeps the heading row and drops the previous list. The empty row added after the loop leaves
    // something below the headings even when no document was found.
    Grid->setRows(1);
    for (const BenCoste::Fila& x : r.filas)
        Grid->addRow({QString(), x.Numero, x.Fecha, x.Cliente, x.Venta, x.Coste, x.Beneficio, x.Porc});
    Grid->addRow({});
    lblBase->setText(r.Base);
    lblCoste->setText(r.Coste);
    lblBeneficio->setText(r.Beneficio);
    lblMargen->setText(r.Margen);
    // Told after the grid and totals are filled, so the figures the message speaks of are already
    // in place.
    if (r.Sin_Coste > 0)
        platform::aviso(QStringLiteral("No se ha podido calcular el coste de %1 documento(s): se muestran sin coste y no "
                                       "cuentan en los totales.")
                            .arg(r.Sin_Coste));
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmBenCoste::Imprime_Beneficios_Coste()
{
    // The current row is noted before the grid is printed and put back afterwards, so that
    // printing does not move the user's place in the list.
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, false});
    Informes::Imprime_Fechas(trabajo, m_fechas);
    trabajo.impresora().setCurrentX(1000);
    trabajo.Grid(*Grid);
    trabajo.Linea_Derecha(QStringLiteral("Base: ") + lblBase->text());
    trabajo.Linea_Derecha(QStringLiteral("Coste: ") + lblCoste->text());
    trabajo.Linea_Derecha(QStringLiteral("Beneficio: ") + lblBeneficio->text());
    trabajo.Linea_Derecha(QStringLiteral("Margen: ") + lblMargen->text());
    Grid->setRow(fila);
    // Selects the row again from its last column back to column 1, leaving out the narrow column
    // 0. With eight columns that is 7 to 1. The column is set before the end of the selection,
    // which extends from it.
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    trabajo.Termina();
}
