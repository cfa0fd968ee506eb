/*
 * Edits, stores and prints receipts in one reused window. m_estado says which receipt is on screen
 * by number and year, with ID_Actual at -1 for one not stored yet, and carries the Origenes of a
 * proposed one; Muestra fills the boxes from it. Accepting, and printing a new receipt, both run
 * validation and then Graba, which may store under a number other than the one shown, so the paper
 * takes its number from the result. m_actualiza decides whether a number in the box may bring up a
 * stored receipt.
 */
#include "cash/windows/frmRec.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/impresion_recibo.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace {

QPointer<frmRec> g_frmRec;

void recAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

// Common path of the three entry points: reuses or builds the window, lets prepara fill it, and
// only then shows a new one, so it never appears blank. prepara is called here and not kept, which
// is why Abre_Previo can capture its argument by reference.
frmRec* recVentana(QMdiArea* area, const std::function<void(frmRec&)>& prepara)
{
    const bool nueva = !g_frmRec;
    if (nueva)
        g_frmRec = new frmRec;
    prepara(*g_frmRec);
    if (nueva)
        form_support::showForm(g_frmRec, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_frmRec);
    return g_frmRec;
}

} // namespace

frmRec* frmRec::Abre(QMdiArea* area)
{
    return recVentana(area, [](frmRec& v) {
        v.m_actualiza = true;
        v.m_estado = {};
        v.Muestra();
    });
}

frmRec* frmRec::Abre_Recibo(qint32 Numero, int Ano, QMdiArea* area)
{
    return recVentana(area, [Numero, Ano](frmRec& v) {
        v.m_actualiza = true;
        v.m_estado = {Numero, Ano, {}};
        v.Muestra();
    });
}

frmRec* frmRec::Abre_Previo(const Recibos::Recibo_Previo& previo, QMdiArea* area)
{
    return recVentana(area, [&previo](frmRec& v) {
        v.m_actualiza = true;
        v.m_estado = {};
        // Draws a new receipt first, to obtain a number and the configured town; the proposal is
        // then laid over it.
        v.Muestra();
        // Turns off lookups by number, so that editing the number or using the arrows cannot
        // replace the proposal with a stored receipt. A successful save turns them on again.
        v.m_actualiza = false;
        // Set only now because the state was cleared above; Graba later passes it on with the rest
        // of m_estado.
        v.m_estado.Origenes = previo.Origenes;
        Recibos::Recibo r = previo.recibo;
        // The number just assigned is kept whatever the proposal holds, while the town is taken
        // from the proposal unless it is empty there.
        r.Numero = v.txtNumero->text();
        if (r.Localidad.isEmpty())
            r.Localidad = v.txtLocalidad->text();
        v.Pon_Cajas(r);
        v.txtLocalidad->setFocus();
    });
}

frmRec* frmRec::Abierta()
{
    return g_frmRec;
}

