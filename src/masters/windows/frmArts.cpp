/*
 * Runs the article card, a single window that shows, checks, saves and deletes one article of
 * either catalogue. The static entry functions open it and set iMision, which later decides
 * whether accepting closes the card and fills in a document line. Prices live in m_precios, and
 * Muestra_Precios copies them to the boxes after a change. Muestra reads an article and keeps
 * snapshots of it; saving goes through Valida, Graba and Limpia_Tras_Grabar, in that order, and
 * hands those snapshots over with the typed values. Button captions also hold state:
 * Acepta_Articulo and Borra compare them to choose what to do.
 */
#include "masters/windows/frmArts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "dialogs/windows/frmCor.h"
#include "dialogs/windows/frmImagen.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/valores_sql.h"
#include "platform/processes.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Arts_Code39.h"
#include "masters/Arts_Entrega.h"
#include "masters/Arts_Ficha.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Arts_Listas.h"
#include "masters/AsistImpu.h"
#include "masters/CArts.h"
#include "masters/Impuestos.h"
#include "masters/NivelPrec.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmArts_imagen.h"
#include "masters/windows/frmAsistImpu.h"
#include "masters/windows/frmLocArts.h"
#include "platform/messages.h"

using Caja = Arts::Precios_Ficha::Caja;

namespace {

// A guarded pointer: it turns null by itself when the window is destroyed, which matters because
// the card deletes itself after closing.
QPointer<frmArts> g_frmArts;
// These captions are compared as well as shown: Acepta_Articulo takes the card as a new article
// while cmdAdd reads kAceptarArts, and Borra just blanks the card while Command2 reads
// kRestaurarArts. Change a text here and nowhere else.
const QString kAceptarArts = QStringLiteral("&Aceptar");
const QString kModificarArts = QStringLiteral("&Modificar");
const QString kRestaurarArts = QStringLiteral("&Restaurar");
const QString kBorrarArts = QStringLiteral("&Borrar");


// Alt and the letter of the off-screen save button's caption (A of "&Aceptar", M of "&Modificar")
// save the card, ahead of the label and the box whose access keys share that letter; the other
// letter stays theirs. Seen by the control with the focus before Qt looks for a shortcut.
class TeclaGrabar final : public QObject {
public:
    TeclaGrabar(QWidget* ficha, QPushButton* boton)
        : QObject(ficha), m_boton(boton)
    {
        // The filter goes on the controls that exist at this moment, so the object has to be made
        // once the card is complete; a control added later would not pass its keys through here.
        ficha->installEventFilter(this);
        for (QWidget* w : ficha->findChildren<QWidget*>())
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (tecla->modifiers() != Qt::AltModifier
            || QKeySequence::mnemonic(m_boton->text()) != QKeySequence(tecla->keyCombination()))
            return false;
        // (an override taken: no shortcut gets the key, its press comes here next)
        tecla->accept();
        // A repeated press, or one on a disabled button, is still consumed but does not click, so
        // holding the keys down saves once.
        if (e->type() == QEvent::KeyPress && !tecla->isAutoRepeat() && m_boton->isEnabled())
            m_boton->click();
        return true;
    }

private:
    // Not owned. Its caption is read at each key event, so the letter that saves follows the state
    // of the card.
    QPushButton* m_boton;
};

// Refills an editable list without losing what was typed: clear() drops the edit text, so it is
// put aside first and set back afterwards, even when it is not among the new names.
void rellenaListaArts(QComboBox* lista, const QStringList& nombres)
{
    const QString texto = lista->currentText();
    lista->clear();
    lista->addItems(nombres);
    lista->setEditText(texto);
}

} // namespace

// One set of optional hooks shared by the cards of the program. Construye looks at
// Calcular_Precios and Compuestos once, to decide whether their buttons are shown, so those two
// must be set before a card is built. Lotes is looked at again whenever Muestra_Lotes runs.
frmArts::Dialogos& frmArts::Dialogos_Ficha()
{
    static Dialogos dialogos;
    return dialogos;
}

// Null when no card is open, so callers must test the result.
frmArts* frmArts::Instancia()
{
    return g_frmArts;
}

// Mission 1 keeps the card open after an accept, emptied for the next article; missions 2 and 3
// close it.
frmArts* frmArts::Entrar(QMdiArea* area)
{
    auto* f = form_support::showSingle(g_frmArts, area, [](frmArts* w) { w->iMision = 1; });
    f->activateWindow();
    return f;
}

// Opens the card on a stored article, with mission 3. With nueva an open card is closed first, so
// that nothing typed in it carries over.
frmArts* frmArts::Entrar_Articulo(qint32 cint, bool nueva, QMdiArea* area)
{
    if (nueva && g_frmArts) {
        form_support::closeForm(g_frmArts);
        // A window with WA_DeleteOnClose is deleted later, from the event loop, so the guarded
        // pointer may still lead to the closing card. Clearing it keeps that card from being
        // reused.
        g_frmArts = nullptr;
    }
    return form_support::showSingle(g_frmArts, area, [cint, nueva](frmArts* w) {
        w->Abre_Articulo(cint, nueva);
        w->iMision = 3;
    });
}

// Puts the card into its stored-article state around the reading. The captions are set here
// because Muestra does not touch them, and codOculto keeps the private code that Borra later
// passes to the deletion.
void frmArts::Abre_Articulo(qint32 cint, bool nueva)
{
    cmdAdd->setText(kModificarArts);
    Command2->setText(kBorrarArts);
    codOculto->setText(QString::number(cint));
    // Index 0 is price level 1; moving the list there selects that level through its signal before
    // the article is read.
    if (nueva && cmbNivelP->count() > 0)
        cmbNivelP->setCurrentIndex(0);
    Muestra(cint);
    Command6->hide();
}

// Opens a stored article on a fresh card and replaces its purchase base with the given price,
// which is not stored until the user accepts. The mission goes back to 1, so the card stays open
// after that save. Where Formato_Precio gives no text, Importe_SQL writes the number instead.
frmArts* frmArts::Entrar_Precio_Compra(qint32 cint, double precio, QMdiArea* area)
{
    frmArts* f = Entrar_Articulo(cint, true, area);
    f->iMision = 1;
    f->Pon_Precio(Caja::puc, Arts::Formato_Precio(precio).value_or(Basico::Importe_SQL(precio)));
    return f;
}

// Opens a card to create the article that a document line asks for. The editor and the row are
// kept, so that Acepta_Articulo can write the stored article into the line. What the line's price
// means depends on the document: a purchase base, a ticket price with tax, or a sale base.
frmArts* frmArts::Entrar_Linea(Arts::Linea_Documento* editor, int fila, const QString& codigoLinea,
                               const QString& conceptoLinea, const QString& precio, const QString& parte, QMdiArea* area)
{
    // A card holding a stored article is closed first: the line asks for a new one.
    if (g_frmArts && g_frmArts->CodInt_Actual != -1) {
        form_support::closeForm(g_frmArts);
        g_frmArts = nullptr;
    }
    return form_support::showSingle(g_frmArts, area, [=](frmArts* w) {
        w->iMision = 2;
        w->iPos = fila;
        w->m_editor = editor;
        if (!codigoLinea.isEmpty())
            w->codigo->setText(codigoLinea);
        w->concepto->setText(conceptoLinea);
        if (editor && editor->EsCompra()) {
            w->Pon_Precio(Caja::puc, precio);
            w->proveedor->setEditText(parte);
        } else if (editor && editor->EsTicket()) {
            // A ticket line carries its price with tax while this box wants the base, so the tax
            // is divided out: at a rate of 21 a price of 12.10 gives 12.10 / 1.21 = 10.00.
            const double tasa = Impuestos::Devuelve_Tasa_Defecto();
            w->Pon_Precio(Caja::pvp, Basico::Importe_SQL(Arts::Importe_Caja(precio) / (1 + tasa * 0.01)));
        } else {
            w->Pon_Precio(Caja::pvp, precio);
        }
        w->marca->setFocus();
    });
}

