/*
 * Creates, shows, changes, deletes and prints vouchers in one modal dialog. m_Ano and m_ID name
 * the voucher on show, with -1 for a new one, and Muestra_Vale refills the boxes from them.
 * m_leido keeps the voucher as it was read, for saving and deleting, and m_propuesto the number
 * offered for a new one. On accepting, the voucher either goes to the sale's callback, and the
 * dialog closes, or is stored here, and the dialog stays open on a new one.
 */
#include "cash/windows/frmVales.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Clientes_datos.h"
#include "masters/windows/frmClientesModal.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/key_presses.h"
#include "sales/Vales_Impresion.h"

namespace {

const QString kValesFormato = QStringLiteral("dd/MM/yyyy");

void valesAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

} // namespace

// Returns true if a voucher was saved at some point while the dialog was open, even when it was
// then closed with Escape.
bool frmVales::Entrar(qint32 ID_Entrada, int Ano_Entrada, double importe, const QString& Cliente, int TipoEntrada,
                      Vales::Graba_Con_Vale graba, QWidget* parent)
{
    frmVales ventana(parent);
    ventana.m_Ano = Ano_Entrada;
    ventana.m_ID = ID_Entrada;
    ventana.m_Origen = TipoEntrada;
    ventana.m_graba = std::move(graba);
    if (ID_Entrada == -1) {
        // Must run before the amount and customer of the caller are set, because it clears both
        // boxes.
        ventana.Limpia_Campos();
        if (importe != 0)
            ventana.txtImporte->setText(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe));
        ventana.cmbCliente->setEditText(Cliente);
        // A new voucher has no redemption date to show, so its label, box and calendar button are
        // hidden.
        for (QWidget* w : std::initializer_list<QWidget*> {ventana.Label4, ventana.txtFechaDev, ventana.Picture1})
            w->hide();
        ventana.Command6->show();
        ventana.Command2->hide();
    } else {
        ventana.Muestra_Vale();
    }
    ventana.cmbCliente->setFocus();
    Basico::Centra_Formulario(&ventana);
    // A scan types no customer nor amount, and its Enter accepts nothing.
    const platform::QuestionKeys teclas(platform::QuestionKeys::Kind::Entry, &ventana);
    // The key guard above lives until this function returns, so it covers the whole time the
    // dialog is open.
    ventana.exec();
    return ventana.m_grabado;
}