frmRec::frmRec(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRec"));
    setWindowTitle(QStringLiteral("Recibos"));
    auto* r = new QGridLayout(this);
    // Puts the label on row fila and its box on the row below, so each call takes two rows: the
    // dates, placed at 2, fill rows 2 and 3.
    const auto caja = [this, r](const char* nombre, const QString& etiqueta, int fila, int col, int ancho = 1) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        auto* l = new QLabel(etiqueta, this);
        l->setBuddy(c);
        r->addWidget(l, fila, col, 1, ancho);
        r->addWidget(c, fila + 1, col, 1, ancho);
        return c;
    };
    txtNumero = caja("txtNumero", QStringLiteral("&Número:"), 0, 0);
    auto* flechas = new QHBoxLayout;
    auto* arriba = Basico::botonImagen(this, QStringLiteral("VScroll1Arriba"), QString(), int(QStyle::SP_ArrowUp));
    auto* abajo = Basico::botonImagen(this, QStringLiteral("VScroll1Abajo"), QString(), int(QStyle::SP_ArrowDown));
    flechas->addWidget(arriba);
    flechas->addWidget(abajo);
    r->addLayout(flechas, 1, 1);
    txtLocalidad = caja("txtLocalidad", QStringLiteral("&Localidad de Expedición:"), 0, 2, 2);
    txtLocalidad->setMaxLength(50);
    txtImporte = caja("txtImporte", QStringLiteral("&Importe:"), 0, 4);
    txtExpedicion = caja("txtExpedicion", QStringLiteral("&Fecha de Expedición:"), 2, 0, 2);
    txtVencimiento = caja("txtVencimiento", QStringLiteral("&Vencimiento:"), 2, 2, 2);
    txtConcepto = new QPlainTextEdit(this);
    txtConcepto->setObjectName(QStringLiteral("txtConcepto"));
    auto* lConcepto = new QLabel(QStringLiteral("&Concepto:"), this);
    lConcepto->setBuddy(txtConcepto);
    r->addWidget(lConcepto, 4, 0, 1, 5);
    r->addWidget(txtConcepto, 5, 0, 1, 5);
    cmbNombre = new QComboBox(this);
    cmbNombre->setObjectName(QStringLiteral("cmbNombre"));
    cmbNombre->setEditable(true);
    cmbNombre->setInsertPolicy(QComboBox::NoInsert);
    cmbNombre->lineEdit()->setMaxLength(255);
    auto* lNombre = new QLabel(QStringLiteral("&Cliente:"), this);
    lNombre->setBuddy(cmbNombre);
    r->addWidget(lNombre, 6, 0, 1, 5);
    r->addWidget(cmbNombre, 7, 0, 1, 5);
    txtCuenta = caja("txtCuenta", QStringLiteral("&Forma de pago / Número de Cuenta:"), 8, 0, 5);
    txtCuenta->setMaxLength(50);
    auto* botones = new QHBoxLayout;
    auto* Command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    butEliminar = Basico::botonImagen(this, QStringLiteral("butEliminar"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    auto* butRestaurar =
        Basico::botonImagen(this, QStringLiteral("butRestaurar"), QStringLiteral("Restaurar"), int(QStyle::SP_BrowserReload));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QPushButton* b : {Command26, butEliminar, butRestaurar, cmdOk, Command7})
        botones->addWidget(b);
    r->addLayout(botones, 10, 0, 1, 5);

    cmbNombre->addItems(Recibos::Nombres_Clientes());

    connect(arriba, &QPushButton::clicked, this, [this] { Paso_Numero(-1); });
    connect(abajo, &QPushButton::clicked, this, [this] { Paso_Numero(1); });
    connect(Command26, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(butEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(butRestaurar, &QPushButton::clicked, this, [this] {
        // The year needs no reset here, since Muestra sets the current one whenever the ID is -1.
        m_estado.ID_Actual = -1;
        m_estado.Origenes.clear();
        Muestra();
        txtNumero->setFocus();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Recibo(); });
    connect(Command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    // editingFinished also comes with Enter while the box still has the focus; the returnPressed
    // handler deals with that, so this one waits until the box is really left. isModified is true
    // only after typing, because setText clears it, so numbers written by code start no search.
    connect(txtNumero, &QLineEdit::editingFinished, this, [this] {
        if (!txtNumero->hasFocus() && txtNumero->isModified())
            Busca_Recibo();
    });
    // Leaving the customer box replaces whatever the account box held with the account found for
    // that payer.
    connect(cmbNombre->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!cmbNombre->hasFocus())
            txtCuenta->setText(Recibos::Cuenta_Pagador(cmbNombre->currentText()));
    });
    // Enter moves on; in the account it accepts. The concept keeps Enter as a line break.
    connect(txtNumero, &QLineEdit::returnPressed, this, [this] {
        // Searches before the focus moves. Once a lookup has redrawn the form the box no longer
        // counts as modified, so leaving it does not search a second time.
        if (m_actualiza && txtNumero->isModified())
            Busca_Recibo();
        txtLocalidad->setFocus();
    });
    connect(txtLocalidad, &QLineEdit::returnPressed, this, [this] { txtImporte->setFocus(); });
    connect(txtImporte, &QLineEdit::returnPressed, this, [this] { txtExpedicion->setFocus(); });
    connect(txtExpedicion, &QLineEdit::returnPressed, this, [this] { txtVencimiento->setFocus(); });
    connect(txtVencimiento, &QLineEdit::returnPressed, this, [this] { txtConcepto->setFocus(); });
    connect(cmbNombre->lineEdit(), &QLineEdit::returnPressed, this, [this] { txtCuenta->setFocus(); });
    connect(txtCuenta, &QLineEdit::returnPressed, this, [this] { Acepta_Recibo(); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Recibo(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
}

frmRec::~frmRec() = default;

// Takes the texts exactly as typed, without trimming or converting; callers that save pass the
// result through Valida_Recibo first.
Recibos::Recibo frmRec::Cajas() const
{
    Recibos::Recibo r;
    r.Numero = txtNumero->text();
    r.Localidad = txtLocalidad->text();
    r.Importe = txtImporte->text();
    r.Expedicion = txtExpedicion->text();
    r.Vencimiento = txtVencimiento->text();
    r.Concepto = txtConcepto->toPlainText();
    r.Cuenta = txtCuenta->text();
    r.Pagador = cmbNombre->currentText();
    return r;
}

// Writes every box, so a field left empty in r clears its box: a Recibo with only a number gives
// an otherwise blank form. It also clears the modified mark of the number box, which the lookups
// rely on.
void frmRec::Pon_Cajas(const Recibos::Recibo& r)
{
    txtNumero->setText(r.Numero);
    txtLocalidad->setText(r.Localidad);
    txtImporte->setText(r.Importe);
    txtExpedicion->setText(r.Expedicion);
    txtVencimiento->setText(r.Vencimiento);
    txtConcepto->setPlainText(r.Concepto);
    txtCuenta->setText(r.Cuenta);
    cmbNombre->setEditText(r.Pagador);
}

// Setting the text from code does not emit editingFinished, so the account is not looked up until
// the user leaves the box.
void frmRec::Pon_Pagador(const QString& nombre)
{
    cmbNombre->setEditText(nombre);
}

void frmRec::Muestra()
{
    const QDate hoy = platform::Clock::today();
    if (m_estado.ID_Actual == -1) {
        // Each new receipt starts as not printed, so Acepta_Recibo will offer to print it.
        m_impreso = false;
        Recibos::Recibo r;
        r.Numero = QString::number(Recibos::Asigna_Numero());
        r.Localidad = ConfRec::Localidad();
        r.Expedicion = hoy.toString(QStringLiteral("dd/MM/yyyy"));
        Pon_Cajas(r);
        // New receipts go to the current year, and later searches by number look in that year too.
        m_estado.Ano_Actual = hoy.year();
        butEliminar->hide();
        return;
    }
    QString error;
    const auto guardado = Recibos::Lee_Recibo(m_estado.Ano_Actual, m_estado.ID_Actual, &error);
    if (guardado) {
        Pon_Cajas(*guardado);
        butEliminar->show();
        return;
    }
    if (!error.isEmpty())
        recAviso(error);
    Recibos::Recibo r;
    r.Numero = QString::number(Recibos::Asigna_Numero());
    Pon_Cajas(r);
    m_estado.Ano_Actual = hoy.year();
    butEliminar->hide();
}

// Leaving the number box: a stored number shows its receipt, any other a new one.
void frmRec::Busca_Recibo()
{
    if (!m_actualiza)
        return;
    const auto numero = Basico::Lee_Numero_Documento(txtNumero->text());
    // Text that is not a document number is ignored: the receipt on screen stays and so does the
    // text.
    if (!numero)
        return;
    QString error;
    const auto guardado = Recibos::Lee_Recibo(m_estado.Ano_Actual, *numero, &error);
    if (!error.isEmpty()) {
        // A lookup that could not run shows nothing else.
        recAviso(error);
        return;
    }
    // This read only tells whether the number exists; Muestra reads the receipt again to fill the
    // boxes. If it does not exist, the typed number is dropped: 900 with no receipt 900 shows a
    // new one under the number from Asigna_Numero.
    m_estado.ID_Actual = guardado ? *numero : -1;
    // The origins belong to the receipt that was on screen and must not be saved with another one.
    m_estado.Origenes.clear();
    Muestra();
}

// The up arrow passes -1 and the down arrow 1, so from 7 they go to 6 and 8. At 1 the up arrow
// would give 0, so the box is left alone and number 1 is looked up again. Text that is not a
// number counts as 0, so the down arrow then gives 1.
void frmRec::Paso_Numero(int paso)
{
    const qint64 n = txtNumero->text().trimmed().toLongLong() + paso;
    if (paso > 0 || n > 0)
        txtNumero->setText(QString::number(n));
    Busca_Recibo();
    txtLocalidad->setFocus();
}

void frmRec::Acepta_Recibo()
{
    const Recibos::Recibo r = Cajas();
    if (const auto fallo = Recibos::Valida_Recibo(r)) {
        recAviso(*fallo);
        // The focus goes to the number box whichever field failed.
        txtNumero->setFocus();
        return;
    }
    // Asked before the save, printed after it: the paper carries the number stored.
    const bool imprimir = !m_impreso && m_estado.ID_Actual == -1
                          && platform::msgBox(QStringLiteral("El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?"),
                                              platform::MsgButtons::YesNo, platform::MsgIcon::Question)
                                 == platform::MsgResult::Yes;
    // On failure Graba has already warned the user; boxes and state stay as they were for another
    // attempt.
    const auto res = Graba(r);
    if (!res)
        return;
    if (imprimir)
        Imprime_Grabado(r, *res);
    // Ends on a fresh receipt, with the same reset as Abre, and also brings lookups back after a
    // proposal.
    m_actualiza = true;
    m_estado = {};
    Muestra();
    txtNumero->setFocus();
}

// Saves and reports; an empty result means the error was already shown, so callers simply stop.
// The number stored is compared with the one typed as integers, so "007" and 7 count as equal and
// raise no notice.
std::optional<Recibos::Resultado> frmRec::Graba(const Recibos::Recibo& r)
{
    const Recibos::Resultado res = Recibos::Graba_Recibo(m_estado, r);
    if (!res.ok) {
        recAviso(res.error);
        return std::nullopt;
    }
    // Another till took the number shown meanwhile: the receipt went under the next one free.
    if (res.Numero != r.Numero.trimmed().toInt())
        recAviso(Recibos::kMsgOtroNumero.arg(r.Numero.trimmed()).arg(res.Numero));
    return res;
}

// Takes r by value because it replaces the number with the one stored, leaving the caller's copy
// as typed.
bool frmRec::Imprime_Grabado(Recibos::Recibo r, const Recibos::Resultado& res)
{
    r.Numero = QString::number(res.Numero);
    // Marked before the attempt, so it stays set even if printing fails.
    m_impreso = true;
    QString error;
    if (!Recibos::Imprime_Recibo_Suelto(r, &error)) {
        recAviso(error);
        return false;
    }
    return true;
}

void frmRec::Eliminar()
{
    if (m_estado.ID_Actual == -1)
        return;
    const Recibos::Resultado r = Recibos::Eliminar(m_estado.Ano_Actual, m_estado.ID_Actual);
    if (!r.ok)
        recAviso(r.error);
}

// A stored receipt prints straight away with whatever the boxes hold, without saving it. A new one
// must be confirmed, validated and saved first, and any of these failing returns false with
// nothing printed.
bool frmRec::Imprimir()
{
    if (m_estado.ID_Actual != -1) {
        m_impreso = true;
        QString error;
        if (!Recibos::Imprime_Recibo_Suelto(Cajas(), &error)) {
            recAviso(error);
            return false;
        }
        return true;
    }
    // A receipt never stored is printed only once stored, under the number it was stored with;
    // then it stays on screen as stored.
    if (frmYesNoMem::Grabar_Antes_Imprimir(true, false, true) != frmYesNoMem::Antes_Imprimir::Grabar)
        return false;
    const Recibos::Recibo r = Cajas();
    if (const auto fallo = Recibos::Valida_Recibo(r)) {
        recAviso(*fallo);
        txtNumero->setFocus();
        return false;
    }
    const auto res = Graba(r);
    if (!res)
        return false;
    // From here the receipt counts as stored, so the next Imprimir takes the direct path above.
    // The origins are dropped, as they have served for this save.
    m_estado = {res->Numero, res->Ano, {}};
    m_actualiza = true;
    // Redrawn before printing, so the screen shows the stored receipt even if the printer fails; r
    // keeps the texts taken earlier.
    Muestra();
    return Imprime_Grabado(r, *res);
}
