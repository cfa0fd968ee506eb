/*
 * Searches for customers with an outstanding balance by name, code, town and province, and lists
 * them in a grid that can be printed or exported. Entrar opens or reuses the single window,
 * refills the filter lists and searches at once. Localiza_Deudores writes the rows, and
 * Recupera_Pago and Ver_Detalles read the current row back to open frmEntregas or frmDetSaldo, so
 * the column layout is shared by all three.
 */
#include "cash/windows/frmDeudores.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/frmEntregas.h"
#include "dialogs/windows/exporta_listado.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "masters/Clientes_saldo.h"
#include "cash/windows/frmDetSaldo.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {
QPointer<frmDeudores> g_deudores;

// Builds a filter combo that accepts free text. NoInsert keeps what is typed for a search from
// being added to the list of stored values.
QComboBox* deudoresCombo(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
} // namespace

frmDeudores* frmDeudores::Entrar(QMdiArea* area)
{
    // Taken before the window is created: only a new one goes through showForm, while an open one
    // is just refreshed and raised.
    const bool nueva = !g_deudores;
    if (nueva)
        g_deudores = new frmDeudores;
    // The lists come first because filling them blanks the three combo texts that the search then
    // uses as filters.
    g_deudores->Llena_Listas();
    g_deudores->Localiza_Deudores();
    if (nueva)
        form_support::showForm(g_deudores, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_deudores);
    return g_deudores;
}

frmDeudores* frmDeudores::Abierta()
{
    return g_deudores;
}

