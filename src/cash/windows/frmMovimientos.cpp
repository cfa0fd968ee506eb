/*
 * Edits one cash or bank movement at a time. m_id and m_ano say which one is on screen, with -1
 * for one not stored yet, and Muestra_Movimiento fills the boxes from them; searching by number,
 * saving or deleting changes that pair and draws the form again. Saving goes through
 * Valida_Movimiento first. Two flags alter the flow: m_alCierre makes a save recompute the closing
 * and close the window, and m_buscaNumero keeps the number box from searching while Entrar fills
 * the form.
 */
#include "cash/windows/frmMovimientos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "cash/windows/frmCierre2.h"
#include "dialogs/Calendar.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/messages.h"

namespace {
QPointer<frmMovimientos> g_movimientos;

void movAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

} // namespace

frmMovimientos* frmMovimientos::Entrar(qint32 ID_Entrada, int Ano_Entrada, QMdiArea* area)
{
    const bool nueva = !g_movimientos;
    if (nueva)
        g_movimientos = new frmMovimientos;
    frmMovimientos* w = g_movimientos;
    // Cleared on every entry: the window is reused, and a flag left by Entrar_Al_Cierre would make
    // an ordinary save act on the closing.
    w->m_alCierre = false;
    // Off while the form is filled and the focus moves, because leaving the number box would
    // otherwise start a search that could replace the movement asked for. It goes on again as the
    // last step.
    w->m_buscaNumero = false;
    // The lists come before Muestra_Movimiento, which needs the current series to propose a number
    // and the filled list to select the series of a stored movement.
    w->Carga_Listas();
    w->m_id = ID_Entrada;
    w->m_ano = Ano_Entrada;
    w->Muestra_Movimiento();
    if (nueva)
        form_support::showForm(w, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(w);
    w->m_buscaNumero = true;
    return w;
}

frmMovimientos* frmMovimientos::Entrar_Al_Cierre(qint32 ID_Entrada, const QString& Fecha, QMdiArea* area)
{
    frmMovimientos* w = Entrar(ID_Entrada, platform::Clock::today().year(), area);
    // Set after Entrar, which clears it. The lines below likewise overwrite what Entrar has just
    // put in the boxes.
    w->m_alCierre = true;
    w->cmbBanco->setEditText(QStringLiteral("Caja"));
    w->txtConcepto->setText(QStringLiteral("Salida de caja al cierre día: ") + Fecha);
    w->Option1[1]->setChecked(true);
    // The withdrawal is dated the closing's date.
    if (const auto dia = Calendar::Lee_Fecha(Fecha))
        w->txtFecha->setText(dia->toString(QStringLiteral("dd/MM/yyyy")));
    w->txtImporte->setFocus();
    return w;
}

frmMovimientos* frmMovimientos::Abierta()
{
    return g_movimientos;
}

frmMovimientos::frmMovimientos(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMovimientos"));
    setWindowTitle(QStringLiteral("Movimientos extraordinarios"));
    auto* r = new QGridLayout(this);
    // The buddy link is what makes the & letter of a label work: Alt+N on "&Número:" moves the
    // focus to the number box.
    auto etiqueta = [this, r](const QString& texto, QWidget* control, int fila, int col) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(control);
        r->addWidget(l, fila, col);
    };
    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    cmbSerie = new QComboBox(this);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    auto* picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    etiqueta(QStringLiteral("&Número:"), txtNumero, 0, 0);
    r->addWidget(txtNumero, 0, 1);
    r->addWidget(cmbSerie, 0, 2);
    etiqueta(QStringLiteral("&Fecha:"), txtFecha, 0, 3);
    r->addWidget(txtFecha, 0, 4);
    r->addWidget(picture6, 0, 5);
    cmbBanco = new QComboBox(this);
    cmbBanco->setObjectName(QStringLiteral("cmbBanco"));
    cmbBanco->setEditable(true);
    // A bank typed by hand is used as text but is not added to the list.
    cmbBanco->setInsertPolicy(QComboBox::NoInsert);
    etiqueta(QStringLiteral("&Caja/Bancos:"), cmbBanco, 1, 0);
    r->addWidget(cmbBanco, 1, 1, 1, 5);
    txtConcepto = new QLineEdit(this);
    txtConcepto->setObjectName(QStringLiteral("txtConcepto"));
    etiqueta(QStringLiteral("&Concepto:"), txtConcepto, 2, 0);
    r->addWidget(txtConcepto, 2, 1, 1, 5);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    etiqueta(QStringLiteral("&Importe:"), txtImporte, 3, 0);
    r->addWidget(txtImporte, 3, 1);
    // Kept as a member because Muestra_Movimiento has to lift the group's exclusivity to clear
    // both buttons.
    auto* grupo = m_grupo = new QButtonGroup(this);
    const char* textos[] = {"&Entrada", "&Salida"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(textos[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        grupo->addButton(Option1[i]);
        r->addWidget(Option1[i], 3, 2 + i);
    }
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Eliminar"), int(QStyle::SP_TrashIcon));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    for (QPushButton* b : {cmdOk, Command1, command7})
        pie->addWidget(b);
    r->addLayout(pie, 4, 0, 1, 6);

    connect(picture6, &QPushButton::clicked, this,
            [this] { txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text())); });
    // Reached both by Enter and by leaving the box, so either one looks the number up.
    connect(txtNumero, &QLineEdit::editingFinished, this, [this] {
        if (m_buscaNumero)
            Busca_Por_Numero();
    });
    // activated is emitted only when the user picks a series, not when code changes the index.
    // Selecting the series of a stored movement therefore does not overwrite its number.
    connect(cmbSerie, &QComboBox::activated, this,
            [this] { txtNumero->setText(QString::number(Movimientos::Siguiente_Numero(cmbSerie->currentText()))); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Movimiento(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Borra_Movimiento(); });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    // Enter moves on: number, date, bank, concept, amount; in the amount it does nothing.
    connect(txtNumero, &QLineEdit::returnPressed, this, [this] { txtFecha->setFocus(); });
    connect(txtFecha, &QLineEdit::returnPressed, this, [this] { cmbBanco->setFocus(); });
    connect(cmbBanco->lineEdit(), &QLineEdit::returnPressed, this, [this] { txtConcepto->setFocus(); });
    connect(txtConcepto, &QLineEdit::returnPressed, this, [this] { txtImporte->setFocus(); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onPress(Qt::Key_F6, [this] { Acepta_Movimiento(); });
    // Each box selects its text and turns light yellow with the focus (the series list does not).
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    Basico::resaltaAlEnfocar(cmbBanco, false);
}

frmMovimientos::~frmMovimientos() = default;

void frmMovimientos::Carga_Listas()
{
    // Rebuilt on each entry. If the database or the query cannot be opened the list stays empty,
    // and the movement carries an empty series.
    cmbSerie->clear();
    if (auto db = Basico::abreVentas()) {
        if (auto rs = db->openRecordset(QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie")))
            for (; !rs->eof(); rs->moveNext()) {
                cmbSerie->addItem(rs->text(QStringLiteral("Serie")));
                // The series marked 1 becomes the current one. If several are marked the last read
                // wins; if none is, the combo keeps its first item selected.
                if (rs->number(QStringLiteral("Defecto")) == 1)
                    cmbSerie->setCurrentIndex(cmbSerie->count() - 1);
            }
    }
    // With fewer than two series there is nothing to choose, but the hidden box still supplies the
    // series when numbering, searching and saving.
    cmbSerie->setVisible(cmbSerie->count() >= 2);
    cmbBanco->clear();
    // Without a list of banks the box is just empty; being editable, it still takes a typed name.
    cmbBanco->addItems(FPago::Bancos().value_or(QStringList {}));
}

void frmMovimientos::Nuevo_Movimiento()
{
    m_id = -1;
    m_ano = platform::Clock::today().year();
    Muestra_Movimiento();
}

// Fills the form from m_id and m_ano. An ID that cannot be read is set back to -1 and treated as a
// new movement, so a later save does not carry an ID that was not found.
void frmMovimientos::Muestra_Movimiento()
{
    std::optional<Movimientos::Movimiento> m;
    if (m_id != -1) {
        m = Movimientos::Lee(m_ano, m_id);
        if (!m)
            m_id = -1;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while both are cleared. A new movement has to start with neither chosen, or
    // Valida_Movimiento could not ask for a choice.
    m_grupo->setExclusive(false);
    for (QRadioButton* o : Option1)
        o->setChecked(false);
    m_grupo->setExclusive(true);
    if (!m) {
        // A new movement belongs to the current year, even if one of another year was on screen.
        m_ano = platform::Clock::today().year();
        txtNumero->setText(QString::number(Movimientos::Siguiente_Numero(cmbSerie->currentText())));
        txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        cmbBanco->setEditText(QStringLiteral("Caja"));
        txtConcepto->clear();
        txtImporte->clear();
        Command1->setVisible(false);
        txtConcepto->setFocus();
        return;
    }
    txtNumero->setText(QString::number(m->Numero));
    const int i = cmbSerie->findText(m->Serie);
    if (i >= 0)
        cmbSerie->setCurrentIndex(i);
    txtFecha->setText(m->Fecha.toString(QStringLiteral("dd/MM/yyyy")));
    cmbBanco->setEditText(m->Banco);
    txtConcepto->setText(m->Concepto);
    txtImporte->setText(Basico::Importe_SQL(m->Cantidad));
    // The stored value runs against the field's name: 0 selects Entrada and anything else selects
    // Salida.
    Option1[m->Entrada == 0 ? 0 : 1]->setChecked(true);
    Command1->setVisible(true);
}

// Looks the number up within the year on screen and the current series. Anything not found, or not
// a number, becomes a new movement of the current year, and the typed number gives way to the
// proposed one: 500 with no movement 500 is replaced by what Siguiente_Numero returns. The whole
// form is redrawn either way, so other boxes lose what was typed in them.
void frmMovimientos::Busca_Por_Numero()
{
    bool ok = false;
    const qint32 numero = txtNumero->text().trimmed().toInt(&ok);
    const auto id = ok ? Movimientos::Busca_Por_Numero(m_ano, numero, cmbSerie->currentText()) : std::nullopt;
    if (id) {
        m_id = *id;
    } else {
        m_id = -1;
        m_ano = platform::Clock::today().year();
    }
    Muestra_Movimiento();
}

// Stops at the first failing check, so at most one problem is reported per attempt.
// Acepta_Movimiento depends on it having accepted the date, which it dereferences without testing
// again.
bool frmMovimientos::Valida_Movimiento()
{
    // Returns false so that a check can report, move the focus and leave in a single return
    // statement.
    const auto falla = [](const QString& texto, QWidget* foco) {
        movAviso(texto);
        if (foco)
            foco->setFocus();
        return false;
    };
    if (!Calendar::Lee_Fecha(txtFecha->text()))
        return falla(QStringLiteral("La fecha no es válida."), txtFecha);
    bool ok = false;
    txtNumero->text().trimmed().toInt(&ok);
    if (!ok)
        return falla(QStringLiteral("El número de movimiento no es válido."), txtNumero);
    if (cmbBanco->currentText().isEmpty())
        return falla(QStringLiteral("Es precios rellenar el banco."), cmbBanco);
    if (txtConcepto->text().isEmpty())
        return falla(QStringLiteral("Se ha de introducir el concepto"), txtConcepto);
    if (!Basico::Texto_De_Caja(txtConcepto->text(), QStringLiteral("Concepto"), Movimientos::Largo_Concepto)) {
        txtConcepto->setFocus();
        return false;
    }
    std::optional<double> importe;
    // A blank amount skips the parser and falls to the zero check below, so blank and 0 give the
    // same message.
    if (!txtImporte->text().trimmed().isEmpty()
        && !(importe = Basico::Importe_De_Caja(txtImporte->text(), QStringLiteral("Importe"), false))) {
        txtImporte->setFocus();
        return false;
    }
    if (importe.value_or(0) == 0)
        return falla(QStringLiteral("El importe ha de ser distinto de cero."), txtImporte);
    if (!Option1[0]->isChecked() && !Option1[1]->isChecked())
        return falla(QStringLiteral("Se ha de seleccionar si es una Entrada o una Salida"), nullptr);
    return true;
}

void frmMovimientos::Acepta_Movimiento()
{
    if (!Valida_Movimiento())
        return;
    Movimientos::Movimiento m;
    m.ID = m_id;
    m.Numero = txtNumero->text().trimmed().toInt();
    m.Serie = cmbSerie->currentText();
    // Cannot be empty here: Valida_Movimiento has just read a date from the same text.
    m.Fecha = *Calendar::Lee_Fecha(txtFecha->text());
    m.Banco = cmbBanco->currentText();
    m.Concepto = txtConcepto->text();
    m.Cantidad = *Basico::Lee_Importe_Tecleado(txtImporte->text(), false);
    // Same coding as in Muestra_Movimiento: Entrada is saved as 0 and Salida as 1.
    m.Entrada = Option1[0]->isChecked() ? 0 : 1;
    // The year passed is the one the movement was looked up in, or the current one for a new
    // movement; it is not taken from the date box.
    const auto r = Movimientos::Graba_Movimiento(m, m_ano);
    // A failed save leaves the boxes and m_id as they were, so the user can correct and try again.
    if (!r.ok) {
        if (!r.mensaje.isEmpty())
            movAviso(r.mensaje);
        return;
    }
    // The closing window may have been closed in the meantime, so it is looked up now and skipped
    // if gone. This window closes in both cases.
    if (m_alCierre) {
        if (frmCierre2* cierre = frmCierre2::Abierta())
            cierre->Cierre();
        form_support::closeForm(this);
        return;
    }
    Nuevo_Movimiento();
}

void frmMovimientos::Borra_Movimiento()
{
    // A movement not stored yet has nothing to delete. This also protects the call below from
    // receiving -1.
    if (m_id == -1)
        return;
    if (platform::msgBox(QStringLiteral("Está seguro de eliminar el movimiento actual?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes)
        return;
    const auto r = Movimientos::Borra_Movimiento(m_ano, m_id);
    if (!r.ok) {
        if (!r.mensaje.isEmpty())
            movAviso(r.mensaje);
        return;
    }
    // The deleted ID must not stay in m_id, so the form moves on to a new movement.
    Nuevo_Movimiento();
}
