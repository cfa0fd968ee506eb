/*
 * Shows one supplier on a card for entering, changing or deleting it. Muestra_Ficha copies the
 * record m_ficha into the boxes and Lee_Ficha copies them back, while loading, saving and deleting
 * are left to Provs. Nuevo and Modificar open the single card in one of two states, and the state
 * lives in the captions of two hidden buttons that later steps compare. After a saved change or a
 * delete, an open supplier search is run again so that its list follows.
 */
#include "masters/windows/frmProvs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Avisos_Fichas.h"
#include "masters/windows/frmAsistRec.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"

using namespace Provs;

namespace {

QPointer<frmProvs> g_fichaProvs;

// These captions are state as well as text: Lee_Ficha compares cmdAdd with kProvsModificar, and
// Restaurar_O_Borrar compares Command1 with kProvsRestaurar. Set the buttons through these
// constants only, and keep the two captions of each button different.
const QString kProvsNuevo = QStringLiteral("&Aceptar");
const QString kProvsModificar = QStringLiteral("&Modificar");
const QString kProvsRestaurar = QStringLiteral("&Restaurar");
const QString kProvsBorrar = QStringLiteral("&Borrar");

struct Caja_Proveedor {
    // A Campo value, used both as the index into m_campos and as the number in the box's object
    // name.
    int indice;
    const char* etiqueta;
    const char* nombreEtiqueta;
    int longitud;   // 0: no limit
    int fila, col, ancho;   // place in the card's grid
};

// In the order of the card's rows (and of tab and Enter).
const Caja_Proveedor kProvsCajas[] = {
    {Campo::Proveedor, "Provee&dor:", "lblLabels(0)", 100, 0, 3, 1},
    {Campo::Cif, "Ci&f.:", "lblLabels(17)", 20, 0, 5, 1},
    {Campo::Calle, "&Dirección:", "lblLabels(1)", 100, 1, 1, 5},
    {Campo::PContacto, "P.Co&ntacto:", "lblLabels(15)", 100, 2, 1, 5},
    {Campo::Poblacion, "Po&blación:", "lblLabels(2)", 30, 3, 1, 1},
    {Campo::Provincia, "&Provincia:", "lblLabels(3)", 30, 3, 3, 1},
    {Campo::Cpostal, "C.Postal&:", "lblLabels(4)", 10, 3, 5, 1},
    {Campo::Tfno1, "&Tfno. 1:", "lblLabels(5)", 15, 4, 1, 1},
    {Campo::Tfno2, "T&fno. 2:", "lblLabels(6)", 15, 4, 3, 1},
    {Campo::Movil, "Mó&vil:", "lblLabels(7)", 15, 4, 5, 1},
    {Campo::Fax, "Fa&x:", "lblLabels(8)", 15, 5, 1, 1},
    {Campo::EMail, "E&. Mail:", "lblLabels(9)", 50, 5, 3, 3},
    {Campo::Datos_Bancarios, "Datos &Bancarios:", "lblLabels(16)", 255, 6, 1, 5},
    {Campo::Observaciones, "Observac&iones:", "lblLabels(10)", 255, 7, 1, 5},
};

// Never seen by the user, but the boxes must exist: Muestra_Ficha and Lee_Ficha run over all
// Num_Campos indices and would meet a null widget for any field missing from both tables.
const Caja_Proveedor kProvsOcultas[] = {
    {Campo::UCPtas, "R. Eq.:", "lblLabels(11)", 0, 0, 0, 1},
    {Campo::UCEuros, "Eur&os:", "lblLabels(12)", 0, 1, 0, 1},
    {Campo::UCFecha, "Fec&ha:", "lblLabels(13)", 15, 2, 0, 1},
    {Campo::Albaran, "Cod. Albará&n:", "lblLabels(14)", 15, 3, 0, 1},
};

// The box Enter moves to; -1 saves.
int siguienteProv(int i)
{
    switch (i) {
    case Campo::Proveedor: return Campo::Cif;
    case Campo::Cif: return Campo::Calle;
    case Campo::Calle: return Campo::PContacto;
    case Campo::PContacto: return Campo::Poblacion;
    case Campo::Poblacion: return Campo::Provincia;
    case Campo::Provincia: return Campo::Cpostal;
    case Campo::Cpostal: return Campo::Tfno1;
    case Campo::Observaciones: return -1;
    // From Tfno1 up to the field before Observaciones, Enter goes to the next index. Any other
    // index gives -2, which Enter_En takes as staying where it is.
    default: return i >= Campo::Tfno1 && i < Campo::Observaciones ? i + 1 : -2;
    }
}

bool multilinea(int i)
{
    return i == Campo::Datos_Bancarios || i == Campo::Observaciones;
}

} // namespace