frmVales::frmVales(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVales"));
    setWindowTitle(QStringLiteral("Vales"));
    // The selector goes by object name, so it has to match the name set above; the colour then
    // applies to the dialog and not to its controls.
    setStyleSheet(QStringLiteral("QDialog#frmVales { background-color: rgb(192, 192, 255); }"));
    auto* r = new QGridLayout(this);
    // Puts the label in the given column and its control in the next, and returns the label for
    // callers that need to hide it later.
    const auto etiqueta = [this, r](const QString& texto, QWidget* control, int fila, int col) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(control);
        r->addWidget(l, fila, col);
        r->addWidget(control, fila, col + 1);
        return l;
    };
    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    etiqueta(QStringLiteral("&Número:"), txtNumero, 0, 0);
    auto* Picture5 = Basico::botonImagen(this, QStringLiteral("Picture5"), QString(), int(QStyle::SP_ArrowUp));
    auto* Picture4 = Basico::botonImagen(this, QStringLiteral("Picture4"), QString(), int(QStyle::SP_ArrowDown));
    auto* flechas = new QHBoxLayout;
    flechas->addWidget(Picture5);
    flechas->addWidget(Picture4);
    r->addLayout(flechas, 0, 2);
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    etiqueta(QStringLiteral("&Fecha:"), txtFecha, 0, 3);
    auto* Picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    r->addWidget(Picture6, 0, 5);
    cmbCliente = new QComboBox(this);
    cmbCliente->setObjectName(QStringLiteral("cmbCliente"));
    cmbCliente->setEditable(true);
    cmbCliente->setInsertPolicy(QComboBox::NoInsert);
    cmbCliente->lineEdit()->setMaxLength(100);
    etiqueta(QStringLiteral("&Cliente:"), cmbCliente, 1, 0);
    // Placing the box a second time replaces the single cell given by etiqueta with one spanning
    // columns 1 to 4.
    r->addWidget(cmbCliente, 1, 1, 1, 4);
    auto* Command4 = Basico::botonImagen(this, QStringLiteral("Command4"), QString(), int(QStyle::SP_FileDialogContentsView));
    Command4->setToolTip(QStringLiteral("Localizar Clientes"));
    r->addWidget(Command4, 1, 5);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    etiqueta(QStringLiteral("&Importe:"), txtImporte, 2, 0);
    txtFechaDev = new QLineEdit(this);
    txtFechaDev->setObjectName(QStringLiteral("txtFechaDev"));
    Label4 = etiqueta(QStringLiteral("Recuperado el:"), txtFechaDev, 2, 3);
    Label4->setObjectName(QStringLiteral("Label4"));
    Picture1 = Basico::botonImagen(this, QStringLiteral("Picture1"), QString(), int(QStyle::SP_FileDialogInfoView));
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    r->addWidget(Picture1, 2, 5);
    auto* botones = new QHBoxLayout;
    auto* Command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Restaurar"), int(QStyle::SP_BrowserReload));
    Command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QPushButton* b : {Command26, Command6, Command2, cmdOk, Command7}) {
        // Otherwise Enter in a box would also press a button; the returnPressed connections below
        // decide what Enter does.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    r->addLayout(botones, 3, 0, 1, 6);
    // This order also serves Enter in the amount: with the redemption date hidden, the next box in
    // the chain is the number.
    setTabOrder(cmbCliente, txtImporte);
    setTabOrder(txtImporte, txtFechaDev);
    setTabOrder(txtFechaDev, txtNumero);
    setTabOrder(txtNumero, txtFecha);

    // Kept besides the entries of the box because Comprueba_Cliente checks typed names against it.
    m_clientes = Clientes::Nombres_Clientes();
    cmbCliente->addItems(m_clientes);

    connect(Picture5, &QPushButton::clicked, this, [this] {
        // A text that is not a number converts to 0, so the arrow then goes to 1.
        txtNumero->setText(QString::number(txtNumero->text().trimmed().toLongLong() + 1));
        Localiza_Vale();
    });
    connect(Picture4, &QPushButton::clicked, this, [this] {
        // Stops at 0: from there the same number is simply looked up again.
        const qint64 n = txtNumero->text().trimmed().toLongLong();
        if (n > 0)
            txtNumero->setText(QString::number(n - 1));
        Localiza_Vale();
    });
    connect(Picture6, &QPushButton::clicked, this, [this] { frmCalendar::Fija_Fecha(txtFecha); });
    connect(Picture1, &QPushButton::clicked, this, [this] { frmCalendar::Fija_Fecha(txtFechaDev); });
    connect(Command4, &QPushButton::clicked, this, [this] { Busca_Cliente(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Imprime_Vale(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Restaura_Vale(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Elimina_Vale(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // The question comes before validation; the answer is used only once the voucher has been
        // stored.
        Acepta_Vale(platform::pregunta(QStringLiteral("¿Desea imprimir el vale?")));
    });
    connect(Command7, &QPushButton::clicked, this, [this] { reject(); });
    // Enter moves on; only the redemption date box accepts, once a press. With that box hidden
    // (a new voucher) Enter in the amount goes on to the next box and stores nothing.
    connect(txtNumero, &QLineEdit::returnPressed, this, [this] { txtFecha->setFocus(); });
    connect(txtFecha, &QLineEdit::returnPressed, this, [this] { cmbCliente->setFocus(); });
    connect(cmbCliente->lineEdit(), &QLineEdit::returnPressed, this, [this] { txtImporte->setFocus(); });
    connect(txtImporte, &QLineEdit::returnPressed, this, [this] {
        if (txtFechaDev->isVisible())
            txtFechaDev->setFocus();
        else
            focusNextPrevChild(true);
    });
    connect(txtFechaDev, &QLineEdit::returnPressed, this, [this] { Acepta_Vale(false); });
    // Leaving the number box after typing in it shows the voucher of that number.
    connect(txtNumero, &QLineEdit::editingFinished, this, [this] {
        // setText clears the modified flag, so a number put there by the arrows or by Muestra_Vale
        // starts no second lookup. Enter emits editingFinished too, after the focus has already
        // moved and the lookup is done.
        if (!txtNumero->hasFocus() && txtNumero->isModified())
            Localiza_Vale();
    });
    connect(cmbCliente->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Enter and leaving the box both end the edit; the check waits until the focus is really
        // elsewhere.
        if (!cmbCliente->hasFocus())
            Comprueba_Cliente();
    });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Vale(false); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    Basico::resaltaCampos(this);
}

frmVales::~frmVales() = default;

// The boxes as raw text, in the order Vales::Cajas takes them. Validation and conversion both
// start from this.
Vales::Cajas frmVales::Cajas() const
{
    return {txtNumero->text(), txtFecha->text(), cmbCliente->currentText(), txtImporte->text(), txtFechaDev->text()};
}

// Prepares the boxes for a new voucher, with a freshly proposed number and today's date. It leaves
// m_ID alone, so callers must have it at -1. Resetting m_elegido keeps the customer code of the
// last voucher from reaching the next one.
void frmVales::Limpia_Campos()
{
    m_propuesto = Vales::Devuelve_Numero_Nuevo();
    txtNumero->setText(QString::number(*m_propuesto));
    txtFecha->setText(platform::Clock::today().toString(kValesFormato));
    txtImporte->clear();
    cmbCliente->setEditText(QString());
    m_elegido = {};
    txtFechaDev->clear();
}

// Three cases: -1 starts a new voucher, a voucher that can be read fills the boxes, and one that
// cannot be read falls back to a new one with m_ID set to -1.
void frmVales::Muestra_Vale()
{
    // Dropped first, so a copy of one voucher never stays beside another voucher's boxes.
    m_leido.reset();
    if (m_ID == -1) {
        Limpia_Campos();
        Command6->show();
        Command2->hide();
    } else if (const auto v = Vales::Lee_Vale(m_Ano, m_ID)) {
        m_leido = *v;
        m_propuesto.reset();
        txtNumero->setText(QString::number(v->Numero));
        txtFecha->setText(QDate::fromString(v->Fecha, QStringLiteral("yyyyMMdd")).toString(kValesFormato));
        cmbCliente->setEditText(v->Cliente);
        m_elegido = {v->CodCli, v->Cliente};
        txtImporte->setText(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, v->Importe));
        // Only a full eight-character date is shown, so "20240315" becomes 15/03/2024; any other
        // length leaves the box empty.
        txtFechaDev->setText(v->FEfecto.size() == 8 ? QDate::fromString(v->FEfecto, QStringLiteral("yyyyMMdd")).toString(kValesFormato)
                                                    : QString());
        Command6->hide();
        Command2->show();
    } else {
        m_ID = -1;
        Limpia_Campos();
        Command6->hide();
        Command2->show();
    }
    cmbCliente->setFocus();
}

// Looks up the typed number in the year m_Ano. A text that is no document number and a number
// without a voucher both end as -1, and Muestra_Vale then replaces what was typed with the number
// proposed for a new voucher.
void frmVales::Localiza_Vale()
{
    std::optional<qint32> id;
    if (const auto numero = Basico::Lee_Numero_Documento(txtNumero->text()))
        id = Vales::Localiza_Vale(m_Ano, *numero);
    m_ID = id.value_or(-1);
    Muestra_Vale();
}

bool frmVales::Valida_Vale()
{
    const auto fallo = Vales::Valida_Vale(Cajas());
    if (!fallo)
        return true;
    valesAviso(fallo->mensaje);
    // The failure names its control by object name, so renaming a box here would lose the jump to
    // it; the message would still appear.
    if (auto* w = findChild<QWidget*>(fallo->control))
        w->setFocus();
    return false;
}

// Validates, builds the voucher from the boxes and saves it by one of two ways. On a failed save
// both leave the dialog open with the boxes untouched, so the user can correct and try again.
void frmVales::Acepta_Vale(bool imprimir)
{
    if (!Valida_Vale())
        return;
    // The proposed number goes along only for a new voucher; a stored one passes none.
    Vales::Vale_Nuevo v = Vales::Desde_Cajas(Cajas(), m_ID == -1 ? m_propuesto : std::nullopt);
    if (!m_elegido.first.isEmpty())
        v = Vales::Vale_Del_Cliente(v, m_elegido.second, m_elegido.second, m_elegido.first);
    if (m_Origen == 2 && m_graba) {
        // The sale's save stores the voucher with it; a failed one was told there.
        const auto guardado = m_graba(v);
        if (!guardado)
            return;
        m_grabado = true;
        // Prints under the number returned by the save, which is the one really stored, and not
        // the one in the box.
        if (imprimir)
            Imprime_Vale(QString::number(guardado->Numero));
        accept();
        return;
    }
    const Vales::Resultado r = Vales::Graba_Vale(m_Ano, m_ID, v, m_leido);
    if (!r.ok) {
        valesAviso(r.error);
        return;
    }
    m_grabado = true;
    // Has to print before Muestra_Vale below, because the printout is taken from the boxes and
    // that call clears them.
    if (imprimir)
        Imprime_Vale(QString::number(r.vale.Numero));
    // The dialog goes on with a new voucher of the current year, even if the one just saved
    // belonged to another.
    m_ID = -1;
    m_Ano = platform::Clock::today().year();
    Muestra_Vale();
}

// Does nothing for a new voucher, which has no stored record. If the deletion fails, the voucher
// stays on show; if it succeeds, the dialog moves on to a new one of the current year.
void frmVales::Elimina_Vale()
{
    if (m_ID == -1)
        return;
    if (!platform::pregunta(QStringLiteral("¿Está seguro de eliminar el presente vale?"))) {
        cmbCliente->setFocus();
        return;
    }
    const Vales::Resultado r = Vales::Elimina_Vale(m_Ano, m_ID, m_leido);
    if (!r.ok) {
        valesAviso(r.error);
        return;
    }
    m_ID = -1;
    m_Ano = platform::Clock::today().year();
    Muestra_Vale();
}

// Discards what was typed and starts a new voucher again. m_leido needs no reset, since the button
// for this is visible only while a new voucher is on show, when it is already empty.
void frmVales::Restaura_Vale()
{
    m_ID = -1;
    m_Ano = platform::Clock::today().year();
    Limpia_Campos();
}

// Prints what the boxes hold at this moment, saved or not. An empty Numero means the number in its
// box; Acepta_Vale passes the stored one instead.
void frmVales::Imprime_Vale(const QString& Numero)
{
    Vales::Vale_Impreso v {Numero.isEmpty() ? txtNumero->text() : Numero, txtFecha->text(), cmbCliente->currentText(),
                           txtImporte->text()};
    QString error;
    if (!Vales::Imprime_Vale(v, &error))
        valesAviso(error);
}

// Offers to register a customer whose name is not in the list. The comparison is exact, capitals
// included, and an empty name is let through without a question.
void frmVales::Comprueba_Cliente()
{
    const QString nombre = cmbCliente->currentText();
    if (nombre.isEmpty() || m_clientes.contains(nombre))
        return;
    if (!platform::pregunta(QStringLiteral("El cliente seleccionado no existe. ¿Desea darlo de alta ahora?")))
        return;
    frmClientesModal ficha(this);
    ficha.codigo.clear();
    ficha.Muestra();
    // The name is written after Muestra has prepared the form, and the focus goes to the next box
    // to fill. Both boxes are found by object name and skipped if absent.
    if (auto* txtNombre = ficha.findChild<QLineEdit*>(QStringLiteral("txtNombre")))
        txtNombre->setText(nombre);
    if (auto* txtNif = ficha.findChild<QLineEdit*>(QStringLiteral("txtNif")))
        txtNif->setFocus();
    ficha.exec();
    // Read again, so a customer just registered is not asked about the next time the box is left.
    m_clientes = Clientes::Nombres_Clientes();
}

// Code and name are kept together in m_elegido, because the box holds just the name and
// Acepta_Vale needs the code as well. The guarded pointer makes the answer harmless if this dialog
// has already been destroyed.
void frmVales::Busca_Cliente()
{
    QPointer<frmVales> ventana(this);
    frmLocClientes::Abre_Sobre(this, 3, [ventana](const QString& codigo, const QString& nombre) {
        if (!ventana)
            return;
        ventana->m_elegido = {codigo, nombre};
        ventana->cmbCliente->setEditText(nombre);
        ventana->cmbCliente->setFocus();
    });
}
