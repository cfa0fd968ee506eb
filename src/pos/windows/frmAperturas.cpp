/*
 * Lists the drawer openings between two dates in Grid1 and the number per seller in Grid2, with
 * buttons to search, print and export. Entrar keeps a single window and runs Inicia, which sets
 * both dates to today, lays out the grids, loads the sellers and searches. Busca_Aperturas fills
 * the grids from the Aperturas module, and printing and exporting work on what it left there,
 * without searching again.
 */
#include "pos/windows/frmAperturas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/windows/exporta_listado.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "platform/geometry.h"
#include "pos/Aperturas.h"
#include "pos/windows/ventanas_comun.h"

namespace {

// Becomes null by itself when the window is destroyed, which closing does through
// WA_DeleteOnClose, so no stale pointer stays behind.
QPointer<frmAperturas> g_aperturas;

std::optional<QDate> fechaAperturas(const QString& texto)
{
    // Takes one-digit days and months as well: "5/3/2024" fails the first format and matches the
    // second. An impossible day such as 31/02/2024 matches neither and gives nullopt.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(texto.trimmed(), QString::fromLatin1(formato));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace

frmAperturas* frmAperturas::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_aperturas, area, [](frmAperturas* w) { w->Inicia(); });
}

// Builds the controls and their connections but leaves the dates, sellers and grid columns to
// Inicia.
frmAperturas::frmAperturas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAperturas"));
    setWindowTitle(QStringLiteral("Aperturas de Cajón"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* caja = new QGridLayout(this);
    txtFechaIni = VentanasPos::Caja_Texto(this, "txtFechaIni");
    txtFechaFin = VentanasPos::Caja_Texto(this, "txtFechaFin");
    cmbDependientes = new QComboBox(this);
    cmbDependientes->setObjectName(QStringLiteral("cmbDependientes"));
    cmbDependientes->setEditable(true);
    auto boton = [this](const char* nombre, const char* texto, const char* tip) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    auto* command1 = boton("Command1", "Buscar", "Buscar");
    auto* command26 = boton("Command26", "Imprimir", "Imprimir");
    auto* command8 = boton("Command8", "Exportar", "Exportar");
    auto* command3 = boton("Command3", "Salir", "Salir");
    Grid1 = new platform::Grid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid2 = new platform::Grid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    caja->addWidget(new QLabel(QStringLiteral("Fecha Inicial:"), this), 0, 0);
    caja->addWidget(txtFechaIni, 0, 1);
    caja->addWidget(new QLabel(QStringLiteral("Fecha Final:"), this), 0, 2);
    caja->addWidget(txtFechaFin, 0, 3);
    auto* lblDependiente = new QLabel(QStringLiteral("&Dependiente:"), this);
    lblDependiente->setBuddy(cmbDependientes);
    caja->addWidget(lblDependiente, 1, 0);
    caja->addWidget(cmbDependientes, 1, 1, 1, 3);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {command1, command26, command8, command3})
        botones->addWidget(b);
    caja->addLayout(botones, 2, 0, 1, 4);
    caja->addWidget(Grid1, 3, 0, 1, 3);
    caja->addWidget(Grid2, 3, 3, 1, 1);
    resize(platform::twipsToPixels(11000), platform::twipsToPixels(6000));
    connect(command1, &QPushButton::clicked, this, [this] { Busca_Aperturas(); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Aperturas(); });
    connect(command8, &QPushButton::clicked, this, [this] { Exporta_Aperturas(); });
    connect(command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

// The order matters: the search reads the date boxes, needs the columns of Prepara_Grids to write
// in, and passes on the seller list that Carga_Dependientes stores.
void frmAperturas::Inicia()
{
    const QString hoy = platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    txtFechaIni->setText(hoy);
    txtFechaFin->setText(hoy);
    Prepara_Grids();
    Carga_Dependientes();
    Busca_Aperturas();
}

void frmAperturas::Prepara_Grids()
{
    const int ancho = platform::pixelsToTwips(Grid1->width());
    Grid1->setRows(1);
    Grid1->setCols(5);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    // Widths are in twips. In a grid 9000 wide the name gets 9000 - 3000 = 6000 and the others
    // 2700, with 300 to spare; below 3600 the name keeps 600. The last column has no width and
    // serves as a place for the current cell.
    const int anchos1[] = {300, qMax(600, ancho - 3000), 1200, 1200, 0};
    const char* titulos1[] = {"", "Dependiente", "Fecha", "Hora", ""};
    for (int c = 0; c < 5; ++c) {
        Grid1->setColWidth(c, anchos1[c]);
        Grid1->setTextMatrix(0, c, QString::fromLatin1(titulos1[c]));
    }
    Grid2->setRows(1);
    Grid2->setCols(4);
    Grid2->setFixedRows(1);
    Grid2->setFixedCols(1);
    // The same scheme with 1800 held back: 300 and 1200 for the other columns and 300 spare.
    const int anchos2[] = {300, qMax(600, platform::pixelsToTwips(Grid2->width()) - 1800), 1200, 0};
    const char* titulos2[] = {"", "Dependiente", "Total", ""};
    for (int c = 0; c < 4; ++c) {
        Grid2->setColWidth(c, anchos2[c]);
        Grid2->setTextMatrix(0, c, QString::fromLatin1(titulos2[c]));
    }
}

void frmAperturas::Carga_Dependientes()
{
    m_dependientes = Aperturas::Carga_Dependientes();
    cmbDependientes->clear();
    cmbDependientes->addItems(m_dependientes);
    // Filling an empty combo box selects its first item, so the text is cleared; otherwise the
    // first search would ask for that seller alone.
    cmbDependientes->setEditText(QString());
}

bool frmAperturas::Busca_Aperturas()
{
    const auto inicio = fechaAperturas(txtFechaIni->text());
    const auto fin = fechaAperturas(txtFechaFin->text());
    // With both dates wrong, the message and the focus go to the first one.
    if (!inicio || !fin) {
        platform::aviso(!inicio ? QStringLiteral("La fecha inicial no es válida.")
                                : QStringLiteral("La fecha final no es válida."));
        (!inicio ? txtFechaIni : txtFechaFin)->setFocus();
        return false;
    }
    const auto r = Aperturas::Busca_Aperturas(*inicio, *fin, cmbDependientes->currentText(), m_dependientes);
    if (!r) {
        platform::aviso(QStringLiteral("No se puede leer el registro de aperturas de cajón."));
        return false;
    }
    // The grids are emptied just here, after the read has succeeded, so a failed search leaves the
    // previous list in view. Shrinking to one row keeps the headings.
    Grid1->setRows(1);
    for (const Aperturas::Apertura& a : r->filas) {
        // The old row count is the index of the new row: 1 for the first opening, below heading
        // row 0.
        const int f = Grid1->rows();
        Grid1->setRows(f + 1);
        Grid1->setTextMatrix(f, 1, a.Usuario);
        Grid1->setTextMatrix(f, 2, a.Fecha);
        Grid1->setTextMatrix(f, 3, a.Hora);
    }
    Grid2->setRows(1);
    for (const Aperturas::Total& t : r->totales) {
        const int f = Grid2->rows();
        Grid2->setRows(f + 1);
        Grid2->setTextMatrix(f, 1, t.Dependiente);
        Grid2->setTextMatrix(f, 2, QString::number(t.Aperturas));
    }
    // Moves the current cell to the column without width, out of sight.
    Grid1->setCol(4);
    Grid2->setCol(3);
    return true;
}

void frmAperturas::Imprime_Aperturas()
{
    const QString titulo = VentanasPos::Empieza_Lista_Impresa(windowTitle());
    platform::Printer& impresora = platform::printer();
    int pagina = 1;
    Basico::Imprime_Grid(pagina, *Grid1, titulo);
    impresora.print();
    Basico::Imprime_Grid(pagina, *Grid2, titulo);
    impresora.print();
    impresora.print();
    const bool impreso = impresora.endDoc();
    // Done whether or not the print succeeded, and before the message, so the current cell is back
    // where the search left it.
    Grid1->setCol(4);
    Grid2->setCol(3);
    if (!impreso)
        platform::aviso(QStringLiteral("No se pudo imprimir la lista de aperturas."));
}

void frmAperturas::Exporta_Aperturas()
{
    Listados::Exporta_Tablas(*Grid1, *Grid2);
}