// Cuts the link between the card and a document editor, so that accepting or closing the card no
// longer reaches it. The comparison leaves the card alone when it is tied to a different editor.
void frmArts::Olvida_Linea(const Arts::Linea_Documento* editor)
{
    if (g_frmArts && g_frmArts->m_editor == editor)
        g_frmArts->m_editor = nullptr;
}

frmArts::frmArts(QWidget* parent)
    : frmArts(Arts::Catalogo::Arts, parent)
{
}

// Construye must run before Carga, which fills the widgets made there and relies on the signals
// connected there. The price model gets at least one level: a configured count of 0 becomes 1.
frmArts::frmArts(Arts::Catalogo catalogo, QWidget* parent)
    : QWidget(parent)
    , m_catalogo(catalogo)
    , m_precios(std::max(1, NivelPrec::Devuelve_Nivel_Precios()))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frm") + Arts::Tabla(catalogo));
    setWindowTitle(QStringLiteral("Artículos"));
    Construye();
    Carga();
}

frmArts::~frmArts() = default;

// Maps a kind of price to its box, so that loops can treat the four alike. pvpImp leaves the
// switch and is returned at the end, which gives the function a result on every path.
QLineEdit* frmArts::caja(Caja c) const
{
    switch (c) {
    case Caja::puc:
        return puc;
    case Caja::pucimp:
        return pucimp;
    case Caja::pvp:
        return pvp;
    case Caja::pvpImp:
        break;
    }
    return pvpImp;
}

