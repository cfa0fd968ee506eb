/*
 * Searches articles by concept, code, brand, family and supplier, and lets the user open, deliver,
 * delete, print or export what is found. Entrar keeps a single window and stores the order, the
 * mission and the destination in it. Localizar turns the filters into a query and rebuilds the
 * grid, whose hidden column 1 holds the article number and whose row data holds the rowid. Entrega
 * reads the current row back and, depending on iMision, opens the article's card or hands the
 * article to Destino and closes. The same window serves the main file and the catalogue, told
 * apart by Es_Catalogo.
 */
#include "masters/windows/frmLocArts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "dialogs/windows/exporta_listado.h"
#include "dialogs/windows/frmSelImp.h"
#include "foundation/globales.h"
#include "foundation/listado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/completador.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Entrega.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Listas.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmArts.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {

// Turns null by itself when the closed window is deleted, which is how Entrar knows that it has to
// create a new one.
QPointer<frmLocArts> g_frmLocArts;
const QString kTituloLocArts = QStringLiteral("Localización de Artículos");

// The result grid's cells: those without a colour of their own on the grid's background, the
// fixed ones in the button text colour, the header row in Tahoma.
class PintorRejillaLocArts : public QStyledItemDelegate {
public:
    explicit PintorRejillaLocArts(platform::Grid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }
    // The viewport behind the rows is painted in the palette's dark grey, which would show through
    // a cell with no colour of its own. Such cells are filled first with the grid's background,
    // and the normal painting goes on top.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        if (!indice.data(Qt::BackgroundRole).isValid())
            pintor->fillRect(opcion.rect, m_grid->backColor());
        QStyledItemDelegate::paint(pintor, opcion, indice);
    }

protected:
    // The base class fills font and palette from the cell's own data, so the changes come after
    // it. Only the font family is replaced: the bold and the size 8 that Configura_Rejilla gives
    // the header stay.
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        if (indice.row() < m_grid->fixedRows() || indice.column() < m_grid->fixedCols())
            opcion->palette.setColor(QPalette::Text, m_grid->palette().color(QPalette::ButtonText));
        if (indice.row() == 0)
            opcion->font.setFamily(QStringLiteral("Tahoma"));
    }

private:
    platform::Grid* m_grid;
};

// Refills a combo without losing what is typed in it. Adding items to an empty combo selects the
// first one and puts it in the edit box, which would act as a filter nobody chose.
void listaLocArts(QComboBox* lista, const QStringList& nombres)
{
    const QString texto = lista->currentText();
    lista->clear();
    lista->addItems(nombres);
    lista->setEditText(texto);
}

} // namespace

// One set of callbacks shared by the windows of this class. It lives until the program ends, so
// the pointer to Etiquetas that the constructor keeps stays valid.
frmLocArts::Dialogos& frmLocArts::Dialogos_Busqueda()
{
    static Dialogos dialogos;
    return dialogos;
}

frmLocArts* frmLocArts::Instancia()
{
    return g_frmLocArts;
}

frmLocArts* frmLocArts::Entrar(const QString& Orden, int iMision, Arts::Destino_Articulo* destino, QMdiArea* area)
{
    // Noted before the window is created, because afterwards the pointer is no longer null and
    // Muestra could not tell a new window from an open one.
    const bool nueva = !g_frmLocArts;
    if (nueva)
        g_frmLocArts = new frmLocArts;
    g_frmLocArts->Muestra(nueva, Orden, iMision, destino, area);
    return g_frmLocArts;
}

void frmLocArts::Muestra(bool nueva, const QString& orden, int mision, Arts::Destino_Articulo* destino, QMdiArea* area)
{
    // These come before the search and the showing: Localizar puts Orden into its query, and
    // showEvent chooses the buttons by iMision.
    Orden = orden;
    iMision = mision;
    Destino = destino;
    if (nueva) {
        Localizar();
        form_support::showForm(this, area);
    }
    form_support::bringToFront(this);
}

