/*
 * Proposes articles to reorder, lets the user change or drop them one by one, and turns the rest
 * into a purchase order. The calculated proposal fills the grid, the quantity dialog writes
 * straight into that same grid, and the order is built from the grid's texts, so the grid is the
 * single working copy in between. The supplier the list was read for is kept beside it, to be
 * checked against the one chosen when the order is made. Row 0 is the heading, so a grid of one
 * row is an empty list.
 */
#include "documents/windows/frmPeds.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "documents/windows/frmUniversal.h"
#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/colors.h"
#include "platform/windows/printer.h"

namespace {

// The window deletes itself on closing and this pointer then turns null by itself, which is how
// Entrar tells a new window from one already open.
QPointer<frmPeds> g_frmPeds;

void pedsAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}

const QString kMsgIlegible = QStringLiteral("No se pudieron leer los artículos de Ventas.mdb.");

using Propuesta = std::optional<std::vector<Peds::Linea_Propuesta>>;

// The proposal, read under the wait cursor.
Propuesta calculaPropuesta(int tipo, const QString& proveedor)
{
    // Qt stacks override cursors, so this call needs its matching restore before the result is
    // returned, or the wait cursor would stay on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Propuesta lista = Peds::Calcula_Propuesta(tipo, proveedor);
    QApplication::restoreOverrideCursor();
    return lista;
}

} // namespace

frmPeds* frmPeds::Abierta()
{
    return g_frmPeds;
}

// Returns the window when it is shown or brought forward, and null when the start-up rules keep it
// from the user. A forced entry skips both the stored setting and the search for articles made
// beforehand.
frmPeds* frmPeds::Entrar(bool boFuerzaEntrada, QMdiArea* area)
{
    if (!boFuerzaEntrada && !Peds::Muestra_Al_Inicio())
        return nullptr;
    const bool nueva = !g_frmPeds;
    // At start the window shows only with articles under their minimum: they are looked for
    // before a new window is made, and one is made only to show them.
    Propuesta alInicio;
    if (nueva && !boFuerzaEntrada) {
        // Type 0 is the first entry of cmbTipo, the articles under their minimum. No value means
        // the articles could not be read, which is told to the user; an empty list is a normal
        // result and ends silently.
        alInicio = calculaPropuesta(0, QStringLiteral("Todos"));
        if (!alInicio) {
            pedsAviso(kMsgIlegible);
            return nullptr;
        }
        if (alInicio->empty())
            return nullptr;
    }
    if (nueva)
        g_frmPeds = new frmPeds;
    frmPeds* w = g_frmPeds;
    w->m_fuerza = boFuerzaEntrada;
    // From here a window already open is reset like a new one: heading, suppliers and type are
    // filled again and the list is replaced, so quantities edited in it before are lost.
    w->Check1->setChecked(Peds::Muestra_Al_Inicio());
    w->Prepara_Grid();
    w->Rellena_Proveedores();
    w->cmbTipo->setCurrentIndex(0);
    if (alInicio)
        w->Muestra_Propuesta(*alInicio, w->cmbProv->currentText());
    else
        w->Calcula_Propuesta();
    // A window already open, its list read again at start and empty, is not brought forward.
    if (!boFuerzaEntrada && w->Grid1->rows() <= 1)
        return nullptr;
    if (nueva)
        form_support::showForm(w, area ? area : Basico::areaPrincipal());
    else
        form_support::bringToFront(w);
    return w;
}