// Makes the widgets first, then the tab order, the event filters and the signals of the price
// boxes and lists. The object names are more than decoration: Label17 and Label21 have no member
// and are found again by name.
void frmArts::Construye()
{
    auto* rejilla = new QGridLayout(this);
    // With a buddy, the letter after the ampersand in the text becomes an access key that moves
    // the focus to that widget.
    auto etiqueta = [this](const char* nombre, const QString& texto, QWidget* para) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        if (para)
            l->setBuddy(para);
        return l;
    };
    // A largo of 0 leaves Qt's own length limit in place.
    auto linea = [this](const char* nombre, int largo = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        if (largo)
            e->setMaxLength(largo);
        return e;
    };
    // NoInsert keeps Enter from adding the typed text to an editable list as a new entry.
    auto lista = [this](const char* nombre, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        c->setEditable(editable);
        if (editable)
            c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    codigo = linea("codigo", 20);
    txtReferencia = linea("txtReferencia", 20);
    concepto = linea("concepto", 100);
    marca = lista("marca", true);
    familia = lista("familia", true);
    proveedor = lista("proveedor", true);
    observaciones = new QPlainTextEdit(this);
    observaciones->setObjectName(QStringLiteral("observaciones"));
    // Otherwise Tab would write a tab character into the notes and the keyboard could not move on
    // to the prices.
    observaciones->setTabChangesFocus(true);
    observaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    int f = 0;
    rejilla->addWidget(etiqueta("Label1", QStringLiteral("Có&digo:"), codigo), f, 0);
    rejilla->addWidget(codigo, f, 1);
    rejilla->addWidget(etiqueta("Label11", QStringLiteral("&Referencia proveedor:"), txtReferencia), f, 2);
    rejilla->addWidget(txtReferencia, f++, 3);
    // Under a code its labels cannot print in bars, why.
    lblCode39 = new QLabel(this);
    lblCode39->setObjectName(QStringLiteral("lblCode39"));
    lblCode39->setWordWrap(true);
    lblCode39->setStyleSheet(QStringLiteral("color: #b00000"));
    lblCode39->hide();
    rejilla->addWidget(lblCode39, f++, 1, 1, 3);
    // textChanged and not textEdited, so that codes put in by the program are checked as well as
    // typed ones.
    connect(codigo, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString aviso = Arts::Aviso_Code39(t);
        lblCode39->setText(aviso);
        lblCode39->setVisible(!aviso.isEmpty());
    });
    rejilla->addWidget(etiqueta("Label2", QStringLiteral("C&oncepto:"), concepto), f, 0);
    rejilla->addWidget(concepto, f++, 1, 1, 3);
    rejilla->addWidget(etiqueta("Label3", QStringLiteral("&Marca:"), marca), f, 0);
    rejilla->addWidget(marca, f, 1);
    rejilla->addWidget(etiqueta("Label6", QStringLiteral("&Familia:"), familia), f, 2);
    rejilla->addWidget(familia, f++, 3);
    rejilla->addWidget(etiqueta("Label7", QStringLiteral("Pro&veedor:"), proveedor), f, 0);
    rejilla->addWidget(proveedor, f++, 1, 1, 3);
    rejilla->addWidget(etiqueta("Label12", QStringLiteral("&Observaciones:"), observaciones), f, 0);
    rejilla->addWidget(observaciones, f++, 1, 1, 3);

    auto* compra = new QGroupBox(QStringLiteral("Precios de Compra"), this);
    compra->setObjectName(QStringLiteral("Frame2"));
    auto* rc = new QGridLayout(compra);
    puc = linea("puc");
    pucimp = linea("pucimp");
    Label10 = etiqueta("Label10", QString(), puc);
    rc->addWidget(Label10, 0, 0, 1, 2);
    rc->addWidget(etiqueta("Label13", QStringLiteral("Base:"), nullptr), 1, 0);
    rc->addWidget(puc, 1, 1);
    rc->addWidget(etiqueta("Label14", QStringLiteral("B.+Impuestos:"), nullptr), 2, 0);
    rc->addWidget(pucimp, 2, 1);
    cmbImpCompra = lista("cmbImpCompra", false);
    lblImpCompra = etiqueta("lblLabels(12)", QStringLiteral("I&mpuestos compra (%):"), cmbImpCompra);
    // The purchase tax follows the sale tax: its list is never shown.
    lblImpCompra->hide();
    cmbImpCompra->hide();
    rc->addWidget(lblImpCompra, 3, 0);
    rc->addWidget(cmbImpCompra, 3, 1);
    auto* venta = new QGroupBox(QStringLiteral("Precios de Venta"), this);
    venta->setObjectName(QStringLiteral("Frame1"));
    auto* rv = new QGridLayout(venta);
    pvp = linea("pvp");
    pvpImp = linea("pvpImp");
    Label4 = etiqueta("Label4", QString(), pvp);
    rv->addWidget(Label4, 0, 0, 1, 2);
    rv->addWidget(etiqueta("Label15", QStringLiteral("Base:"), nullptr), 1, 0);
    rv->addWidget(pvp, 1, 1);
    rv->addWidget(etiqueta("Label16", QStringLiteral("B.+Impuestos:"), nullptr), 2, 0);
    rv->addWidget(pvpImp, 2, 1);
    cmbImpVenta = lista("cmbImpVenta", false);
    lblImpVenta = etiqueta("lblLabels(11)", QStringLiteral("I&mpuestos:"), cmbImpVenta);
    rv->addWidget(lblImpVenta, 3, 0);
    rv->addWidget(cmbImpVenta, 3, 1);
    cmbNivelP = lista("cmbNivelP", false);
    rv->addWidget(etiqueta("Label17", QStringLiteral("Nivel de precios:"), cmbNivelP), 4, 0);
    rv->addWidget(cmbNivelP, 4, 1);
    Label5 = etiqueta("Label5", QStringLiteral("Pulse aquí para configurar distintos impuestos según artículo."), nullptr);
    Label5->setWordWrap(true);
    Label5->setCursor(Qt::PointingHandCursor);
    // A label has no click signal: eventFilter catches the mouse release instead. Label9 works the
    // same way.
    Label5->installEventFilter(this);
    Label5->hide();
    rv->addWidget(Label5, 5, 0, 1, 2);
    auto* existencias = new QGroupBox(QStringLiteral("Existencias"), this);
    existencias->setObjectName(QStringLiteral("Frame3"));
    auto* re = new QGridLayout(existencias);
    actuales = linea("actuales");
    minimas = linea("minimas");
    maximas = linea("maximas");
    re->addWidget(etiqueta("Label18", QStringLiteral("Actua&les:"), actuales), 0, 0);
    re->addWidget(actuales, 0, 1);
    re->addWidget(etiqueta("Label19", QStringLiteral("Mí&nimas:"), minimas), 1, 0);
    re->addWidget(minimas, 1, 1);
    re->addWidget(etiqueta("Label20", QStringLiteral("Má&ximas:"), maximas), 2, 0);
    re->addWidget(maximas, 2, 1);
    control = new QCheckBox(QStringLiteral("Control de Almacén"), this);
    control->setObjectName(QStringLiteral("control"));
    re->addWidget(control, 3, 0, 1, 2);
    rejilla->addWidget(compra, f, 0, 1, 2);
    rejilla->addWidget(venta, f++, 2, 1, 2);
    rejilla->addWidget(existencias, f, 0, 1, 2);

    auto* otros = new QGridLayout;
    chRebaja = new QCheckBox(QStringLiteral("&Artículo no rebajable"), this);
    chRebaja->setObjectName(QStringLiteral("chRebaja"));
    Check1 = new QCheckBox(QStringLiteral("Artículo sujeto a REBU"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    cmbEspecifica = lista("cmbEspecifica", false);
    cmbEspecifica->addItems({QString(), QStringLiteral("Número de serie"), QStringLiteral("Lote"),
                             QStringLiteral("Fecha de caducidad"), QStringLiteral("Lote/F.Caducidad")});
    chEspecifica = new QCheckBox(QStringLiteral("Especificar número de serie en ventas y compras"), this);
    chEspecifica->setObjectName(QStringLiteral("chEspecifica"));
    cmbUMedida = lista("cmbUMedida", false);
    txtPeso = linea("txtPeso");
    Label8 = etiqueta("Label8", QStringLiteral("Peso/Vol.:"), txtPeso);
    Label9 = etiqueta("Label9", QStringLiteral("Pulse aquí para configurar uds. de peso y volumen"), nullptr);
    Label9->setCursor(Qt::PointingHandCursor);
    Label9->installEventFilter(this);
    otros->addWidget(chRebaja, 0, 0, 1, 2);
    otros->addWidget(Check1, 1, 0, 1, 2);
    otros->addWidget(etiqueta("Label21", QStringLiteral("Especificar:"), cmbEspecifica), 2, 0);
    otros->addWidget(cmbEspecifica, 2, 1);
    // Takes the same cells as cmbEspecifica and its label. They never show together, since the
    // catalogue decides which of them is visible.
    otros->addWidget(chEspecifica, 2, 0, 1, 2);
    otros->addWidget(cmbUMedida, 3, 0);
    otros->addWidget(Label8, 4, 0);
    otros->addWidget(txtPeso, 4, 1);
    otros->addWidget(Label9, 5, 0, 1, 2);
    rejilla->addLayout(otros, f++, 2, 1, 2);
    lblRuta = etiqueta("lblRuta", QString(), nullptr);
    lblRuta->hide();
    // The picture frame: the picture at its top-left corner, fitted to it.
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::Box);
    // Whole-number division: the frame measures 329 by 133 pixels.
    Picture2->setFixedSize(4935 / 15, 2000 / 15);
    Image1 = new QLabel(Picture2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    // Both need the filter: a double click lands on the label where the picture covers the frame,
    // and on the frame elsewhere.
    for (QWidget* w : {static_cast<QWidget*>(Picture2), static_cast<QWidget*>(Image1)}) {
        w->setToolTip(QStringLiteral("Doble click sobre la imagen para agrandarla"));
        w->installEventFilter(this);
    }
    rejilla->addWidget(Picture2, f++, 0, 1, 4, Qt::AlignLeft);

    auto* botones = new QHBoxLayout;
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Borrar"), QStyle::SP_TrashIcon);
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Restaurar"),
                                   QStyle::SP_BrowserReload);
    cmdLotes = Basico::botonImagen(this, QStringLiteral("cmdLotes"), QStringLiteral("Historial lotes / caducidad"),
                                   QStyle::SP_FileDialogDetailedView);
    Command12 = new QPushButton(QStringLiteral("Muestra imagen artículo"), this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Command12->setToolTip(QStringLiteral("Muestra imagen artículo"));
    Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Calcular precios"),
                                   QStyle::SP_FileDialogContentsView);
    Command4 = new QPushButton(QStringLiteral("Introducir imagen o fotografía"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Pulse aquí para indicar la imagen o fotografía del artículo"));
    Command5 = Basico::botonImagen(this, QStringLiteral("Command5"),
                                   QStringLiteral("Artículos compuestos o particionados"), QStyle::SP_FileDialogListView);
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    const bool principal = m_catalogo == Arts::Catalogo::Arts;
    Command3->setVisible(bool(Dialogos_Ficha().Calcular_Precios));
    Command5->setVisible(principal && Dialogos_Ficha().Compuestos);
    // The second catalogue has no REBU flag, units, composites or lots; its serial numbers are a
    // tick, and its articles are never kept from reductions on the card.
    chEspecifica->setVisible(!principal);
    cmbEspecifica->setVisible(principal);
    findChild<QLabel*>(QStringLiteral("Label21"))->setVisible(principal);
    chRebaja->setVisible(principal);
    for (QPushButton* b : {Command4, Command12, Command3, Command5, cmdLotes, Command1, Command6, cmdOk, Command7})
        botones->addWidget(b);
    rejilla->addLayout(botones, f++, 0, 1, 4);

    // Buttons below the visible area: their captions carry the card's state, their access keys act.
    cmdAdd = new QPushButton(kAceptarArts, this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdClose = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Command2 = new QPushButton(kRestaurarArts, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // A hidden label used as storage: the private code of the article opened through
    // Abre_Articulo, as text, or -1 for none.
    codOculto = new QLabel(QStringLiteral("-1"), this);
    codOculto->setObjectName(QStringLiteral("codOculto"));
    codOculto->hide();
    for (QPushButton* b : {cmdAdd, cmdClose, Command2}) {
        // Moved out of sight instead of hidden, because the access key of a hidden button does not
        // work. Without NoFocus, Tab could stop on a control nobody sees.
        b->setGeometry(0, 10000, 10, 10);
        b->setFocusPolicy(Qt::NoFocus);
    }

    setTabOrder(codigo, txtReferencia);
    setTabOrder(txtReferencia, concepto);
    setTabOrder(concepto, marca);
    setTabOrder(marca, familia);
    setTabOrder(familia, proveedor);
    setTabOrder(proveedor, observaciones);
    setTabOrder(observaciones, puc);
    setTabOrder(puc, pucimp);
    setTabOrder(pucimp, pvp);
    setTabOrder(pvp, pvpImp);
    setTabOrder(pvpImp, actuales);
    setTabOrder(actuales, minimas);
    setTabOrder(minimas, maximas);

    // The card's own handlers run before the shared focus highlight (filters run last first).
    for (QWidget* w : std::initializer_list<QWidget*>{codigo, txtReferencia, concepto, marca, familia, proveedor,
                                                      observaciones, actuales, minimas, maximas, puc, pucimp, pvp,
                                                      pvpImp})
        w->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{codigo, txtReferencia, concepto, marca, familia, proveedor})
        Basico::resaltaAlEnfocar(w, true);
    for (QWidget* w : std::initializer_list<QWidget*>{actuales, minimas, puc, pucimp, pvp, pvpImp})
        Basico::resaltaAlEnfocar(w, false);

    // textEdited reports typing but not setText, so Muestra_Precios can rewrite the boxes without
    // starting another calculation. The typed box is passed on as c, and the model works out the
    // related prices from it.
    for (Caja c : {Caja::puc, Caja::pucimp, Caja::pvp, Caja::pvpImp})
        connect(caja(c), &QLineEdit::textEdited, this, [this, c](const QString& t) {
            m_precios.Cambia(c, t);
            Muestra_Precios();
        });
    // This signal also comes when the program moves the list, as Muestra and Restaura do, so the
    // model follows those moves too. The comparison drops a value the model already holds.
    connect(cmbImpVenta, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (t == m_precios.ImpVenta)
            return;
        m_precios.Cambia_ImpVenta(t);
        // The change of sale tax may have moved the model's purchase tax; the hidden list is
        // brought into line with it.
        Sigue_Impuesto_Compra();
        Muestra_Precios();
    });
    connect(cmbImpCompra, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (t == m_precios.ImpCompra)
            return;
        m_precios.ImpCompra = t;
        // Entering the purchase base again with its own text makes the model work out the related
        // price under the new tax.
        m_precios.Cambia(Caja::puc, m_precios.texto(Caja::puc));
        Muestra_Precios();
    });
    // m_muestra is up while the program fills the list or moves it to match the model; without
    // this test such a move would count as a choice of the user. Indexes start at 0 and levels at
    // 1.
    connect(cmbNivelP, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || m_muestra)
            return;
        m_precios.Selecciona_Nivel(i + 1);
        Muestra_Precios();
    });
    // Connected after cmdLotes exists: adding the entries above already moved the index, and
    // Muestra_Lotes would have used a button that was not made yet.
    connect(cmbEspecifica, &QComboBox::currentIndexChanged, this, [this] { Muestra_Lotes(); });

    connect(cmdOk, &QPushButton::clicked, this, &frmArts::Acepta_Articulo);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdAdd, &QPushButton::clicked, this, &frmArts::cmdAdd_Click);
    connect(Command1, &QPushButton::clicked, this, [this] { Borra(1); });
    connect(Command2, &QPushButton::clicked, this, [this] { Borra(2); });
    connect(Command6, &QPushButton::clicked, this, [this] { Borra(6); });
    connect(Command4, &QPushButton::clicked, this, [this] { frmFoto::Elige(this, lblRuta->text()); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (Dialogos_Ficha().Calcular_Precios)
            Dialogos_Ficha().Calcular_Precios(*this);
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (frmLocArts* loc = frmLocArts::Instancia())
            loc->close();
        if (Dialogos_Ficha().Compuestos)
            Dialogos_Ficha().Compuestos(*this);
    });
    connect(cmdLotes, &QPushButton::clicked, this, [this] {
        if (Dialogos_Ficha().Lotes)
            Dialogos_Ficha().Lotes(codigo->text(), cmbEspecifica->currentIndex(), Arts::Importe_Caja(actuales->text()));
    });
    connect(Command12, &QPushButton::clicked, this, [this] { frmImagen::Muestra_Imagen(lblRuta->text()); });

    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Articulo(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { close(); });
    // Comes last so that it finds the whole card built. As the newest filter on these controls it
    // also sees a key before the card's own eventFilter does.
    new TeclaGrabar(this, cmdAdd);
}