// Opens the list for looking only. Mission 0 already hides Command4 on the first showing, and here
// the delete and consult buttons go too. A double click still works: with Command3 not visible it
// calls Entrega_Articulo, which takes the hidden Command4 as a consultation and opens the card
// that way.
frmLocArts* frmLocArts::Entrar_Lista(const QString& Orden, QMdiArea* area)
{
    frmLocArts* f = Entrar(Orden, 0, nullptr, area);
    f->Command2->hide();
    f->Command3->hide();
    return f;
}

frmLocArts::frmLocArts(QWidget* parent)
    : frmLocArts(Arts::Catalogo::Arts, QStringLiteral("frmLocArts"), Dialogos_Busqueda().Etiquetas, parent)
{
}

// Takes the catalogue, the object name and the labels callback, so that a window on another
// catalogue can share this code. The callback is kept by address and read again on each click of
// Command7: it must outlive the window.
frmLocArts::frmLocArts(Arts::Catalogo cat, const QString& nombre, const Etiquetas_Busqueda& etiquetas, QWidget* parent)
    : QWidget(parent)
    , m_catalogo(cat)
    , m_etiquetas(&etiquetas)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(nombre);
    setWindowTitle(kTituloLocArts);
    setStyleSheet(QStringLiteral("frmLocArts, QWidget#Picture1, QWidget#Picture2 { background: rgb(192, 192, 255); } "
                                 "QWidget#Picture1 QLabel, QCheckBox { font: bold 9.75pt \"Tahoma\"; } "
                                 "QComboBox { font: 9.75pt \"Verdana\"; color: rgb(0, 0, 192); } "
                                 "QTableView#Grid { gridline-color: rgb(192, 192, 192); }"));
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    Construye();
    Basico::Centra_Formulario(this);
}

frmLocArts::~frmLocArts() = default;