frmDeudores::frmDeudores(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmDeudores"));
    setWindowTitle(QStringLiteral("Clientes con pagos pendientes o entregas a cuenta"));
    auto* r = new QGridLayout(this);
    // Places a label and its control in neighbouring columns. The buddy link makes the label's &
    // shortcut move the focus to the control.
    auto par = [this, r](const QString& texto, QWidget* w, int fila, int col) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(w);
        r->addWidget(l, fila, col);
        r->addWidget(w, fila, col + 1);
    };
    cmbNombre = deudoresCombo(this, "cmbNombre");
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    cmbPoblacion = deudoresCombo(this, "cmbPoblacion");
    cmbProvincia = deudoresCombo(this, "cmbProvincia");
    // Pairs start at column 0 or 2, which makes four columns in all; the button and grid rows
    // below span those four.
    par(QStringLiteral("&Nombre:"), cmbNombre, 0, 0);
    par(QStringLiteral("Código:"), txtCodigo, 0, 2);
    par(QStringLiteral("&Población:"), cmbPoblacion, 1, 0);
    par(QStringLiteral("P&rovincia:"), cmbProvincia, 1, 2);
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"),
                                         int(QStyle::SP_FileDialogContentsView));
    r->addWidget(command1, 2, 0, 1, 4, Qt::AlignHCenter);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumWidth(500);
    r->addWidget(Grid, 3, 0, 1, 4);
    auto* command2 = new QPushButton(QStringLiteral("Recuperar pago o realizar entrega a cuenta"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    auto* command3 = new QPushButton(QStringLiteral("Ver detalles de saldo"), this);
    command3->setObjectName(QStringLiteral("Command3"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(command2);
    fila->addWidget(command3);
    r->addLayout(fila, 4, 0, 1, 4);
    auto* pie = new QHBoxLayout;
    auto* command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    auto* cmdExporta = Basico::botonImagen(this, QStringLiteral("cmdExporta"), QStringLiteral("Exportar"),
                                           int(QStyle::SP_DialogSaveButton));
    auto* command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    for (QPushButton* b : {command6, cmdExporta, command5})
        pie->addWidget(b);
    r->addLayout(pie, 5, 0, 1, 4);
    // Chains the Tab key from code to province, town and name, instead of the order in which the
    // controls were created.
    setTabOrder(txtCodigo, cmbProvincia);
    setTabOrder(cmbProvincia, cmbPoblacion);
    setTabOrder(cmbPoblacion, cmbNombre);

    connect(command1, &QPushButton::clicked, this, [this] { Localiza_Deudores(); });
    connect(command2, &QPushButton::clicked, this, [this] { Recupera_Pago(); });
    connect(command3, &QPushButton::clicked, this, [this] { Ver_Detalles(); });
    // The job name object stays in scope until after endDoc, so it lasts for the whole job. The
    // heading goes out before the grid, and endDoc closes the document.
    connect(command6, &QPushButton::clicked, this, [this] {
        const QString titulo = QStringLiteral("Clientes con pagos pendientes o entregas a cuenta");
        const platform::PrintJobName trabajo(titulo);
        platform::beforePrint();
        int pagina = 1;
        Basico::Imprime_Cabecera_Pagina(titulo);
        Basico::Imprime_Grid(pagina, *Grid, titulo);
        platform::printer().endDoc();
    });
    connect(cmdExporta, &QPushButton::clicked, this, [this] { Listados::Exporta(*Grid); });
    connect(command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmDeudores::~frmDeudores() = default;

// Reloads each combo from the values of its customer column, whose name is passed as text.
void frmDeudores::Llena_Listas()
{
    const std::pair<QComboBox*, QString> listas[] = {{cmbNombre, QStringLiteral("Nombre")},
                                                     {cmbPoblacion, QStringLiteral("Población")},
                                                     {cmbProvincia, QStringLiteral("Provincia")}};
    for (const auto& [combo, columna] : listas) {
        combo->clear();
        combo->addItems(Clientes::Valores_Clientes(columna));
        // Adding items to an empty combo selects the first one, so the text is blanked; otherwise
        // the next search would filter by the first value of each list.
        combo->setEditText(QString());
    }
}

void frmDeudores::Localiza_Deudores()
{
    // The filter is filled by position: name, code, town, province.
    const auto deudores = Clientes::Localiza_Deudores(
        {cmbNombre->currentText(), txtCodigo->text(), cmbPoblacion->currentText(), cmbProvincia->currentText()});
    // Painting is held back while the rows are replaced and must be turned on again at the end.
    Grid->setRedraw(false);
    Grid->setCols(4);
    // Keeps only the heading row, so results of an earlier search do not remain above the new
    // ones.
    Grid->setRows(1);
    Grid->setTextMatrix(0, 1, QStringLiteral("Codigo"));
    Grid->setTextMatrix(0, 2, QStringLiteral("Nombre"));
    // Column 1 holds the code and column 2 the name; the two row actions fetch them by these
    // numbers.
    for (const auto& d : deudores)
        Grid->addRow({QString(), d.codigo, d.nombre, Clientes::Texto_Deudor(d.saldo)});
    Formatea_Rejilla();
    Grid->setRedraw(true);
}

void frmDeudores::Formatea_Rejilla()
{
    Grid->setColWidth(0, 300);
    // The code column is hidden by its zero width, yet its text stays readable for Ver_Detalles.
    Grid->setColWidth(1, 0);
    // The name column takes the remaining width: a grid of 500 pixels gives 500 * 15 - 2100 =
    // 5400, and one under 240 stays at 1500.
    Grid->setColWidth(2, std::max(1500, Grid->width() * 15 - 2100));
    Grid->setColWidth(3, 1500);
    Grid->setTextMatrix(0, 3, QStringLiteral("Saldo"));
    Grid->setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Makes the heading the current row. Both row actions treat row 0 as no customer selected, so
    // a fresh search starts without a selection.
    Grid->setRow(0);
    Grid->setCol(1);
}

// Opens the payments window even when no customer row is current; the name is then simply not
// filled in.
void frmDeudores::Recupera_Pago()
{
    const int fila = Grid->row();
    const QString nombre = fila > 0 && fila < Grid->rows() ? Grid->textMatrix(fila, 2) : QString();
    // An id of -1 asks for a new entry in the current year. The name has to be set after this
    // call, because Entrar reloads the customer list and the fields.
    frmEntregas* entregas = frmEntregas::Entrar(-1, platform::Clock::today().year());
    if (!nombre.isEmpty())
        entregas->cmbClientes->setEditText(nombre);
}

void frmDeudores::Ver_Detalles()
{
    const int fila = Grid->row();
    // Valid customer rows run from 1 to rows() - 1. The code goes along with the name so that
    // customers sharing a name are told apart, and the null area makes Entrar fall back to the
    // main one.
    if (fila > 0 && fila < Grid->rows()) {
        frmDetSaldo::Entrar(Grid->textMatrix(fila, 2), nullptr, Grid->textMatrix(fila, 1));
        return;
    }
    platform::msgBox(QStringLiteral("Seleccione el cliente sobre el que realizar la entrega a cuenta."), platform::MsgButtons::Ok,
                     platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}