// Prepares a blank card for a new article from the settings of the shop: price levels, units, code
// mask, currency captions, lists and taxes. It runs once, from the constructor; later clean-ups go
// through Restaura, which uses the mask and the REBU flag read here.
void frmArts::Carga()
{
    Basico::Centra_Formulario(this);
    // The second-hand goods box only for a shop under that scheme, ticked for every new card.
    const bool principal = m_catalogo == Arts::Catalogo::Arts;
    Trabaja_REBU = principal && AsistImpu::Trabaja_REBU();
    Check1->setChecked(Trabaja_REBU);
    Check1->setVisible(Trabaja_REBU);
    if (NivelPrec::Devuelve_Nivel_Precios() > 1) {
        // Adding the first entry moves the index from -1 to 0; the flag keeps that from counting
        // as a choice.
        m_muestra = true;
        for (int i = 1; i <= m_precios.Num_Niveles(); ++i)
            cmbNivelP->addItem(QString::number(i));
        m_muestra = false;
        // The flag is down again, so a move made here does reach the price model. The clamp keeps
        // the configured default inside the list: with 3 levels, a default of 5 picks level 3,
        // which is index 2.
        cmbNivelP->setCurrentIndex(std::clamp(NivelPrec::Devuelve_Nivel_Defecto(), 1, m_precios.Num_Niveles()) - 1);
    } else {
        cmbNivelP->hide();
        findChild<QLabel*>(QStringLiteral("Label17"))->hide();
    }
    if (principal) {
        Rellena_Unidades();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{cmbUMedida, Label8, txtPeso, Label9})
            w->hide();
    }
    Busqueda_Activa = true;
    Repite_Conceptos = ConfGral::boRepite_Conceptos_Articulos();
    Basico::Carga_Impuestos();
    Mascara_Codigo = ConfGral::Formato_Codigo_Articulos();
    const bool primera = Basico::Moneda_Activa == QStringLiteral("1");
    Label4->setText(u'&' + (primera ? Basico::Nombre_Moneda1 : Basico::Nombre_Moneda2) + u':');
    Label10->setText(primera ? u'&' + Basico::Nombre_Moneda1 : u'&' + Basico::Nombre_Moneda2 + u':');
    codigo->setText(Arts::AsignaCodigo(m_catalogo));
    // -1 stands for a card with no stored article behind it.
    CodInt_Actual = -1;
    Rellena_Listas();
    // The card has no prices yet, so the tax lists are filled without recalculating anything.
    Rellena_Impuestos(false);
    control->setChecked(true);
    Command12->hide();
    Muestra_Lotes();
}