void frmLocArts::Construye()
{
    auto* todo = new QVBoxLayout(this);
    auto* filtrosPanel = new QWidget(this);
    filtrosPanel->setObjectName(QStringLiteral("Picture1"));
    auto* rf = new QGridLayout(filtrosPanel);
    // Makes one filter, a label with its editable combo to the right; `ancho` is the number of
    // grid columns the combo spans. The label's buddy sends its Alt key to the combo.
    auto filtro = [&](const char* nombre, const char* etiqueta, const char* nombreEtiqueta, int fila, int col, int ancho) {
        auto* c = new QComboBox(filtrosPanel);
        c->setObjectName(QLatin1String(nombre));
        c->setEditable(true);
        // Typed text is a search text, not a new entry, so Enter must not add it to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        auto* l = new QLabel(QString::fromUtf8(etiqueta), filtrosPanel);
        l->setObjectName(QLatin1String(nombreEtiqueta));
        l->setBuddy(c);
        rf->addWidget(l, fila, col);
        rf->addWidget(c, fila, col + 1, 1, ancho);
        Basico::resaltaAlEnfocar(c, false);
        return c;
    };
    cmbConcepto = filtro("cmbConcepto", "Co&ncepto:", "Label1", 0, 0, 3);
    // Measured in fifteenths of a pixel, the scale that Configura_Rejilla uses too: 9375 / 15
    // gives 625 pixels.
    cmbConcepto->setMinimumWidth(9375 / 15);
    cmbCodigo = filtro("cmbCodigo", "&Cód./Ref.:", "Label3", 1, 0, 1);
    cmbMarca = filtro("cmbMarca", "&Marca:", "Label4", 1, 2, 1);
    cmbFamilia = filtro("cmbFamilia", "&Familia:", "Label5", 2, 0, 1);
    cmbProveedor = filtro("cmbProveedor", "Pro&veedor:", "Label6", 2, 2, 1);
    Check1 = new QCheckBox(QStringLiteral("&Mostrar referencia proveedor"), filtrosPanel);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("M&ostrar la base en los precios"), filtrosPanel);
    Check2->setObjectName(QStringLiteral("Check2"));
    rf->addWidget(Check1, 3, 3);
    rf->addWidget(Check2, 4, 3);
    Command1 = Basico::botonImagen(filtrosPanel, QStringLiteral("Command1"), QStringLiteral("Localizar"),
                                   QStyle::SP_FileDialogContentsView);
    rf->addWidget(Command1, 5, 1, 1, 2, Qt::AlignHCenter);
    todo->addWidget(filtrosPanel);

    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    QFont letraRejilla(QStringLiteral("Verdana"));
    letraRejilla.setPointSizeF(9.75);
    Grid->setFont(letraRejilla);
    Grid->setBackColorSel(QColor(255, 255, 128));
    Grid->setForeColorSel(QColor(0, 0, 255));
    // Blue text; behind the rows grey, while the cells keep the grid's background.
    QPalette paleta = Grid->palette();
    paleta.setColor(QPalette::Text, QColor(0, 0, 255));
    paleta.setColor(QPalette::Dark, QColor(128, 128, 128));
    Grid->setPalette(paleta);
    Grid->viewport()->setBackgroundRole(QPalette::Dark);
    Grid->setItemDelegate(new PintorRejillaLocArts(Grid));
    Grid->setCols(7);
    Grid->setRows(1);
    todo->addWidget(Grid, 1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    // A QLabel has no clicked signal; eventFilter catches the mouse release when the label serves
    // as a link.
    Label2->installEventFilter(this);
    todo->addWidget(Label2);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("Picture2"));
    auto* rb = new QHBoxLayout(barra);
    rb->addStretch();
    Command2 = Basico::botonImagen(barra, QStringLiteral("Command2"), QStringLiteral("Borrar"), QStyle::SP_TrashIcon);
    Command7 = Basico::botonImagen(barra, QStringLiteral("Command7"), QStringLiteral("Etiquetas"),
                                   QStyle::SP_FileDialogListView);
    // With no callback set there is nothing to print labels with, so the button is not offered.
    Command7->setVisible(bool(*m_etiquetas));
    Command8 = Basico::botonImagen(barra, QStringLiteral("Command8"), QStringLiteral("Exportar"),
                                   QStyle::SP_DialogSaveButton);
    Command6 = Basico::botonImagen(barra, QStringLiteral("Command6"), QStringLiteral("Imprimir"),
                                   QStyle::SP_FileDialogDetailedView);
    Command3 = Basico::botonImagen(barra, QStringLiteral("Command3"), QStringLiteral("Consultar"),
                                   QStyle::SP_FileDialogInfoView);
    Command4 = form_support::acceptButton(barra, QStringLiteral("Command4"));
    Command5 = form_support::exitButton(barra, QStringLiteral("Command5"));
    for (QPushButton* b : {Command2, Command7, Command8, Command6, Command3, Command4, Command5})
        rb->addWidget(b);
    todo->addWidget(barra);

    // Codes and concepts are completed from their indexes as typed, never listed whole.
    Basico::Completa_Conceptos_Articulos(cmbConcepto);
    Basico::Completa_Codigos_Articulos(cmbCodigo);
    listaLocArts(cmbMarca, Arts::ActualizaMarcas());
    listaLocArts(cmbFamilia, Arts::ActualizaFamilias());
    listaLocArts(cmbProveedor, Arts::ActualizaProveedores());
    // The filters start blank, so the search that Muestra runs on a new window is not narrowed by
    // any of them.
    for (QComboBox* c : {cmbConcepto, cmbCodigo, cmbMarca, cmbFamilia, cmbProveedor})
        c->setEditText(QString());

    connect(Command1, &QPushButton::clicked, this, &frmLocArts::Busca_Articulos);
    connect(Command2, &QPushButton::clicked, this, &frmLocArts::Borra_Articulo);
    connect(Command3, &QPushButton::clicked, this, &frmLocArts::Entrega_Articulo);
    connect(Command4, &QPushButton::clicked, this, &frmLocArts::Entrega_Articulo);
    connect(Command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Command6, &QPushButton::clicked, this, &frmLocArts::Imprime);
    connect(Command8, &QPushButton::clicked, this, &frmLocArts::Exporta_Lista);
    connect(Command7, &QPushButton::clicked, this, [this] {
        if (*m_etiquetas)
            (*m_etiquetas)(*Grid, 6);
    });
    // Both boxes are part of the query, and Check1 also changes the title of column 2, so a change
    // searches again at once.
    connect(Check1, &QCheckBox::toggled, this, &frmLocArts::Localizar);
    connect(Check2, &QCheckBox::toggled, this, &frmLocArts::Localizar);
    // While the consult button is visible a double click consults; otherwise it does the same as
    // accepting.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (Command3->isVisible())
            Entrega_Articulo_Consulta();
        else
            Entrega_Articulo();
    });
    for (const auto& tecla : {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_A)}) {
        auto* atajo = new QShortcut(tecla, this);
        // The shortcuts answer only while the focus is inside this window, so another window in
        // the same area can use the same keys.
        atajo->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atajo, &QShortcut::activated, this, &frmLocArts::Entrega_Articulo);
    }
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Return, [this] { Busca_Articulos(); });
    m_teclas->onRelease(Qt::Key_Enter, [this] { Busca_Articulos(); });
    m_teclas->onRelease(Qt::Key_F6, [this] { Entrega_Articulo(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    // Seen before the window's keys: Enter moves along the filters (its release then searches).
    for (QComboBox* c : {cmbConcepto, cmbCodigo, cmbMarca, cmbFamilia, cmbProveedor})
        c->installEventFilter(this);
    // Gives the empty grid its titles. The widths are worked out again in showEvent, once the
    // window has its real size.
    Configura_Rejilla();
}

void frmLocArts::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again, for example after the window is hidden and shown; without this guard
    // a size set by the user would be lost.
    if (!bPrimeraVez)
        return;
    bPrimeraVez = false;
    // First showing: four fifths of the main window's width, its whole height.
    if (QWidget* area = Basico::areaPrincipal()) {
        // Inside the MDI area the subwindow is the frame that holds this widget, so the size has
        // to be given to it.
        QWidget* marco = this;
        if (QMdiSubWindow* sub = Basico::Subventana(this))
            marco = sub;
        marco->resize(area->width() * 4 / 5, area->height());
        Basico::Centra_Formulario(this);
        Configura_Rejilla();
    }
    // Just one of the two buttons is left: Command3 for mission 0, Command4 for the others.
    // Entrega_Articulo and the double click read this visibility to choose their mode, so hiding
    // or showing them elsewhere changes what they do.
    if (iMision != 0)
        Command3->hide();
    else
        Command4->hide();
    cmbConcepto->setFocus();
}

// Sets widths and titles, with the concept column taking the space that is left. Widths are in
// fifteenths of a pixel: a grid 800 pixels wide gives 12000, and 12000 - 6650 leaves 5350 for the
// concept; at 500 pixels 850 would be left, so the minimum of 1500 applies. The other columns add
// up to 6350, so 300 stay free. Column 1 has width 0: it hides the article number, which Entrega
// and Borra_Articulo still read.
void frmLocArts::Configura_Rejilla()
{
    const int ancho = Grid->width() * 15;
    const int anchos[] = {300, 0, 1500, std::max(1500, ancho - 6650), 2500, 1000, 1050};
    const QString titulos[] = {QString(), QString(),
                               Check1->isChecked() ? QStringLiteral("Referencia") : QStringLiteral("Código"),
                               QStringLiteral("Concepto"), QStringLiteral("Proveedor"),
                               Es_Catalogo() && m_buscado ? QStringLiteral("PVP") : QStringLiteral("Precio"),
                               QStringLiteral("Existencias")};
    // Cell fonts are set on the current cell, so the loop moves the grid's position along the
    // header. The position and the selection are kept here and put back at the end, or a call from
    // showEvent would lose the user's row.
    const int fila = Grid->row(), col = Grid->col(), filaSel = Grid->rowSel(), colSel = Grid->colSel();
    for (int c = 0; c < 7; ++c) {
        Grid->setColWidth(c, anchos[c]);
        Grid->setTextMatrix(0, c, titulos[c]);
        Grid->setRow(0);
        Grid->setCol(c);
        Grid->setCellFontBold(true);
        Grid->setCellFontSize(8);
    }
    Grid->setRow(fila);
    Grid->setCol(col);
    Grid->setRowSel(filaSel);
    Grid->setColSel(colSel);
}

// The values go by position, so their order must match the fields of LocArts::Filtros.
LocArts::Filtros frmLocArts::filtros() const
{
    return {cmbConcepto->currentText(), cmbCodigo->currentText(), cmbMarca->currentText(), cmbFamilia->currentText(),
            cmbProveedor->currentText()};
}

// Runs the search and rebuilds the whole grid: header, rows, colours, widths and selection. With
// no result only the header row remains, which callers recognise by rows() == 1.
void frmLocArts::Localizar()
{
    // The main file hides the stock from a restricted seller.
    const bool oculta = !Es_Catalogo() && Vendedores::Vendedor_Restringido(Basico::Perfil_Actual);
    // Redrawing stays off while the rows are added and coloured one cell at a time, and must be
    // switched on again before leaving.
    Grid->setRedraw(false);
    Grid->clear();
    Grid->setCols(7);
    Grid->setFixedCols(1);
    Grid->setRows(1);
    Grid->setFixedRows(1);
    // Read forward-only straight into the grid's rows, each keyed by its rowid.
    LocArts::Recorre(LocArts::Consulta_Busqueda(filtros(), Check1->isChecked(), Check2->isChecked(), Orden, m_catalogo),
                     [&](QStringList& fila) {
                         // The order of these steps matters. The last field is the rowid and comes
                         // off first, so it is not shown as a column. The stock is then field 5,
                         // and the empty text put in front for the fixed column moves it to grid
                         // column 6, "Existencias"; after that step index 5 would be the price.
                         const qint64 clave = fila.takeLast().toLongLong();
                         if (oculta && fila.size() > 5)
                             fila[5] = QStringLiteral("?");
                         fila.prepend(QString());
                         Grid->addRow(fila, clave);
                     });
    // Set before Configura_Rejilla, so that the first search in the catalogue already titles the
    // price column "PVP".
    m_buscado = true;
    // Alternate row colours over the first rows.
    for (int i = 1; i < Grid->rows() && i <= 201; ++i) {
        const QColor color = iColor == 1 ? QColor(255, 255, 255) : QColor(224, 224, 224);
        Grid->setRow(i);
        for (int j = 1; j < 7; ++j) {
            Grid->setCol(j);
            Grid->setCellBackColor(color);
        }
        iColor = -iColor;
    }
    Configura_Rejilla();
    Grid->setRedraw(true);
    if (Grid->rows() > 1) {
        // From column 6 back to column 1, so that the whole first row is selected. The colouring
        // above left the position on the last row it painted.
        Grid->setRow(1);
        Grid->setCol(6);
        Grid->setColSel(1);
    }
    // The link to the stock in the other shops, set up once.
    if (!Es_Catalogo() && Label2->isHidden() && Dialogos_Busqueda().Numero_Tiendas && Dialogos_Busqueda().Numero_Tiendas() >= 1) {
        QFont letra = Label2->font();
        letra.setUnderline(true);
        Label2->setFont(letra);
        Label2->setText(QStringLiteral("Ver existencias en otras tiendas"));
        Label2->setFrameShape(QFrame::Box);
        Label2->setAlignment(Qt::AlignCenter);
        Label2->setStyleSheet(QStringLiteral("background: white; color: rgb(0, 0, 255);"));
        Label2->setCursor(Qt::PointingHandCursor);
        Label2->show();
        m_enlaceTiendas = true;
    }
}

// Turns Label2 into a red warning and searches for the repeated concept. What the link to the
// other shops sets (font, frame, alignment, style, cursor) is undone here, and clearing
// m_enlaceTiendas stops a click from opening the stock. The label must be shown before Localizar
// runs, or Localizar would find it hidden and could write the link over the warning.
void frmLocArts::Avisa_Concepto_Repetido(const QString& concepto)
{
    cmbConcepto->setEditText(concepto);
    m_enlaceTiendas = false;
    Label2->setFont(font());
    Label2->setFrameShape(QFrame::NoFrame);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label2->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label2->unsetCursor();
    Label2->setText(QStringLiteral("Existe más de un artículo con dicho concepto. Seleccione el adecuado."));
    Label2->show();
    Localizar();
}

bool frmLocArts::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            const std::pair<QComboBox*, QComboBox*> cadena[] = {
                {cmbConcepto, cmbCodigo}, {cmbCodigo, cmbMarca}, {cmbMarca, cmbFamilia}, {cmbFamilia, cmbProveedor}};
            // The comparison is with the box that received the key, not with the one that has the
            // focus now, so one press moves a single step even though the loop goes on.
            for (const auto& [caja, siguiente] : cadena)
                if (o == caja)
                    siguiente->setFocus();
            // The last filter has no next one: Enter searches right here, on the press, and goes
            // back to the code box.
            if (o == cmbProveedor) {
                Busca_Con_Fila_Vacia();
                cmbCodigo->setFocus();
            }
        }
        // The key is not consumed, so the combo and the window's own keys still see it.
        return false;
    }
    // The same label also shows the repeated-concept warning; m_enlaceTiendas tells whether it is
    // a link at this moment.
    if (o == Label2 && e->type() == QEvent::MouseButtonRelease && m_enlaceTiendas && Label2->isVisible()
        && !Es_Catalogo() && Dialogos_Busqueda().Existencias) {
        Dialogos_Busqueda().Existencias(*Grid);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// The override cursor works as a stack, so the set and the restore must stay paired; a return
// placed between them would leave the wait cursor on.
void frmLocArts::Busca_Con_Fila_Vacia()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Localizar();
    // Nothing found: one empty row to stand on.
    if (Grid->rows() == 1) {
        // The added row has no article number in column 1, so Fila_Valida refuses it and it cannot
        // be delivered.
        Grid->setRows(2);
        Grid->setRow(1);
        Grid->setCol(6);
        Grid->setColSel(1);
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmLocArts::Busca_Articulos()
{
    Busca_Con_Fila_Vacia();
    cmbConcepto->setFocus();
}

// Row 0 is the header, and an empty column 1 marks the blank row of a search without results;
// either one brings the notice and false.
bool frmLocArts::Fila_Valida()
{
    if (Grid->row() > 0 && !Grid->textMatrix(Grid->row(), 1).isEmpty())
        return true;
    platform::aviso(QStringLiteral("Ha de seleccionar algún artículo."));
    return false;
}

// Reads the article from the current row and sends it where iMision says. Mission 0 opens the card
// and leaves this window open. Mission 1 passes the article to Destino together with the consult
// flag. With another mission, such as 2, a consultation stops here and a normal choice is
// delivered. With no Destino nothing is sent and the window stays open.
void frmLocArts::Entrega(bool consulta)
{
    if (!Fila_Valida())
        return;
    const int fila = Grid->row();
    // The values are copied out of the grid, so they do not depend on its current row afterwards.
    Arts::Articulo_Elegido a;
    a.cint = Grid->textMatrix(fila, 1).toInt();
    a.codigo = Grid->textMatrix(fila, 2);
    a.concepto = Grid->textMatrix(fila, 3);
    if (iMision == 0) {
        Abre_Ficha(a, consulta);
        return;
    }
    if (consulta && iMision != 1)
        return;
    if (!Destino)
        return;
    Destino->Recibe_Articulo(a, consulta);
    // The frame goes with the window: closed alone, it would stay in the area, empty.
    form_support::closeForm(this);
}

void frmLocArts::Abre_Ficha(const Arts::Articulo_Elegido& a, bool consulta)
{
    frmArts::Entrar_Articulo(a.cint, consulta, Basico::areaPrincipal());
}

void frmLocArts::Entrega_Articulo()
{
    // Command4 is hidden when the mission is 0, so there this opens the card to consult.
    // isHidden() tells whether the button itself was hidden, even if its window is not on screen;
    // !isVisible() would mix the two.
    Entrega(Command4->isHidden());
}

void frmLocArts::Entrega_Articulo_Consulta()
{
    Entrega(true);
}

// Checks the row first, then the seller's right, and asks for confirmation last, so nobody
// confirms a deletion that would be refused. The header and the blank row are turned away by the
// row number and the empty concept.
void frmLocArts::Borra_Articulo()
{
    const int fila = Grid->row();
    const QString concepto = Grid->textMatrix(fila, 3);
    if (fila <= 0 || concepto.isEmpty()) {
        platform::aviso(QStringLiteral("Ha de seleccionar el artículo a eliminar."));
        return;
    }
    if (!Vendedores::Comprueba_Derecho(Vendedores::GestionArticulos))
        return;
    if (!platform::pregunta(QStringLiteral("¿ Está seguro de eliminar %1 ?").arg(concepto)))
        return;
    // The catalogue loses that one row only; the main file the article with all it owns.
    const bool borrado = Es_Catalogo() ? LocArts::Borra_Catalogo(Grid->rowData(fila))
                                       : Arts::Borrar(Grid->textMatrix(fila, 1).toInt());
    if (!borrado)
        platform::aviso(QStringLiteral("No se ha podido borrar el artículo."));
    // Searches again even after a failure, so the grid shows what is really stored.
    Localizar();
}

void frmLocArts::Imprime()
{
    // The list prints in twips, as every list print sets first.
    platform::printer().setScaleMode(platform::PrintScale::Twips);
    // Both lists are global and go in parallel, title i with value i, so they are emptied together
    // and filled together. Without the clearing, the filters of an earlier list would be printed
    // too. With just a concept and a brand typed, each holds two entries and the count passed
    // below is 2.
    Basico::Titulos_Parametros_Listado.clear();
    Basico::Valores_Parametros_Listado.clear();
    const std::pair<QComboBox*, const char*> cajas[] = {{cmbConcepto, "Concepto: "},
                                                        {cmbCodigo, "Código: "},
                                                        {cmbMarca, "Marca: "},
                                                        {cmbFamilia, "Familia: "},
                                                        {cmbProveedor, "Proveedor: "}};
    for (const auto& [caja, titulo] : cajas)
        if (!caja->currentText().isEmpty()) {
            Basico::Titulos_Parametros_Listado << QString::fromUtf8(titulo);
            Basico::Valores_Parametros_Listado << caja->currentText();
        }
    frmSelImpArts::Entrar(*Grid, kTituloLocArts, int(Basico::Titulos_Parametros_Listado.size()),
                          Es_Catalogo() ? SelImp::Lista::Catalogo : SelImp::Lista::Articulos);
    // Row 1 must exist before it is selected; an empty result has only the header.
    if (Grid->rows() == 1)
        Grid->setRows(2);
    Grid->setRow(1);
    Grid->setCol(6);
    Grid->setColSel(1);
    cmbConcepto->setFocus();
}

// For the main file the export does not copy the grid: it runs its own query with the same filters
// and order, and so brings its own columns.
void frmLocArts::Exporta_Lista()
{
    // The catalogue exports the list as shown.
    if (Es_Catalogo()) {
        Listados::Exporta(*Grid);
        return;
    }
    // Localizar masks the stock with "?" for a restricted seller, but this query does not pass
    // through that masking, so the export is refused outright.
    if (Vendedores::Vendedor_Restringido(Basico::Perfil_Actual)) {
        platform::msgBox(QStringLiteral("No tiene permisos para realizar esta opción."));
        return;
    }
    const LocArts::Resultado r = LocArts::Ejecuta(LocArts::Consulta_Exportacion(filtros(), Orden));
    platform::Grid GridExp;
    GridExp.setObjectName(QStringLiteral("GridExp"));
    // One column more for the empty fixed column and one row more for the titles: 8 fields and 20
    // articles make a grid of 9 by 21. That is why the texts start at column 1 and article i goes
    // to row i + 1.
    GridExp.setCols(int(r.campos.size()) + 1);
    GridExp.setRows(int(r.filas.size()) + 1);
    GridExp.setFixedRows(1);
    GridExp.setFixedCols(1);
    GridExp.setRowTexts(0, r.campos, 1);
    for (int i = 0; i < int(r.filas.size()); ++i)
        GridExp.setRowTexts(i + 1, r.filas[size_t(i)], 1);
    // GridExp is local and is destroyed on return, so the export must not keep a reference to it.
    Listados::Exporta(GridExp);
}