frmProvs* frmProvs::Abierta()
{
    return g_fichaProvs.data();
}

frmProvs* frmProvs::Nuevo(QMdiArea* area)
{
    return form_support::showSingle(g_fichaProvs, area, [](frmProvs* f) {
        // Only the fields are emptied. The code is left alone, so a freshly built card keeps the
        // one proposed in its constructor.
        for (QString& c : f->m_ficha.Campos)
            c.clear();
        f->Muestra_Ficha();
        f->Estado_Nuevo();
    });
}

frmProvs* frmProvs::Modificar(const QString& nombre, QMdiArea* area)
{
    // What was typed in an open card and not saved is dropped.
    if (g_fichaProvs)
        delete g_fichaProvs.data();
    // Deleting the old card above empties the guarded pointer at once, whereas closing it would
    // only schedule the deletion. The lambda holds nombre by reference, so it has to run before
    // this call returns.
    return form_support::showSingle(g_fichaProvs, area, [&nombre](frmProvs* f) {
        // Muestra receives nothing but the record, so the name to look up travels in Tipo_Envio
        // and must be set first.
        f->m_ficha.Tipo_Envio = nombre;
        Provs::Muestra(f->m_ficha);
        // Set after loading, so the record is in modify mode whatever Muestra left there.
        f->m_ficha.Estado = Modo::Modificar;
        f->Muestra_Ficha();
        f->Estado_Modificar();
    });
}

frmProvs::frmProvs(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProvs"));
    setWindowTitle(QStringLiteral("Proveedores"));
    Construye();
    platform::resizeTwips(this, 9435, 5415);
    if (!ConfGral::Usa_Codigo_Proveedor()) {
        txtCodigo->hide();
        // Found by the object name that Construye gives the label; if the two names stop matching,
        // findChild returns null and this call fails.
        findChild<QLabel*>(QStringLiteral("lblLabels(21)"))->hide();
    }
    // Every new supplier gets a code, shown or not.
    m_ficha.Codigo = Provs::Codigo_Propuesto();
    txtCodigo->setText(m_ficha.Codigo);
    Basico::resaltaCampos(this, true, Basico::Campos::CajasDeTexto);
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Graba_Proveedor(); });
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmProvs::~frmProvs() = default;