// Reloads both tax lists and picks their entries. On a new card (recalcula false) the picks are
// just copied into the model. After the tax assistant (recalcula true) they count as a choice of
// the user, and prices already on the card are worked out again.
void frmArts::Rellena_Impuestos(bool recalcula)
{
    const Arts::Listas_Impuestos imp = Arts::Rellena_Impuestos();
    lblImpVenta->setText(imp.Titulo);
    m_precios.Entradas = imp.Entradas;
    for (QComboBox* l : {cmbImpVenta, cmbImpCompra}) {
        // Clearing and refilling would report passing entries as changes of tax and alter the
        // prices. The blocker lasts to the end of this turn of the loop.
        const QSignalBlocker quieto(l);
        l->clear();
        l->addItems(imp.Entradas);
    }
    {
        const QSignalBlocker quietoVenta(cmbImpVenta);
        const QSignalBlocker quietoCompra(cmbImpCompra);
        // A negative index means that no entry was proposed; the list then stays where the filling
        // left it.
        if (imp.Venta >= 0)
            cmbImpVenta->setCurrentIndex(imp.Venta);
        if (imp.Compra >= 0)
            cmbImpCompra->setCurrentIndex(imp.Compra);
    }
    if (recalcula) {
        // The chosen entries recompute the prices as a pick in the lists does.
        if (cmbImpVenta->currentText() != m_precios.ImpVenta)
            m_precios.Cambia_ImpVenta(cmbImpVenta->currentText());
        // Tested after the sale tax, whose change may already have moved ImpCompra: the entry
        // picked in the purchase list has the last word.
        if (cmbImpCompra->currentText() != m_precios.ImpCompra) {
            m_precios.ImpCompra = cmbImpCompra->currentText();
            m_precios.Cambia(Caja::puc, m_precios.texto(Caja::puc));
        }
        Muestra_Precios();
    } else {
        m_precios.ImpVenta = cmbImpVenta->currentText();
        m_precios.ImpCompra = cmbImpCompra->currentText();
    }
    lblImpVenta->setVisible(imp.Visibles);
    cmbImpVenta->setVisible(imp.Visibles);
    Label5->setVisible(imp.Invitacion);
}

// Moves the hidden purchase list to the tax the model holds. Signals are blocked because the model
// already has the value and nothing needs recalculating. A tax missing from the list leaves it
// where it was.
void frmArts::Sigue_Impuesto_Compra()
{
    if (cmbImpCompra->currentText() == m_precios.ImpCompra)
        return;
    const QSignalBlocker quieto(cmbImpCompra);
    if (const int i = cmbImpCompra->findText(m_precios.ImpCompra); i >= 0)
        cmbImpCompra->setCurrentIndex(i);
}

// The first entry is blank and stands for no unit, so a count above 1 means that at least one unit
// was read. A database that does not open or a missing table counts as no units. The unit boxes
// then give way to the link that opens the unit editor, shown to profiles with the Utilidades
// right.
void frmArts::Rellena_Unidades()
{
    cmbUMedida->clear();
    cmbUMedida->addItem(QString());
    if (auto db = Basico::abreVentas(); db && db->tableExists(QStringLiteral("UMedida"))) {
        if (auto rs = db->openRecordset(QStringLiteral("SELECT nombre FROM UMedida ORDER BY nombre")))
            for (; !rs->eof(); rs->moveNext())
                if (!rs->value(QStringLiteral("nombre")).isNull())
                    cmbUMedida->addItem(rs->value(QStringLiteral("nombre")).toString());
    }
    const bool hay = cmbUMedida->count() > 1;
    cmbUMedida->setVisible(hay);
    Label8->setVisible(hay);
    txtPeso->setVisible(hay);
    Label9->setVisible(!hay && Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Utilidades));
}

// Limpia_Tras_Grabar calls this too, so the lists are current for the next article. Text typed in
// the three boxes survives the refill.
void frmArts::Rellena_Listas()
{
    rellenaListaArts(marca, Arts::ActualizaMarcas());
    rellenaListaArts(familia, Arts::ActualizaFamilias());
    rellenaListaArts(proveedor, Arts::ActualizaProveedores());
}

// Writes a box only when its text differs: setText moves the cursor to the end, which would
// disturb typing in the middle of a price.
void frmArts::Muestra_Precios()
{
    for (Caja c : {Caja::puc, Caja::pucimp, Caja::pvp, Caja::pvpImp})
        if (caja(c)->text() != m_precios.texto(c))
            caja(c)->setText(m_precios.texto(c));
}

// The way for the program to set a price. Writing to the box alone would emit no textEdited, so
// the model would miss the value and the next Muestra_Precios would overwrite it.
void frmArts::Pon_Precio(Caja c, const QString& texto)
{
    m_precios.Cambia(c, texto);
    Muestra_Precios();
}

// Entry 0 is blank and tracks nothing, so the lot history asks for entry 1 or above, besides the
// main catalogue and a Lotes hook to open it.
void frmArts::Muestra_Lotes()
{
    cmdLotes->setVisible(m_catalogo == Arts::Catalogo::Arts && cmbEspecifica->currentIndex() >= 1
                         && Dialogos_Ficha().Lotes);
}

// The hidden label lblRuta is where the path is kept: the drawing, the viewer and the save read it
// from there, so a new path has to be written to it before drawing.
void frmArts::Recibe_Ruta(const QString& ruta)
{
    lblRuta->setText(ruta);
    Dibuja_Imagen();
}

void frmArts::Borra_Ruta()
{
    lblRuta->clear();
    Dibuja_Imagen();
}

void frmArts::Dibuja_Imagen()
{
    Arts::Dibuja_Imagen(Image1, Command12, lblRuta->text(), Picture2->size());
}

