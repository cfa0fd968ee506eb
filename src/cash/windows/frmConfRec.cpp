/*
 * Lets the user edit the two texts that ConfRec stores, in a window of which Entrar keeps one open
 * at a time. The constructor builds the controls and fills them from Lee_Configuracion. The accept
 * button and F6 both run Acepta_Configuracion, which closes the window only once the texts are
 * stored, while the exit button and Escape close it without storing.
 */
#include "cash/windows/frmConfRec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "cash/Recibos.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"

namespace {
// Turns null by itself when the window is destroyed, so the next Entrar builds a new one instead
// of using a dead pointer.
QPointer<frmConfRec> g_frmConfRec;
}

frmConfRec* frmConfRec::Entrar(QMdiArea* area)
{
    // A window already open comes back with whatever was typed in it, and `area` is not used.
    if (g_frmConfRec) {
        form_support::bringToFront(g_frmConfRec);
        return g_frmConfRec;
    }
    g_frmConfRec = new frmConfRec;
    form_support::showForm(g_frmConfRec, area ? area : Basico::areaPrincipal());
    return g_frmConfRec;
}

frmConfRec::frmConfRec(QWidget* parent)
    : QWidget(parent)
{
    // Closing must destroy the window, not just hide it: a hidden one would keep the pointer set
    // and Entrar would go on returning it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmConfRec"));
    setWindowTitle(QStringLiteral("Configuración de Recibos."));
    auto* r = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* l1 = new QLabel(QStringLiteral("&Nombre y Domicilio del Expedidor:"), this);
    l1->setBuddy(Text1);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    auto* l2 = new QLabel(QStringLiteral("&Localidad de Expedición:"), this);
    l2->setBuddy(Text2);
    r->addWidget(l1);
    r->addWidget(Text1);
    r->addWidget(l2);
    r->addWidget(Text2);
    auto* botones = new QHBoxLayout;
    auto* Command2 = form_support::acceptButton(this, QStringLiteral("Command2"));
    auto* Command3 = form_support::exitButton(this, QStringLiteral("Command3"));
    botones->addWidget(Command2);
    botones->addWidget(Command3);
    r->addLayout(botones);
    // When nothing is read both fields stay empty. The issuer's entries are shown one to a line,
    // so "A" and "B" become two lines of Text1.
    if (const auto c = ConfRec::Lee_Configuracion()) {
        Text2->setText(c->Localidad);
        Text1->setPlainText(c->Expedidor.join(u'\n'));
    }
    connect(Command2, &QPushButton::clicked, this, [this] { Acepta_Configuracion(); });
    connect(Command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_F6, [this] { Acepta_Configuracion(); });
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
}

frmConfRec::~frmConfRec() = default;

void frmConfRec::Acepta_Configuracion()
{
    // A value returned here is the failure message; an empty result means the texts were stored.
    // On failure the window stays open with the text as typed, and the focus moves to Text2 only
    // if that field is empty.
    if (const auto fallo = ConfRec::Graba_Configuracion(Text2->text(), Text1->toPlainText())) {
        platform::msgBox(*fallo, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        if (Text2->text().isEmpty())
            Text2->setFocus();
        return;
    }
    form_support::closeForm(this);
}