frmPeds::frmPeds(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmPeds"));
    setWindowTitle(QStringLiteral("Generación automática de pedidos"));
    auto* r = new QGridLayout(this);
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The position in this list is the type number given to the calculation and stored on closing,
    // so reordering the entries would change what 0, 1 and 2 mean.
    cmbTipo->addItems({QStringLiteral("Sólo aquellos que están bajo mínimos"), QStringLiteral("Sólo aquellos que están bajo máximos"),
                       QStringLiteral("Todos")});
    auto* Label2 = new QLabel(QStringLiteral("Mostrar los artículos:"), this);
    Label2->setBuddy(cmbTipo);
    cmbProv = new QComboBox(this);
    cmbProv->setObjectName(QStringLiteral("cmbProv"));
    cmbProv->setEditable(true);
    // A supplier may be typed freely, but Enter does not add the typed text to the list.
    cmbProv->setInsertPolicy(QComboBox::NoInsert);
    auto* Label1 = new QLabel(QStringLiteral("&Proveedor:"), this);
    Label1->setBuddy(cmbProv);
    Check1 = new QCheckBox(QStringLiteral("Mostrar esta pantalla si existen artículos bajo mínimos al iniciar el programa"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Grid1 = new platform::Grid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    auto* Label3 = new QLabel(
        QStringLiteral("Pulse sobre las distintas líneas para borrarlas o editar las cantidades a pedir."), this);
    auto* Command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Calcular"), int(QStyle::SP_BrowserReload));
    auto* Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Generar pedido"), int(QStyle::SP_FileIcon));
    auto* Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), int(QStyle::SP_DialogSaveButton));
    auto* Command1 = form_support::exitButton(this, QStringLiteral("Command1"));
    r->addWidget(Label2, 0, 0);
    r->addWidget(cmbTipo, 0, 1);
    r->addWidget(Label1, 0, 2);
    r->addWidget(cmbProv, 0, 3);
    r->addWidget(Check1, 1, 0, 1, 4);
    r->addWidget(Grid1, 2, 0, 1, 4);
    r->addWidget(Label3, 3, 0, 1, 4);
    auto* pie = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command6, Command1})
        pie->addWidget(b);
    r->addLayout(pie, 4, 0, 1, 4);
    Prepara_Grid();

    connect(Command2, &QPushButton::clicked, this, [this] { Calcula_Propuesta(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Genera_Pedido(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Imprime_Propuesta(); });
    // This exit stores the start-up check box before closing. Closing with Esc goes through
    // closeEvent alone, which stores the order type.
    connect(Command1, &QPushButton::clicked, this, [this] {
        Peds::Graba_Muestra_Al_Inicio(Check1->isChecked());
        form_support::closeForm(this);
    });
    // Row 0 is the heading and has nothing to edit. The dialog works on the grid's current row, so
    // that row is checked before it opens.
    connect(Grid1, &QAbstractItemView::clicked, this, [this] {
        if (Grid1->row() >= 1 && Grid1->row() < Grid1->rows())
            frmEditPed::Entrar(*Grid1, this);
    });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onRelease(Qt::Key_Return, [this] { Calcula_Propuesta(); });
    m_teclas->onRelease(Qt::Key_Enter, [this] { Calcula_Propuesta(); });
    Basico::resaltaCampos(this);
}

frmPeds::~frmPeds() = default;

void frmPeds::closeEvent(QCloseEvent* event)
{
    // Runs for each close the window receives, whichever button or key asked for it.
    Peds::Graba_Tipo_Pedido(cmbTipo->currentIndex());
    QWidget::closeEvent(event);
}

// Leaves the grid with its heading alone. Column 0 is a narrow fixed margin and column 6 has no
// width, so the user sees columns 1 to 5; the order later reads 1, 2 and 5 by number.
void frmPeds::Prepara_Grid()
{
    Grid1->clear();
    Grid1->setRows(1);
    Grid1->setCols(7);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    const int anchos[] = {300, 2000, 2900, 2900, 1300, 1300, 0};
    for (int c = 0; c < 7; ++c)
        Grid1->setColWidth(c, anchos[c]);
    Grid1->setRowTexts(0, {QString(), QStringLiteral("Código"), QStringLiteral("Concepto"), QStringLiteral("Proveedor"),
                           QStringLiteral("Exist."), QStringLiteral("Pedir:"), QString()});
}

void frmPeds::Rellena_Proveedores()
{
    cmbProv->clear();
    cmbProv->addItem(QStringLiteral("Todos"));
    if (auto db = Basico::abreVentas())
        if (auto rs = db->openRecordset(QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")))
            for (; !rs->eof(); rs->moveNext())
                if (!rs->isNull(QStringLiteral("Proveedor")))
                    cmbProv->addItem(rs->text(QStringLiteral("Proveedor")));
    cmbProv->setEditText(QStringLiteral("Todos"));
}

void frmPeds::Calcula_Propuesta()
{
    // The text is taken once, so the supplier used for the reading and the one remembered with the
    // list are the same.
    const QString proveedor = cmbProv->currentText();
    const Propuesta lista = calculaPropuesta(cmbTipo->currentIndex(), proveedor);
    // A failed reading empties the grid before the warning appears, so lines of an earlier
    // calculation are not left looking like the answer to this one.
    Muestra_Propuesta(lista ? *lista : std::vector<Peds::Linea_Propuesta>(), proveedor);
    if (!lista)
        pedsAviso(kMsgIlegible);
}

void frmPeds::Muestra_Propuesta(const std::vector<Peds::Linea_Propuesta>& lista, const QString& proveedor)
{
    // Cutting the grid down to its heading drops the previous lines; the new ones are appended
    // after it.
    Grid1->setRows(1);
    Grid1->setRedraw(false);
    m_proveedorLista = proveedor;
    bool blanca = true;
    for (const Peds::Linea_Propuesta& l : lista) {
        Grid1->addRow({QString(), l.Codigo, l.Concepto, l.Proveedor, l.Existencias, l.Pedir, QString()});
        const int fila = Grid1->rows() - 1;
        // Lines alternate between white and light grey: the first is white, the second grey, the
        // third white again.
        Grid1->setRowBackColor(fila, 1, 6, platform::vbColor(blanca ? 0xFFFFFF : 0xE0E0E0));
        if (l.color != Peds::Color::Normal) {
            // The text colour applies to the current cell, so the row and then each column are
            // made current in turn. Colours carry red in the lowest byte: 0xFF is pure red, and
            // 0x80FF is red 255 with green 128, an orange.
            Grid1->setRow(fila);
            for (int c = 1; c < 7; ++c) {
                Grid1->setCol(c);
                Grid1->setCellForeColor(platform::vbColor(l.color == Peds::Color::Rojo ? 0xFF : 0x80FF));
            }
        }
        blanca = !blanca;
    }
    Grid1->setRedraw(true);
    // Colouring may have left the current cell on a later line, so it goes back to the first one.
    // With the heading alone there is no row 1 to select.
    if (Grid1->rows() > 1) {
        Grid1->setRow(1);
        Grid1->setCol(1);
    }
}

void frmPeds::Imprime_Propuesta()
{
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Twips);
    p.setFont({QStringLiteral("Courier New"), 10, true});
    int pagina = 1;
    // The title stops just before the page number. The first page adds its own, giving "Pág. 1",
    // while the grid printing receives the bare title and the page count separately.
    const QString titulo = QStringLiteral("Vendaro - ") + windowTitle() + QStringLiteral(" - ")
                           + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    Basico::Imprime_Cabecera_Pagina(titulo + QString::number(pagina));
    Basico::Imprime_Grid(pagina, *Grid1, titulo);
    p.print();
    p.print();
    if (!p.endDoc())
        pedsAviso(QStringLiteral("No se pudo imprimir la propuesta en ") + p.deviceName() + u'.');
}

// Rebuilds the order lines from the grid, quantities as text. Everything that can refuse the order
// comes first: the supplier check, then the unloading of the open editor, and only then is the
// order generated. A refusal thus leaves both this window and the list as they were.
void frmPeds::Genera_Pedido()
{
    std::vector<Peds::Linea_Pedido> lineas;
    for (int f = 1; f < Grid1->rows(); ++f)
        lineas.push_back({Grid1->textMatrix(f, 1), Grid1->textMatrix(f, 2), Grid1->textMatrix(f, 5)});
    const QString proveedor = cmbProv->currentText();
    // Both suppliers are passed because the combo can be changed after the list was calculated; on
    // refusal the focus goes to the combo.
    if (const auto rechazo = Peds::Comprueba_Pedido(proveedor, m_proveedorLista, lineas)) {
        pedsAviso(*rechazo);
        cmbProv->setFocus();
        return;
    }
    // An editor that stays open (its question answered No) keeps its document: no order.
    if (!frmUniversal::Descarga())
        return;
    const Peds::Resultado_Pedido r = Peds::Genera_Pedido(proveedor, lineas);
    if (!r.ok) {
        platform::msgBox(r.error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        return;
    }
    Universal::Abre(r.Abre);
    // Articles without a quantity do not stop the order: it has been generated and opened by now,
    // and their names are listed in one message, separated by commas.
    if (!r.Sin_Cantidad.isEmpty())
        pedsAviso(Peds::kMsgSinCantidad.arg(r.Sin_Cantidad.join(QStringLiteral(", "))));
    pedsAviso(Peds::kMsgGenerado);
    // Closing comes last, since the window is deleted once closed and its members must not be used
    // afterwards.
    form_support::closeForm(this);
}

// --- frmEditPed ----------------------------------------------------------------------------

frmEditPed::frmEditPed(platform::Grid& lista, QWidget* parent)
    : QDialog(parent)
    , m_lista(lista)
{
    setObjectName(QStringLiteral("frmEditPed"));
    setWindowTitle(QStringLiteral("Edición de pedido"));
    auto* r = new QGridLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Introduzca la cantidad a pedir:"), this);
    txtUds = new QLineEdit(this);
    txtUds->setObjectName(QStringLiteral("txtUds"));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command1 = new QPushButton(QStringLiteral("Borrar línea (no pedir ninguna cantidad de este producto)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enter is handled by the event filter; an auto-default button would let the dialog click it
    // as well.
    for (QPushButton* b : {cmdOk, Command1})
        b->setAutoDefault(false);
    r->addWidget(Label1, 0, 0);
    r->addWidget(txtUds, 0, 1);
    r->addWidget(cmdOk, 0, 2);
    r->addWidget(Command1, 1, 0, 1, 3);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Cantidad(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (platform::msgBox(QStringLiteral("¿Está seguro de borrar del pedido el presente artículo?"), platform::MsgButtons::YesNo,
                             platform::MsgIcon::Question, QStringLiteral("Atención"))
            == platform::MsgResult::Yes)
            Borra_Linea();
        else
            txtUds->setFocus();
    });
    platform::watchKeyPresses();
    // The filter goes on the dialog and on the children that exist at this point, so a control
    // added to this dialog has to be created above these lines to share its key handling.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Basico::resaltaCampos(this);
}

void frmEditPed::Entrar(platform::Grid& lista, QWidget* parent)
{
    // The dialog lives for this call alone and keeps a reference to the grid, whose current row
    // must already be the line to edit. The quantity shown is the text of column 5 in that row.
    frmEditPed w(lista, parent);
    lista.setCol(5);
    w.txtUds->setText(lista.textMatrix(lista.row(), 5));
    Basico::Centra_Formulario(&w);
    w.exec();
}

bool frmEditPed::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter accepts from the quantity box. Elsewhere in the dialog it is swallowed, so it
            // presses no button, not even the one that drops the line.
            if (watched == txtUds)
                Acepta_Cantidad();
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        // F6 acts on release, and just when its press belonged to this dialog; a release left over
        // from another window is swallowed without accepting.
        if (platform::ownKeyRelease(static_cast<QKeyEvent*>(event), this))
            Acepta_Cantidad();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditPed::Acepta_Cantidad()
{
    // The typed number with a decimal comma ("2,5" is two and a half); text without one is 0.
    const double x = Basico::Numero_Tecleado(txtUds->text());
    m_lista.setCol(5);
    // Fifteen significant digits hide binary rounding and whole numbers carry no decimals: 2.5 is
    // written "2,5" and 12 is written "12", the same comma form that the box accepts when the line
    // is edited again.
    m_lista.setTextMatrix(m_lista.row(), 5, QString::number(x, 'g', 15).replace(u'.', u','));
    accept();
}

void frmEditPed::Borra_Linea()
{
    const int fila = m_lista.row();
    // The heading row and a row past the end are left alone; the dialog closes in either case.
    if (fila >= 1 && fila < m_lista.rows())
        m_lista.removeItem(fila);
    accept();
}