// Loads a stored article into the card. The order counts: Restaura drops the snapshots, so they
// are taken after it; taxes come before prices; and CodInt_Actual changes near the end, once the
// fields are in place. It leaves the button captions to its callers.
void frmArts::Muestra(qint32 codigoPrivado)
{
    const auto fila = Arts::Lee_Articulo(codigoPrivado, m_catalogo);
    if (!fila) {
        // Nothing was found: the card forgets its article and the snapshots, so that a later save
        // does not compare with the article shown before. The boxes keep their contents.
        CodInt_Actual = -1;
        m_existenciasMostradas.reset();
        m_leida.reset();
        m_nivelesLeidos.reset();
        m_componentesLeidos.reset();
        codigo->setFocus();
        Muestra_Lotes();
        return;
    }
    // Every box is emptied first: nothing of the article shown before stays on the card.
    Restaura();
    const QVariantMap& a = *fila;
    // The map is looked up with lower-case names, and its keys are case-sensitive. A Null or
    // absent field gives an empty text.
    auto texto = [&a](const char* campo) {
        const QVariant v = a.value(QLatin1String(campo));
        return v.isNull() ? QString() : v.toString();
    };
    concepto->setText(texto("concepto"));
    codigo->setText(texto("cbarras"));
    txtReferencia->setText(texto("referencia"));
    const QString ruta = texto("ruta");
    lblRuta->setText(Arts::Ruta_Mostrada(ruta));
    Dibuja_Imagen();
    marca->setEditText(texto("marca"));
    familia->setEditText(texto("familia"));
    proveedor->setEditText(texto("proveedor"));
    observaciones->setPlainText(texto("observaciones"));
    actuales->setText(Arts::Texto_Existencias(a.value(QStringLiteral("existencias"))));
    // Remembers the stock the user was shown. The save gets it next to the typed one, so a stock
    // that moved meanwhile can be told from one the user changed. A Null counts as 0.
    m_existenciasMostradas = a.value(QStringLiteral("existencias")).toDouble();
    m_leida = a;
    minimas->setText(Arts::Texto_Existencias(a.value(QStringLiteral("e_minimas"))));
    maximas->setText(Arts::Texto_Existencias(a.value(QStringLiteral("e_maximas"))));
    // The taxes go in before the prices, because moving these lists recalculates and the prices
    // below must be worked out at the article's own taxes. A stored tax that is no longer in the
    // list leaves the one Restaura chose.
    if (const int i = cmbImpCompra->findText(texto("impcompra")); i >= 0)
        cmbImpCompra->setCurrentIndex(i);
    if (const int i = cmbImpVenta->findText(texto("impventa")); i >= 0)
        cmbImpVenta->setCurrentIndex(i);
    const QString moneda = Arts::Moneda();
    // Gives no value for a Null price, so the box stays empty instead of showing a zero. The name
    // is put in lower case to match the keys of the map.
    auto precio = [&a](const QString& campo) -> std::optional<QString> {
        const QVariant v = a.value(campo.toLower());
        if (v.isNull())
            return std::nullopt;
        return Arts::Formato_Precio(v.toDouble());
    };
    if (auto p = precio(QStringLiteral("PVPMon") + moneda))
        Pon_Precio(Caja::pvp, *p);
    if (auto p = precio(QStringLiteral("PUCMon") + moneda))
        Pon_Precio(Caja::puc, *p);
    control->setChecked(a.value(QStringLiteral("calmacen")).toDouble() != 0);
    // Put in after the sale base, so that the stored price with tax replaces the one worked out
    // from the base. Both can differ by a rounding.
    if (auto p = precio(QStringLiteral("PVPTickets1")))
        Pon_Precio(Caja::pvpImp, *p);
    // One stored field serves both catalogues: the list takes it as its index, the tick box below
    // as 1 or not. A value outside the list leaves the blank entry that Restaura selected.
    if (const int i = a.value(QStringLiteral("especifica")).toInt(); i >= 0 && i < cmbEspecifica->count())
        cmbEspecifica->setCurrentIndex(i);
    chEspecifica->setChecked(a.value(QStringLiteral("especifica")).toInt() == 1);
    chRebaja->setChecked(a.value(QStringLiteral("rebajar")).toInt() == 1);
    Check1->setChecked(texto("rebu").trimmed() == QStringLiteral("1"));
    if (const int i = cmbUMedida->findText(texto("umedida")); i >= 0 && !texto("umedida").isEmpty())
        cmbUMedida->setCurrentIndex(i);
    if (!a.value(QStringLiteral("medida")).isNull())
        txtPeso->setText(texto("medida"));
    // With several levels the price model is filled for the rest of them too, and what was read is
    // kept for the save. If the database does not open, m_nivelesLeidos stays empty, as Restaura
    // left it.
    if (NivelPrec::Devuelve_Nivel_Precios() > 1) {
        if (auto db = Arts::abreArticulos(true))
            m_nivelesLeidos = Arts::Muestra_Niveles_Articulo(*db, codigoPrivado, m_precios, m_catalogo);
        // The model already stands on its level and the list just follows it. Without the flag the
        // move would select the level a second time through the signal.
        m_muestra = true;
        cmbNivelP->setCurrentIndex(m_precios.Nivel() - 1);
        m_muestra = false;
        Muestra_Precios();
    }
    // Started from a blank composite, so that components of the article shown before do not stay.
    // The second catalogue loads none and keeps the empty list.
    m_compuesto = CArts::Compuesto();
    if (m_catalogo == Arts::Catalogo::Arts) {
        m_compuesto.Componentes = CArts::Carga_Compuestos(codigoPrivado);
        // An untouched copy: m_compuesto can be edited while the card is open, and the save
        // receives both versions.
        m_componentesLeidos = m_compuesto.Componentes;
    }
    m_compuesto.TipoCompuesto = a.value(QStringLiteral("escompuesto")).toInt();
    m_compuesto.TipoPrecio = a.value(QStringLiteral("tipopreciosc")).toInt();
    m_compuesto.TipoConcepto = a.value(QStringLiteral("tipoconceptosc")).toInt();
    m_compuesto.UdsOrigen = a.value(QStringLiteral("udsorigen")).toDouble();
    codigo->setFocus();
    CodInt_Actual = codigoPrivado;
    Muestra_Lotes();
}

// Blanks the boxes and drops the snapshots taken on reading. CodInt_Actual, m_compuesto and the
// button captions are left as they are, so a caller that wants a new article must reset those
// itself.
void frmArts::Restaura()
{
    // With a code mask the box gets an assigned code; without one it is left empty.
    codigo->setText(Mascara_Codigo.isEmpty() ? QString() : Arts::AsignaCodigo(m_catalogo));
    concepto->clear();
    txtReferencia->clear();
    observaciones->clear();
    control->setChecked(true);
    codigo->setFocus();
    familia->setEditText(QString());
    marca->setEditText(QString());
    proveedor->setEditText(QString());
    // Emptied through the model and not just in the boxes, or the old prices would come back at
    // the next Muestra_Precios.
    for (Caja c : {Caja::puc, Caja::pucimp, Caja::pvp, Caja::pvpImp})
        Pon_Precio(c, QString());
    actuales->clear();
    m_existenciasMostradas.reset();
    m_leida.reset();
    m_nivelesLeidos.reset();
    m_componentesLeidos.reset();
    minimas->clear();
    maximas->clear();
    cmbEspecifica->setCurrentIndex(0);
    chEspecifica->setChecked(false);
    chRebaja->setChecked(false);
    Check1->setChecked(Trabaja_REBU);
    txtPeso->clear();
    cmbUMedida->setCurrentIndex(0);
    if (NivelPrec::Devuelve_Nivel_Precios() > 1) {
        // The loop above reaches the boxes of the selected level; the prices the model holds for
        // the levels are cleared here. The list then moves, with the flag up, to the level the
        // model ends on.
        Arts::Vacia_Niveles_Ficha(m_precios);
        m_muestra = true;
        cmbNivelP->setCurrentIndex(m_precios.Nivel() - 1);
        m_muestra = false;
        Muestra_Precios();
    }
    lblRuta->clear();
    Dibuja_Imagen();
    // The lists are searched for the text that Numero_SQL gives the default rate. With no such
    // entry they stay where they are.
    const QString defecto = Basico::Numero_SQL(Impuestos::Devuelve_Tasa_Defecto());
    if (const int i = cmbImpVenta->findText(defecto); i >= 0)
        cmbImpVenta->setCurrentIndex(i);
    if (const int i = cmbImpCompra->findText(defecto); i >= 0)
        cmbImpCompra->setCurrentIndex(i);
}

// Looks up the typed code or concept after its box loses the focus. A match with a different
// article loads it over the card; a match with the one already shown leaves the edits alone. Where
// concepts may repeat, a concept does not identify an article, so that search is skipped.
void frmArts::Busca(bool porCodigo)
{
    const QString texto = porCodigo ? codigo->text() : concepto->text();
    if (texto.isEmpty() || (porCodigo && !Busqueda_Activa) || (!porCodigo && Repite_Conceptos))
        return;
    // While this is down, a search by code that starts inside this one returns at once.
    Busqueda_Activa = false;
    if (const auto cint = Arts::Busca_Articulo(porCodigo, texto, m_catalogo)) {
        if (*cint != CodInt_Actual)
            Muestra(*cint);
        cmdAdd->setText(kModificarArts);
    } else {
        cmdAdd->setText(kAceptarArts);
    }
    Busqueda_Activa = true;
}

