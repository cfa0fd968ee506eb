/*
 * Enters, edits and prints one payment, identified by the id and year in m_estado, in a single
 * reusable window. Entrar sets that key, loads the lists and has Muestra_Entrega show the stored
 * payment or a blank one. Valores gathers the fields for validating, printing and saving alike, so
 * all three work from the same reading of the customer. Accepting validates, offers the proof if
 * it is not yet printed, saves, and closes only when the save succeeds.
 */
#include "cash/windows/frmEntregas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "dialogs/windows/frmCalendar.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Clientes_datos.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/key_presses.h"

namespace {
QPointer<frmEntregas> g_entregas;
}

frmEntregas* frmEntregas::Entrar(qint32 ID_Entrada, int Ano_Entrada, QMdiArea* area)
{
    const bool nueva = !g_entregas;
    if (nueva)
        g_entregas = new frmEntregas;
    // The key must be set before Muestra_Entrega looks the payment up. Both lists are loaded
    // before it too, since clearing a combo would wipe the text it shows and Pon_Cliente searches
    // the customer list.
    g_entregas->m_estado.id = ID_Entrada;
    g_entregas->m_estado.ano = Ano_Entrada;
    g_entregas->cmbFPago->clear();
    g_entregas->cmbFPago->addItems(Entregas::Formas_Entrega());
    g_entregas->Lee_Clientes();
    g_entregas->Muestra_Entrega();
    if (nueva)
        form_support::showForm(g_entregas, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_entregas);
    return g_entregas;
}

frmEntregas* frmEntregas::Abierta()
{
    return g_entregas;
}

frmEntregas::frmEntregas(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmEntregas"));
    setWindowTitle(QStringLiteral("Recuperación de pagos pendientes y entregas a cuenta"));
    auto* r = new QGridLayout(this);
    auto etiqueta = [this, r](const QString& texto, QWidget* control, int fila) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(control);
        r->addWidget(l, fila, 0);
        r->addWidget(control, fila, 1);
    };
    cmbClientes = new QComboBox(this);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    cmbClientes->setEditable(true);
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    etiqueta(QStringLiteral("&Cliente:"), cmbClientes, 0);
    auto* command4 = Basico::botonImagen(this, QStringLiteral("Command4"), QString(), int(QStyle::SP_FileDialogContentsView));
    command4->setToolTip(QStringLiteral("Localizar Clientes"));
    r->addWidget(command4, 0, 2);
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    etiqueta(QStringLiteral("&Fecha:"), txtFecha, 1);
    auto* picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    r->addWidget(picture6, 1, 2);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    etiqueta(QStringLiteral("&Importe:"), txtImporte, 2);
    cmbFPago = new QComboBox(this);
    cmbFPago->setObjectName(QStringLiteral("cmbFPago"));
    cmbFPago->setEditable(true);
    cmbFPago->setInsertPolicy(QComboBox::NoInsert);
    etiqueta(QStringLiteral("F.&Pago:"), cmbFPago, 3);
    auto* botones = new QHBoxLayout;
    auto* command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    for (QPushButton* b : {command26, cmdOk, command7})
        botones->addWidget(b);
    r->addLayout(botones, 4, 0, 1, 3);

    connect(command4, &QPushButton::clicked, this, [this] {
        // The search window calls back later, when this one may already be closed and destroyed;
        // the guarded pointer is then null and the choice is dropped.
        QPointer<frmEntregas> ventana(this);
        frmLocClientes::Abre(6, QStringLiteral("Nombre"), [ventana](const QString& codigo, const QString& nombre) {
            if (!ventana)
                return;
            // The callback delivers code then name, while Pon_Cliente takes name then code.
            ventana->Pon_Cliente(nombre, codigo);
            ventana->cmbClientes->setFocus();
        });
    });
    connect(picture6, &QPushButton::clicked, this, [this] { frmCalendar::Fija_Fecha(txtFecha); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Justificante(); });
    // One path for the button, F6 and both Enter keys: nothing is saved unless validation passes.
    const auto acepta = [this] {
        if (Valida_Entrega())
            Graba_Entrega();
    };
    connect(cmdOk, &QPushButton::clicked, this, acepta);
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, acepta);
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
    // registered.
    m_teclas->onRelease(Qt::Key_Return, acepta);
    m_teclas->onRelease(Qt::Key_Enter, acepta);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_lector = std::make_unique<platform::QuestionKeys>(platform::QuestionKeys::Kind::Entry, this);
    Basico::resaltaCampos(this);
}

frmEntregas::~frmEntregas() = default;

// Each item carries the list {code, name} as its data. Valores reads it by position and the
// findData lookups build the same pair, so the order must stay the same in all of them.
void frmEntregas::Lee_Clientes()
{
    cmbClientes->clear();
    // Each customer with its code beside: two of one name are told apart.
    for (const Entregas::Cliente_Lista& c : Entregas::Clientes_Entrega())
        cmbClientes->addItem(c.texto, QStringList {c.codigo, c.nombre});
}

