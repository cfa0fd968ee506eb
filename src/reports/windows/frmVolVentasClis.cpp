/*
 * Lists the sales volume of each customer for a date range and a payment method, with a total
 * below, and prints or exports the list. The constructor builds the controls and connects them;
 * Entrar then runs Prepara, which fills the lists, sets the default dates and calculates once.
 * Later calculations started by the button or Enter pass through the date check first.
 * Calcula_Volumen reads the controls and rewrites the grid and the total, and Imprime_Volumen
 * prints the grid as it stands.
 */
#include "reports/windows/frmVolVentasClis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/Conexion_Informe.h"
#include "reports/VolVentasClis.h"

namespace {

// Becomes null by itself when the closed window is deleted, so Entrar can tell whether one is
// still open.
QPointer<frmVolVentasClis> g_frmVolVentasClis;

// The width that Prepara_Grid_Volumen shares out among the columns.
constexpr int kVolAnchoGrid = 7335;

} // namespace

frmVolVentasClis* frmVolVentasClis::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmVolVentasClis, area, [](frmVolVentasClis* w) { w->Prepara(); });
}

frmVolVentasClis::frmVolVentasClis(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Volumen)
{
    setObjectName(QStringLiteral("frmVolVentasClis"));
    setWindowTitle(QStringLiteral("Estadísticas de volumen de ventas por cliente"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbPago = named<QComboBox>(this, QStringLiteral("cmbPago"));
    cmbOrden = named<QComboBox>(this, QStringLiteral("cmbOrden"));
    cmbOrden->addItems({QStringLiteral("Nombre"), QStringLiteral("Código")});
    chBase = named<QCheckBox>(this, QStringLiteral("chBase"), QStringLiteral("Mostrar el importe de base imponible"));
    // Grid and the date fields must exist before the layout below takes them; m_fechas made its
    // fields in the initialiser list.
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    lblMedia = Informes::Etiqueta_Total(this, QStringLiteral("lblMedia"));
    auto* caja = new QGridLayout(this);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("F. Pago:")), 0, 0);
    caja->addWidget(cmbPago, 0, 1, 1, 3);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label1"), QStringLiteral("Fecha &Inicial"), m_fechas.txtFechaIni), 1, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 1, 1);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label2"), QStringLiteral("F&echa Final: "), m_fechas.txtFechaFin), 1, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 1, 3);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label4"), QStringLiteral("&Orden por:"), cmbOrden), 2, 0);
    caja->addWidget(cmbOrden, 2, 1);
    caja->addWidget(chBase, 2, 2, 1, 2);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 3, 3);
    caja->addWidget(Grid, 4, 0, 1, 4);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Total ventas:")));
    total->addWidget(lblMedia);
    caja->addLayout(total, 5, 0, 1, 4);
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Exportar"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command3, command26, command2}), 6, 0, 1, 4);
    resize(platform::twipsToPixels(7575), platform::twipsToPixels(6840));

    // The button and both Enter keys share this path, so a bad date gives a message and leaves the
    // grid untouched.
    const auto calcula = [this] {
        if (m_fechas.Comprueba())
            Calcula_Volumen();
    };
    connect(command1, &QPushButton::clicked, this, calcula);
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Volumen(); });
    connect(command3, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    teclas->onPress(Qt::Key_Return, calcula);
    teclas->onPress(Qt::Key_Enter, calcula);
}

void frmVolVentasClis::Prepara()
{
    cmbPago->clear();
    if (auto db = Basico::abreVentas())
        cmbPago->addItems(VolVentasClis::Rellena_Formas_Pago(*db));
    // Index 0 is the first payment method; on a list left empty by a failed opening it selects
    // nothing, and the filter gets an empty text.
    cmbPago->setCurrentIndex(0);
    cmbOrden->setCurrentIndex(0);
    Prepara_Grid_Volumen();
    m_fechas.Por_Defecto();
    // Called without the date check because Por_Defecto has just written both dates.
    Calcula_Volumen();
}

void frmVolVentasClis::Prepara_Grid_Volumen()
{
    // The customer column takes up the room of the code column when codes are not used: 700 + 5035
    // with codes, 0 + 5735 without. Either way the columns add up to 7035, 300 less than
    // kVolAnchoGrid.
    const bool codigos = ConfGral::Usa_Codigo_Cliente();
    Informes::Prepara_Grid(*Grid,
                           {QString(), QString(), QStringLiteral("Cod.Cli."), QStringLiteral("Cliente"),
                            QStringLiteral("Importe")},
                           {300, 0, codigos ? 700 : 0, kVolAnchoGrid - (codigos ? 2300 : 1600), 1000});
}

void frmVolVentasClis::Calcula_Volumen()
{
    VolVentasClis::Filtros f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Forma_Pago = cmbPago->currentText();
    // Anything other than "Nombre" sorts by code, so this literal has to stay equal to the first
    // item added in the constructor.
    f.Por_Codigo = cmbOrden->currentText() != QLatin1String("Nombre");
    f.Base = chBase->isChecked();
    // The connection is made from the date range, so both dates are read before it. If it tests
    // false, r stays empty and the grid is left with its headings.
    Informes::Conexion_Informe db(f.Inicio, f.Fin);
    VolVentasClis::Resultado r;
    if (db)
        r = VolVentasClis::Calcula_Volumen(*db, f);
    // Drops the previous rows but keeps the heading row and the column widths set by
    // Prepara_Grid_Volumen.
    Grid->setRows(1);
    for (const VolVentasClis::Fila& fila : r.filas)
        Grid->addRow({QString(), QString(), fila.Codigo, fila.Nombre, fila.Importe});
    lblMedia->setText(r.Total);
    Grid->setCol(1);
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmVolVentasClis::Imprime_Volumen()
{
    Informes::Trabajo_Informe trabajo(windowTitle(), {false, true, true});
    const std::pair<QString, QString> filtros[] = {
        {QStringLiteral("Forma de pago: "), cmbPago->currentText()},
        {QStringLiteral("Fecha inicial: "), m_fechas.txtFechaIni->text()},
        {QStringLiteral("Fecha final: "), m_fechas.txtFechaFin->text()},
    };
    // An empty filter prints no line at all, so the page does not show a label without a value.
    for (const auto& [etiqueta, valor] : filtros)
        if (!valor.isEmpty())
            trabajo.Filtro(etiqueta, valor);
    // Two blank lines part the filters from the grid.
    trabajo.impresora().print();
    trabajo.impresora().print();
    trabajo.Grid(*Grid);
    trabajo.Termina();
}