// Collects the card for Arts::Valida and returns its message, which is empty when the card may be
// saved. The check may alter the code it was given, and the box takes the altered one, so Graba,
// which reads the boxes afterwards, stores the code that was checked.
QString frmArts::Valida()
{
    Arts::Datos_Valida d;
    d.codigo = codigo->text();
    d.concepto = concepto->text();
    d.actuales = actuales->text();
    d.actualesMostradas = m_existenciasMostradas;
    d.minimas = minimas->text();
    d.maximas = maximas->text();
    d.precios = {{QStringLiteral("Precio de compra (base)"), puc->text()},
                 {QStringLiteral("Precio de compra (B.+Impuestos)"), pucimp->text()},
                 {QStringLiteral("Precio de venta (base)"), pvp->text()},
                 {QStringLiteral("Precio de venta (B.+Impuestos)"), pvpImp->text()}};
    // The selected level is already in the list through the boxes, so just the others are added.
    // With 3 levels and level 2 on screen, levels 1 and 3 give two entries each, four in total.
    for (int nivel = 1; nivel <= m_precios.Num_Niveles(); ++nivel)
        if (nivel != m_precios.Nivel()) {
            d.precios.push_back({QStringLiteral("Precio de venta (base) del nivel %1").arg(nivel), m_precios.PBase_Nivel(nivel)});
            d.precios.push_back({QStringLiteral("Precio de venta (B.+Impuestos) del nivel %1").arg(nivel),
                                 m_precios.PBaseImp_Nivel(nivel)});
        }
    d.CodInt_Actual = CodInt_Actual;
    d.Mascara_Codigo = Mascara_Codigo;
    d.Repite_Conceptos = Repite_Conceptos;
    d.perfil = Basico::Perfil_Actual;
    d.catalogo = m_catalogo;
    const QString mensaje = Arts::Valida(d);
    if (d.codigo != codigo->text())
        codigo->setText(d.codigo);
    return mensaje;
}