void frmProvs::Construye()
{
    auto* rejilla = new QGridLayout(this);
    auto* lblCodigo = new QLabel(QStringLiteral("&Código:"), this);
    lblCodigo->setObjectName(QStringLiteral("lblLabels(21)"));
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setMaxLength(100);
    lblCodigo->setBuddy(txtCodigo);
    rejilla->addWidget(lblCodigo, 0, 0);
    rejilla->addWidget(txtCodigo, 0, 1);
    // The supplier box does not exist yet when this is connected; m_campos is read only when Enter
    // is pressed.
    connect(txtCodigo, &QLineEdit::returnPressed, this, [this] { m_campos[Campo::Proveedor]->setFocus(); });

    // Builds one label and box from a table entry and registers the box in m_campos. The label
    // sits one column to the left: Proveedor, with col 3, has its label in column 2, and Calle,
    // with col 1 and ancho 5, covers columns 1 to 5. An entry with col 0 has no column to its
    // left, so its label shares column 0.
    auto nuevaCaja = [this](const Caja_Proveedor& c, QWidget* padre, QGridLayout* destino) {
        auto* etiqueta = new QLabel(QString::fromUtf8(c.etiqueta), padre);
        etiqueta->setObjectName(QLatin1String(c.nombreEtiqueta));
        QWidget* caja = nullptr;
        if (multilinea(c.indice)) {
            auto* texto = new QPlainTextEdit(padre);
            texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Without this, Tab would type a tab character instead of moving to the next box.
            texto->setTabChangesFocus(true);
            texto->setFixedHeight(40);
            caja = texto;
        } else {
            auto* linea = new QLineEdit(padre);
            if (c.longitud)
                linea->setMaxLength(c.longitud);
            const int i = c.indice;
            // Only the single-line boxes have this signal; Enter in the multi-line ones is caught
            // in eventFilter. The index is captured by value, so each box keeps its own.
            connect(linea, &QLineEdit::returnPressed, this, [this, i] { Enter_En(i); });
            caja = linea;
        }
        caja->setObjectName(QStringLiteral("txtFields(%1)").arg(c.indice));
        caja->installEventFilter(this);
        etiqueta->setBuddy(caja);
        destino->addWidget(etiqueta, c.fila, c.col - 1 < 0 ? 0 : c.col - 1);
        destino->addWidget(caja, c.fila, c.col, 1, c.ancho);
        m_campos[size_t(c.indice)] = caja;
    };
    for (const Caja_Proveedor& c : kProvsCajas)
        nuevaCaja(c, this, rejilla);

    auto* label2 = new QLabel(QStringLiteral("Rec.equivalencia:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    chRecargo = new QCheckBox(this);
    chRecargo->setObjectName(QStringLiteral("chRecargo"));
    rejilla->addWidget(label2, 8, 0);
    rejilla->addWidget(chRecargo, 8, 1);
    // Ticked, also by showing a supplier: the surcharge print assistant for purchases.
    connect(chRecargo, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            frmAsistRec::Entrar(false, this);
    });

    auto* botones = new QHBoxLayout;
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Restaurar"), int(QStyle::SP_BrowserReload));
    Command3 = Basico::botonImagen(this, QStringLiteral("Command3"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    botones->addStretch();
    botones->addWidget(Command6);
    botones->addWidget(Command3);
    botones->addWidget(cmdOk);
    botones->addWidget(command7);
    rejilla->addLayout(botones, 8, 2, 1, 4);
    // The visible buttons lead to the same method, and the caption of Command1 decides whether it
    // empties or deletes. The argument only says whether the card closes afterwards.
    connect(Command6, &QPushButton::clicked, this, [this] { Restaurar_O_Borrar(false); });
    connect(Command3, &QPushButton::clicked, this, [this] { Restaurar_O_Borrar(true); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Proveedor(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });

    // Kept out of sight: the last purchase, and the buttons that hold the card's state.
    auto* frame1 = new QGroupBox(QStringLiteral("Última Compra:"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* rejillaOculta = new QGridLayout(frame1);
    for (const Caja_Proveedor& c : kProvsOcultas)
        nuevaCaja(c, frame1, rejillaOculta);
    Command1 = new QPushButton(kProvsRestaurar, frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdAdd = new QPushButton(kProvsNuevo, frame1);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdClose = new QPushButton(QStringLiteral("&Cancelar"), frame1);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    rejillaOculta->addWidget(Command1, 4, 0);
    rejillaOculta->addWidget(cmdAdd, 5, 0);
    rejillaOculta->addWidget(cmdClose, 6, 0);
    rejilla->addWidget(frame1, 9, 0, 1, 6);
    // Hiding the frame hides everything in it, but its boxes and buttons go on holding their text,
    // which the card relies on.
    frame1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { Restaurar_O_Borrar(false); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Graba_Proveedor(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
}

QString frmProvs::textoCaja(int i) const
{
    QWidget* w = m_campos[size_t(i)];
    // A plain text edit has no length limit of its own, so the text is cut here to the 255
    // characters its table entry allows: of 300 typed, the first 255 reach the record. The other
    // boxes are limited while typing.
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText().left(255);
    return static_cast<QLineEdit*>(w)->text();
}

void frmProvs::ponCaja(int i, const QString& texto)
{
    QWidget* w = m_campos[size_t(i)];
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(texto);
    else
        static_cast<QLineEdit*>(w)->setText(texto);
}

void frmProvs::Muestra_Ficha()
{
    for (int i = 0; i < Num_Campos; ++i)
        ponCaja(i, m_ficha.Campos[size_t(i)]);
    txtCodigo->setText(m_ficha.Codigo);
    chRecargo->setChecked(m_ficha.Recargo);
}

void frmProvs::Lee_Ficha()
{
    for (int i = 0; i < Num_Campos; ++i)
        m_ficha.Campos[size_t(i)] = textoCaja(i);
    m_ficha.Codigo = txtCodigo->text();
    m_ficha.Recargo = chRecargo->isChecked();
    // The state comes from the button and not from the record, so the mode follows the last call
    // to Estado_Nuevo or Estado_Modificar.
    m_ficha.Estado = cmdAdd->text() == kProvsModificar ? Modo::Modificar : Modo::Nuevo;
}

void frmProvs::Estado_Nuevo()
{
    // The code box is not part of m_campos, so a card coming from modify mode has to enable it
    // separately, as the delete does.
    for (QWidget* caja : m_campos)
        caja->setEnabled(true);
    cmdAdd->setText(kProvsNuevo);
    cmdClose->setText(QStringLiteral("&Salir"));
    Command1->setText(kProvsRestaurar);
    Command6->show();
    Command3->hide();
    m_campos[Campo::Proveedor]->setFocus();
}

void frmProvs::Estado_Modificar()
{
    // The code of an existing supplier cannot be edited, though Lee_Ficha still reads it from the
    // disabled box.
    txtCodigo->setEnabled(false);
    cmdAdd->setText(kProvsModificar);
    Command1->setEnabled(true);
    Command1->setText(kProvsBorrar);
    Command6->hide();
    Command3->show();
}

void frmProvs::Graba_Proveedor()
{
    // The boxes must be read first, since Provs sees only the record. The accept button is off
    // during the save, so a click on it cannot start a second one.
    Lee_Ficha();
    cmdOk->setEnabled(false);
    const Grabacion r = Provs::Graba_Proveedor(m_ficha);
    cmdOk->setEnabled(true);
    if (r == Grabacion::Grabado)
        Provs::Avisa_Grabacion();
    // Only a saved change closes the card; a new supplier leaves it open for the next entry.
    if (r == Grabacion::Grabado && m_ficha.Estado == Modo::Modificar) {
        // An open supplier search shows the change.
        if (auto* busqueda = frmLocProveedores::Abierta())
            busqueda->Localizar();
        form_support::closeForm(this);
        return;
    }
    // Reached after a new supplier, saved or not, and after a change that was not saved. The boxes
    // are filled again from the record as the save left it.
    Muestra_Ficha();
    // A refusal with an empty code sends the user to the code box, provided it is shown and can be
    // edited; otherwise a new supplier continues at the name.
    if (m_ficha.Codigo.isEmpty() && r == Grabacion::Rechazado && txtCodigo->isVisibleTo(this) && txtCodigo->isEnabled())
        txtCodigo->setFocus();
    else if (m_ficha.Estado == Modo::Nuevo)
        m_campos[Campo::Proveedor]->setFocus();
}

void frmProvs::Restaurar_O_Borrar(bool cierra)
{
    // On a new card the field boxes are just emptied without asking; the code and the surcharge
    // tick stay as they are.
    if (Command1->text() == kProvsRestaurar) {
        for (int i = 0; i < Num_Campos; ++i)
            ponCaja(i, QString());
        if (cierra)
            form_support::closeForm(this);
        return;
    }
    if (platform::pregunta(QStringLiteral("¿ Está seguro de eliminar el presente proveedor ?"))) {
        // Brings the record up to date with the boxes, including the code, before it is passed to
        // the delete.
        Lee_Ficha();
        if (Provs::Borrar(m_ficha)) {
            if (auto* busqueda = frmLocProveedores::Abierta())
                busqueda->Localizar();
            // After a successful delete the card turns into one for a new supplier. The fresh code
            // is set last, because Muestra_Ficha would overwrite the box with the code still in
            // the record.
            Muestra_Ficha();
            Estado_Nuevo();
            txtCodigo->setEnabled(true);
            m_ficha.Codigo = Provs::Codigo_Propuesto();
            txtCodigo->setText(m_ficha.Codigo);
        }
    }
    if (cierra)
        form_support::closeForm(this);
}

void frmProvs::Enter_En(int i)
{
    const int siguiente = siguienteProv(i);
    if (siguiente == -1) {
        Graba_Proveedor();
        return;
    }
    // Catches -2 before it could be used as an index into m_campos.
    if (siguiente < 0)
        return;
    QWidget* destino = m_campos[size_t(siguiente)];
    // isVisibleTo asks whether the box would show once the card does, so it also works while the
    // card itself is not on screen; boxes in the hidden frame fail the test.
    if (destino->isEnabled() && destino->isVisibleTo(this))
        destino->setFocus();
}

bool frmProvs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const QString t = tecla->text();
        // The data boxes refuse the two quote characters.
        if (t == QLatin1String("'") || t == QLatin1String("\""))
            return true;
        // Enter in the notes saves; in the bank details it moves on.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && qobject_cast<QPlainTextEdit*>(watched)) {
            // There are just two multi-line boxes, so whatever is not Observaciones must be
            // Datos_Bancarios; a third one would need its own case here. Returning true afterwards
            // keeps the line break out of the text.
            Enter_En(watched == m_campos[Campo::Observaciones] ? int(Campo::Observaciones) : int(Campo::Datos_Bancarios));
            return true;
        }
    }
    // All other keys go on to the box, including Enter in a single-line one, which then emits
    // returnPressed.
    return QWidget::eventFilter(watched, event);
}
