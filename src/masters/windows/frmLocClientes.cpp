/*
 * Shows a customer search in a single window with filter boxes, a grid of matches and a row of
 * buttons. Both ways of opening it close the previous search, build a new one, set its mode and
 * receiver, show it and run Localizar, which turns the boxes into a Clientes::Filtro and refills
 * the grid. Elige then takes the current row and, depending on iMision, opens the customer's card
 * or passes code and name to Elegido and closes. Refresca lets other windows repeat the search
 * after the customer data has changed.
 */
#include "masters/windows/frmLocClientes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "dialogs/windows/exporta_listado.h"
#include "dialogs/windows/frmSelImp.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Clientes_datos.h"
#include "masters/windows/frmClientes.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {

// The window deletes itself on closing, and this pointer then turns null by itself, so the tests
// on it never meet a dead window.
QPointer<frmLocClientes> g_locClientes;

// Grid columns after the fixed one: heading and width in twips.
struct Columna_LocClientes {
    const char* titulo;
    int ancho;
};
// The order is fixed by its users: entry c becomes grid column c + 1, and Elige reads the code
// from column 1 and the name from column 2. Busca_Clientes has to deliver its values in this same
// order. A width of 3600 twips is 2.5 inches.
const Columna_LocClientes kColumnasLocClientes[] = {
    {"Código", 900}, {"Nombre", 3600}, {"NIF / CIF", 1400}, {"Tfno. 1", 1300}, {"Móvil", 1300}, {"Población", 1800}};

} // namespace

frmLocClientes* frmLocClientes::Abre(int iMision, const QString& Orden, Destino destino, QMdiArea* area)
{
    if (g_locClientes)
        form_support::closeForm(g_locClientes);
    g_locClientes = new frmLocClientes;
    g_locClientes->iMision = iMision;
    g_locClientes->Orden = Orden;
    g_locClientes->Elegido = std::move(destino);
    // One of the two choosing buttons is visible, decided by the mode alone: a filled destino with
    // iMision 0 still gives "Consultar", and Elige then ignores the receiver.
    g_locClientes->Command4->setVisible(iMision != 0);
    g_locClientes->cmdConsultar->setVisible(iMision == 0);
    form_support::showForm(g_locClientes, area ? area : Basico::areaPrincipal());
    // The boxes of a new window are empty at this point, so the first list is shaped by Orden
    // only.
    g_locClientes->Localizar();
    g_locClientes->cmbNombre->setFocus();
    return g_locClientes;
}

frmLocClientes* frmLocClientes::Abre_Lista(const QString& Orden, QMdiArea* area)
{
    frmLocClientes* f = Abre(0, Orden, {}, area);
    // Has to follow Abre, which has just made this button visible for mode 0.
    f->cmdConsultar->hide();
    return f;
}

frmLocClientes* frmLocClientes::Abre_Sobre(QWidget* ventana, int iMision, Destino destino)
{
    if (g_locClientes)
        form_support::closeForm(g_locClientes);
    // A window of the modal one is not blocked by it.
    g_locClientes = new frmLocClientes(ventana);
    // With a parent, the widget would otherwise be drawn inside ventana. The flag makes it a
    // separate window that ventana still owns and destroys with itself. It is set before showing
    // because Qt hides a widget whose window flags change.
    g_locClientes->setWindowFlag(Qt::Window);
    // Orden is not set on this path, so the list keeps the default order, "Nombre".
    g_locClientes->iMision = iMision;
    g_locClientes->Elegido = std::move(destino);
    g_locClientes->Command4->setVisible(true);
    g_locClientes->cmdConsultar->setVisible(false);
    form_support::showForm(g_locClientes, nullptr);
    g_locClientes->Localizar();
    g_locClientes->cmbNombre->setFocus();
    return g_locClientes;
}

frmLocClientes* frmLocClientes::Abierta()
{
    return g_locClientes;
}

std::function<void(platform::Grid&)>& frmLocClientes::Etiquetas()
{
    // Returned by reference so that the labels area can assign its function. The constructor looks
    // at it once for the button's visibility, so a function installed later shows the button only
    // in searches built from then on.
    static std::function<void(platform::Grid&)> etiquetas;
    return etiquetas;
}

void frmLocClientes::Refresca()
{
    if (g_locClientes)
        g_locClientes->Localizar();
}