// Hands the typed values and the snapshots from the last reading to Arts::alta. On success the
// snapshots are renewed from what is stored. On failure the message is shown and the card keeps
// what was typed, except for a stock that changed meanwhile.
bool frmArts::Graba()
{
    Arts::Ficha f;
    f.CodInt_Actual = CodInt_Actual;
    f.codigo = codigo->text();
    f.txtReferencia = txtReferencia->text();
    f.lblRuta = lblRuta->text();
    f.concepto = concepto->text();
    f.marca = marca->currentText();
    f.familia = familia->currentText();
    f.proveedor = proveedor->currentText();
    f.observaciones = observaciones->toPlainText();
    f.actuales = actuales->text();
    f.actualesMostradas = m_existenciasMostradas;
    f.leida = m_leida;
    f.nivelesLeidos = m_nivelesLeidos;
    f.componentesLeidos = m_componentesLeidos;
    f.minimas = minimas->text();
    f.maximas = maximas->text();
    f.precios = m_precios;
    f.chRebaja = chRebaja->isChecked();
    f.control = control->isChecked();
    // Both catalogues save into one field: an index from 0 to 4 from the list, or 0 or 1 from the
    // tick box.
    f.cmbEspecifica = m_catalogo == Arts::Catalogo::Arts ? cmbEspecifica->currentIndex() : int(chEspecifica->isChecked());
    f.Check1 = Check1->isChecked();
    f.cmbUMedida = cmbUMedida->currentText();
    f.txtPeso = txtPeso->text();
    f.compuesto = m_compuesto;
    f.catalogo = m_catalogo;
    QString error;
    std::optional<double> guardadas;
    // After a save the article is read back by the code in f and not by the member, which is still
    // -1 on a card that started as new.
    if (Arts::alta(f, &error, &guardadas)) {
        // What the card shows is now what is stored.
        m_leida = Arts::Lee_Articulo(f.CodInt_Actual, m_catalogo);
        // Cleared before reading, so that no outdated level prices remain as a snapshot if the
        // database does not open.
        m_nivelesLeidos.reset();
        if (auto db = Arts::abreArticulos(true); db && m_precios.Num_Niveles() > 1)
            m_nivelesLeidos = Arts::Niveles_Guardados(*db, f.CodInt_Actual, m_precios.Num_Niveles(), m_catalogo);
        // (the lines as stored now, another till's merged in)
        if (m_catalogo == Arts::Catalogo::Arts) {
            m_compuesto.Componentes = CArts::Carga_Compuestos(f.CodInt_Actual);
            m_componentesLeidos = m_compuesto.Componentes;
        }
        return true;
    }
    // Stock moved meanwhile: the card shows it now, and a stock typed again is saved over it.
    if (guardadas) {
        actuales->setText(Arts::Texto_Existencias(*guardadas));
        // The remembered stock moves along with the box. Otherwise the next attempt would be
        // compared with the old figure and stopped again by the same movement.
        m_existenciasMostradas = guardadas;
    }
    platform::msgBox(error, platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Atención"));
    return false;
}

// Turns the card back into a blank new article after a save, and from Borra. Restaura covers the
// boxes; the code, the composite and the captions are reset here. If cmdAdd kept its modify
// caption, the next accept would be taken for a change to a stored article.
void frmArts::Limpia_Tras_Grabar()
{
    CodInt_Actual = -1;
    Rellena_Listas();
    Restaura();
    proveedor->setEditText(QString());
    actuales->clear();
    minimas->clear();
    maximas->clear();
    Command2->setText(kRestaurarArts);
    cmdAdd->setText(kAceptarArts);
    codOculto->setText(QStringLiteral("-1"));
    m_compuesto = CArts::Compuesto();
}

// The accept button, F6 and Enter in maximas meet here. The enabled state of cmdOk doubles as a
// lock: it goes off for the duration of the work, so a second accept that arrives while a message
// is open returns at once. Each path that leaves the card open turns it on again.
void frmArts::Acepta_Articulo()
{
    if (!cmdOk->isEnabled())
        return;
    cmdOk->setEnabled(false);
    // The prices on screen are put under their level first, because the check and the save also go
    // through the prices held by level.
    m_precios.Guarda_Precios_Nivel();
    // Read now, because Limpia_Tras_Grabar sets the caption back to kAceptarArts and the
    // difference would be lost.
    const bool nuevo = cmdAdd->text() == kAceptarArts;
    const QString mensaje = Valida();
    // A refused check keeps the card open with what was typed.
    if (!mensaje.isEmpty()) {
        platform::aviso(mensaje);
        cmdOk->setEnabled(true);
        return;
    }
    // Copied after the check, which may have altered the code, and before the card is emptied.
    const Arts::Articulo_Linea linea{codigo->text(), puc->text(), pvp->text(), pvpImp->text(),
                                     cmbImpVenta->currentText()};
    if (!Graba()) {
        cmdOk->setEnabled(true);
        return;
    }
    // The line names the article only once it is stored.
    if (nuevo && iMision == 2 && m_editor)
        Arts::Escribe_Linea(*m_editor, iPos, linea);
    Limpia_Tras_Grabar();
    // A change to a stored article is reflected in an open search window; a newly created one does
    // not trigger the search again.
    if (!nuevo && (iMision == 3 || m_catalogo != Arts::Catalogo::Arts))
        Refresca_Busqueda();
    // A card opened for a line or for one stored article is done now. cmdOk stays disabled while
    // the window closes.
    if (iMision == 2 || iMision == 3) {
        close();
        return;
    }
    cmdOk->setEnabled(true);
}

void frmArts::cmdAdd_Click()
{
    // Saving through the access key checks the card as the accept button does.
    const QString mensaje = Valida();
    if (!mensaje.isEmpty()) {
        platform::aviso(mensaje);
        return;
    }
    // The card stays open after this save, whatever its mission. If the save fails, Graba has
    // already shown the message and what was typed remains.
    if (Graba())
        Limpia_Tras_Grabar();
}

// Serves three buttons, told apart by number: 1 is Command1, 2 is Command2 and 6 is Command6.
// While Command2 reads kRestaurarArts, a press just blanks the card, with no right checked and no
// question asked. Otherwise it is a deletion: answering No leaves the card untouched for button 1,
// but with the other two the card is still emptied, without deleting.
void frmArts::Borra(int boton)
{
    if (Command2->text() == kRestaurarArts) {
        Restaura();
        CodInt_Actual = -1;
        cmdAdd->setText(kAceptarArts);
        return;
    }
    if (!Vendedores::Comprueba_Derecho(Vendedores::GestionArticulos))
        return;
    const bool si = platform::msgBox(QStringLiteral("¿ Está seguro de borrar el presente artículo ?"),
                                     platform::MsgButtons::YesNo, platform::MsgIcon::None, QStringLiteral("Atención"))
        == platform::MsgResult::Yes;
    if (!si && boton == 1)
        return;
    if (si) {
        // Abre_Articulo set this code together with the delete caption, so past the test at the
        // top it is the article the card was opened on. A failed deletion leaves the card as it
        // was.
        if (!Arts::Borrar(codOculto->text().toInt(), m_catalogo)) {
            platform::aviso(QStringLiteral("No se ha podido borrar el artículo."));
            return;
        }
    }
    Limpia_Tras_Grabar();
    if (boton == 1) {
        Command6->show();
        Refresca_Busqueda();
        // The main card closes; the catalogue's stays for the next article.
        if (m_catalogo == Arts::Catalogo::Arts)
            close();
    }
}

// Does nothing when no search window is open.
void frmArts::Refresca_Busqueda()
{
    if (frmLocArts* loc = frmLocArts::Instancia())
        loc->Localizar();
}

// The model applies the correction to its prices and may name the box to go to next; with no box
// named, the focus stays where it is.
void frmArts::ActualizaPrecios(int Corrector, int Opcion, double Porcentaje)
{
    const auto foco = m_precios.ActualizaPrecios(Corrector, Opcion, Porcentaje);
    Muestra_Precios();
    if (foco)
        caja(*foco)->setFocus();
}

// Handles the clickable labels, the picture, and the focus and keys of the controls it is
// installed on. Returning true swallows the event, false lets the control handle it too. The tests
// are ordered: mouse events first, then the notes' focus, then focus loss, and past that point
// just key presses remain.
bool frmArts::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label9 && e->type() == QEvent::MouseButtonRelease) {
        frmCor::Entrar(QStringLiteral("UMedida"), QStringLiteral("Unidades de peso y volumen"));
        return true;
    }
    // A double click on the picture opens its file with the system's viewer.
    if ((o == Picture2 || o == Image1) && e->type() == QEvent::MouseButtonDblClick) {
        if (Arts::Es_Imagen(lblRuta->text()))
            platform::openDocument(lblRuta->text());
        return true;
    }
    if (o == Label5 && e->type() == QEvent::MouseButtonRelease) {
        frmAsistImpu::Entrar(Basico::areaPrincipal(), this);
        // Prices may already be on the card, so they are worked out again with the taxes now
        // picked.
        Rellena_Impuestos(true);
        return true;
    }
    // The notes only change colour: their text is not selected.
    if (o == observaciones && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        QPalette paleta = observaciones->palette();
        paleta.setColor(QPalette::Base, e->type() == QEvent::FocusIn ? Basico::Color_Resaltado : Basico::Color_Normal);
        observaciones->setPalette(paleta);
        return false;
    }
    // The searches are queued so that they run once the focus has finished moving. Muestra can
    // replace the whole card and sets the focus itself, which would clash with a change of focus
    // still under way.
    if (e->type() == QEvent::FocusOut) {
        if (o == codigo)
            QMetaObject::invokeMethod(this, [this] { Busca(true); }, Qt::QueuedConnection);
        else if (o == concepto)
            QMetaObject::invokeMethod(this, [this] { Busca(false); }, Qt::QueuedConnection);
        for (Caja c : {Caja::puc, Caja::pucimp, Caja::pvp, Caja::pvpImp})
            if (o == caja(c)) {
                // Leaving a price box tells the model that the entry is finished, and the boxes
                // then take the texts it settles on.
                m_precios.Sale(c);
                Muestra_Precios();
            }
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == actuales || o == minimas || o == maximas) {
        // A typed comma goes in as a point at the cursor, so 2,5 is entered as 2.5. The original
        // key is swallowed, or both characters would appear.
        if (k->text() == QStringLiteral(",")) {
            auto* box = static_cast<QLineEdit*>(o);
            box->insert(QStringLiteral("."));
            return true;
        }
        // Enter walks from actuales to minimas to maximas, and in the last one it accepts the
        // card.
        if (enter) {
            if (o == maximas)
                Acepta_Articulo();
            else
                (o == actuales ? minimas : maximas)->setFocus();
            return true;
        }
        return false;
    }
    // The notes keep their keys, so that Enter can start a new line there.
    if (o == observaciones)
        return false;
    if (o == marca || o == familia || o == proveedor) {
        // The length at which typing stops, since these lists have no limit of their own: with 28
        // characters in marca another letter goes in, with 29 it is swallowed. Keys that produce
        // no text, such as the arrows, still pass.
        const int limite = o == proveedor ? 100 : 29;
        auto* l = static_cast<QComboBox*>(o);
        // The focus moves before the length test, so Enter goes on to the next control even from a
        // full box.
        if (enter)
            (o == marca ? static_cast<QWidget*>(familia) : o == familia ? static_cast<QWidget*>(proveedor)
                                                                        : static_cast<QWidget*>(observaciones))
                ->setFocus();
        if (l->currentText().size() >= limite && (!k->text().isEmpty() || k->key() == Qt::Key_Backspace || enter))
            return true;
        return enter;
    }
    if (!enter)
        return false;
    // Enter acts like Tab along two stretches: from the code to the brand, and from the purchase
    // base through the sale prices to the stock. A control without a successor here keeps its
    // Enter.
    QWidget* siguiente = nullptr;
    if (o == codigo)
        siguiente = txtReferencia;
    else if (o == txtReferencia)
        siguiente = concepto;
    else if (o == concepto)
        siguiente = marca;
    else if (o == puc)
        siguiente = pucimp;
    else if (o == pucimp)
        siguiente = pvp;
    else if (o == pvp)
        siguiente = pvpImp;
    else if (o == pvpImp)
        siguiente = actuales;
    if (siguiente) {
        siguiente->setFocus();
        return true;
    }
    return false;
}

// A card opened for a document line has its editor refresh the lists on closing, whether or not an
// article was saved. The mission and the editor are then dropped, because the window object
// outlives this call until its delayed deletion and must not reach the document again.
void frmArts::closeEvent(QCloseEvent* e)
{
    if (iMision == 2) {
        if (m_editor)
            m_editor->Refresca_Listas();
    }
    iMision = 1;
    m_editor = nullptr;
    QWidget::closeEvent(e);
}