Entregas::Entrega frmEntregas::Valores() const
{
    // A customer of the list is taken by its code; a name typed is the first customer of it.
    QString nombre = cmbClientes->currentText();
    QString codigo;
    // (the line picked, by its position: a typed text that is a line's is that line)
    int i = cmbClientes->currentIndex();
    // The current index can lag behind the edited text, so it counts only if its line still reads
    // the same. Otherwise the first line with exactly that text is taken, or -1 if there is none.
    if (i < 0 || cmbClientes->itemText(i) != nombre)
        i = cmbClientes->findText(nombre, Qt::MatchExactly);
    if (i >= 0) {
        // The stored name replaces the displayed text: a line with data {"7", "Ana"} yields code
        // "7" and name "Ana" whatever it shows. Without a matching line the typed text goes out
        // with an empty code.
        const QStringList c = cmbClientes->itemData(i).toStringList();
        codigo = c.value(0);
        nombre = c.value(1);
    }
    return {nombre, txtFecha->text(), cmbFPago->currentText(), txtImporte->text(), codigo};
}

void frmEntregas::Pon_Cliente(const QString& nombre, const QString& codigo)
{
    // A line is selected only if both code and name match its data. With no code, or no such line,
    // the name is shown as free text.
    const int i = codigo.isEmpty() ? -1 : cmbClientes->findData(QStringList {codigo, nombre});
    if (i >= 0)
        cmbClientes->setCurrentIndex(i);
    cmbClientes->setEditText(i >= 0 ? cmbClientes->itemText(i) : nombre);
}

void frmEntregas::Muestra_Entrega()
{
    const auto guardada = Entregas::Lee_Entrega(m_estado.id, m_estado.ano);
    if (guardada) {
        Pon_Cliente(guardada->cliente, guardada->codigo);
        txtFecha->setText(guardada->fecha);
        cmbFPago->setEditText(guardada->fpago);
        txtImporte->setText(guardada->importe);
        // A stored payment counts as already printed, so saving it again does not ask about the
        // proof.
        m_impreso = true;
    } else {
        // Nothing stored under this key: the id becomes -1 whatever was asked for, and the form
        // starts blank with today's date.
        m_estado.id = -1;
        txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        cmbClientes->setEditText(QString());
        cmbFPago->setEditText(QString());
        txtImporte->clear();
        m_impreso = false;
    }
    // Taken through Valores once all the fields are filled, so the earlier state has the same form
    // as the values later passed to Graba_Entrega beside it.
    m_estado.anterior = Valores();
}

bool frmEntregas::Valida_Entrega()
{
    const auto fallo = Entregas::Valida_Entrega(Valores());
    if (!fallo)
        return true;
    platform::msgBox(fallo->mensaje, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    // The failure names its control, which is looked up by object name; renaming a control in the
    // constructor would lose this focus move.
    if (auto* w = findChild<QWidget*>(fallo->control))
        w->setFocus();
    return false;
}

void frmEntregas::Graba_Entrega()
{
    // Neither declining the proof nor a failed print stops the save that follows.
    if (!m_impreso && platform::pregunta(QStringLiteral("El justificante no fue impreso, ¿desea imprimirlo ahora?")))
        Imprime_Justificante();
    const Entregas::Entrega valores = Valores();
    if (const auto fallo = Entregas::Graba_Entrega(m_estado, valores)) {
        platform::aviso(*fallo);
        // The list as it is now: a customer picked from it again is the one it shows. One it no
        // longer lists as picked (a new code, deleted) is picked anew.
        const QString texto = cmbClientes->currentText();
        // Reloading clears the combo and its text, which is why the text was copied first.
        Lee_Clientes();
        const int i = valores.codigo.isEmpty() ? -1 : cmbClientes->findData(QStringList {valores.codigo, valores.cliente});
        if (i >= 0)
            cmbClientes->setCurrentIndex(i);
        // Three outcomes: code "7" still listed under the same name shows its line again; code "7"
        // no longer found leaves the field blank, so the customer has to be picked again; a
        // customer without a code gets the typed text back.
        cmbClientes->setEditText(i >= 0 ? cmbClientes->itemText(i) : valores.codigo.isEmpty() ? texto : QString());
        // The window stays open with date, amount and payment method untouched, ready for another
        // attempt.
        return;
    }
    form_support::closeForm(this);
}

void frmEntregas::Imprime_Justificante()
{
    // A proof the printer did not take is told and still counts as not printed.
    QString error;
    if (!Entregas::Imprime_Justificante(m_estado, Valores(), &error)) {
        platform::aviso(error);
        return;
    }
    // From here on Graba_Entrega saves without asking about the proof, until Muestra_Entrega
    // starts a blank entry.
    m_impreso = true;
}