frmLocClientes::frmLocClientes(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocClientes"));
    setWindowTitle(QStringLiteral("Localización de clientes"));
    auto* rejilla = new QGridLayout(this);
    cmbNombre = new QComboBox(this);
    cmbNombre->setObjectName(QStringLiteral("cmbNombre"));
    cmbNombre->setEditable(true);
    cmbNombre->setInsertPolicy(QComboBox::NoInsert);
    cmbNombre->addItems(Clientes::Nombres_Clientes());
    // Filling an empty combo box selects its first entry; without this the first search would be
    // filtered by that customer's name.
    cmbNombre->setEditText(QString());
    auto* lNombre = new QLabel(QStringLiteral("&Nombre:"), this);
    lNombre->setBuddy(cmbNombre);
    rejilla->addWidget(lNombre, 0, 0);
    rejilla->addWidget(cmbNombre, 0, 1);
    txtCodigo = caja("txtCodigo", QStringLiteral("&Código:"), 0, 2);
    txtNif = caja("txtNif", QStringLiteral("N&IF / CIF:"), 1, 0);
    txtTelefono = caja("txtTelefono", QStringLiteral("&Teléfono:"), 1, 2);
    txtPoblacion = caja("txtPoblacion", QStringLiteral("&Población:"), 2, 0);

    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setCols(1 + int(std::size(kColumnasLocClientes)));
    Grid->setRows(1);
    Grid->setColWidth(0, 300);
    for (int c = 0; c < int(std::size(kColumnasLocClientes)); ++c) {
        Grid->setTextMatrix(0, c + 1, QString::fromUtf8(kColumnasLocClientes[c].titulo));
        Grid->setColWidth(c + 1, kColumnasLocClientes[c].ancho);
    }
    Label2 = new QLabel(QStringLiteral("Existe más de un cliente con dicho nombre. Seleccione el adecuado."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    rejilla->addWidget(Label2, 2, 2, 1, 2);
    rejilla->addWidget(Grid, 3, 0, 1, 4);
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Elige(); });

    auto* botones = new QHBoxLayout;
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"),
                                         int(QStyle::SP_FileDialogContentsView));
    cmdConsultar = Basico::botonImagen(this, QStringLiteral("cmdConsultar"), QStringLiteral("Consultar"),
                                       int(QStyle::SP_FileDialogDetailedView));
    Command4 = form_support::acceptButton(this, QStringLiteral("Command4"));
    auto* command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"),
                                         int(QStyle::SP_FileIcon));
    auto* cmdExporta = Basico::botonImagen(this, QStringLiteral("cmdExporta"), QStringLiteral("Exportar"),
                                           int(QStyle::SP_DialogSaveButton));
    auto* cmdEtiquetas = Basico::botonImagen(this, QStringLiteral("cmdEtiquetas"), QStringLiteral("Etiquetas"),
                                             QStyle::SP_FileDialogListView);
    cmdEtiquetas->setVisible(bool(Etiquetas()));
    connect(cmdEtiquetas, &QPushButton::clicked, this, [this] {
        // Tested again at the click, because the shared function may have been emptied since the
        // window was built, and calling an empty std::function throws.
        if (Etiquetas())
            Etiquetas()(*Grid);
    });
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QPushButton* b : {command1, cmdConsultar, Command4, command6, cmdExporta, cmdEtiquetas, command7})
        botones->addWidget(b);
    rejilla->addLayout(botones, 4, 0, 1, 4);
    // Hidden until Abre or Abre_Sobre decides by the mode.
    Command4->hide();
    connect(command1, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(cmdConsultar, &QPushButton::clicked, this, [this] { Elige(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Elige(); });
    connect(command6, &QPushButton::clicked, this, [this] { frmSelImpClis::Entrar(*Grid, QStringLiteral("Listado de clientes"), 0); });
    connect(cmdExporta, &QPushButton::clicked, this, [this] { Listados::Exporta(*Grid); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });

    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onRelease(Qt::Key_F6, [this] { Elige(); });
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
    // bound to the search.
    m_teclas->onPress(Qt::Key_Return, [this] { Localizar(); });
    m_teclas->onPress(Qt::Key_Enter, [this] { Localizar(); });
    Basico::resaltaCampos(this);
}

frmLocClientes::~frmLocClientes() = default;

// Adds a label at column col and its box at col + 1, so a call with col 2 fills columns 2 and 3.
// The grid layout must already be installed on the window, as the cast relies on it.
QLineEdit* frmLocClientes::caja(const char* nombre, const QString& etiqueta, int fila, int col)
{
    auto* rejilla = static_cast<QGridLayout*>(layout());
    auto* l = new QLabel(etiqueta, this);
    auto* c = new QLineEdit(this);
    c->setObjectName(QLatin1String(nombre));
    l->setBuddy(c);
    rejilla->addWidget(l, fila, col);
    rejilla->addWidget(c, fila, col + 1);
    return c;
}

void frmLocClientes::Localizar()
{
    Clientes::Filtro f;
    f.nombre = cmbNombre->currentText();
    f.codigo = txtCodigo->text();
    f.dni = txtNif->text();
    f.telefono = txtTelefono->text();
    f.poblacion = txtPoblacion->text();
    f.orden = Orden;
    const auto filas = Clientes::Busca_Clientes(f);
    Grid->setRedraw(false);
    // Cutting down to one row drops the previous matches and keeps the headings; the new rows are
    // then appended below.
    Grid->setRows(1);
    for (const QStringList& fila : filas)
        Grid->addRow(QStringList{QString()} + fila);
    Grid->setRedraw(true);
    // Puts the current row on the headings, so no customer counts as chosen until the user picks
    // one; Elige turns row 0 down.
    Grid->setRow(0);
}

void frmLocClientes::Pon_Nombre(const QString& nombre)
{
    cmbNombre->setEditText(nombre);
}

void frmLocClientes::Avisa_Nombre_Repetido(bool visible)
{
    Label2->setVisible(visible);
}

void frmLocClientes::Elige()
{
    const int fila = Grid->row();
    // Row 0 holds the headings. With three matches rows() is 4 and rows 1 to 3 are accepted.
    if (fila < 1 || fila >= Grid->rows())
        return;
    const QString codigo = Grid->textMatrix(fila, 1);
    const QString nombre = Grid->textMatrix(fila, 2);
    if (iMision == 0) {
        // In this mode the search stays open, so further customers can be looked up from the same
        // list.
        frmClientes::Entrar(codigo);
        return;
    }
    // The receiver runs before the close, which disposes of the window that holds it. Without a
    // receiver the search just closes.
    if (Elegido)
        Elegido(codigo, nombre);
    form_support::closeForm(this);
}
