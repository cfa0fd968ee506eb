/*
 * Asks for a new program password twice and hands it to Password::Graba_Password once both entries
 * agree. Entrar keeps one modeless window; the accept button, Return and F6 lead to
 * Graba_Password, while the exit button and Esc reject. The dialog is accepted only after a
 * successful save; a mismatch or a failed save leaves it open.
 */
#include "shell/windows/frmPassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/messages.h"
#include "shell/Password.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "shell/windows/ventanas_acceso.h"

frmPassword* frmPassword::Entrar()
{
    // WA_DeleteOnClose destroys the window when it closes and QPointer then turns null, so the
    // next call builds a fresh one; while it is open, the same window is shown and activated
    // again.
    static QPointer<frmPassword> ventana;
    if (!ventana) {
        ventana = new frmPassword;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
    }
    ventana->show();
    ventana->activateWindow();
    return ventana;
}

frmPassword::frmPassword(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));

    Text1 = Ventanas::cajaPassword(this, QStringLiteral("Text1"));
    Label1 = Ventanas::etiqueta(this, QStringLiteral("Label1"), QStringLiteral("&Password:"), Text1);
    Text2 = Ventanas::cajaPassword(this, QStringLiteral("Text2"));
    Label2 = Ventanas::etiqueta(this, QStringLiteral("Label2"), QStringLiteral("&Reintroduzca el Password:"), Text2);
    Command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    Ventanas::disponeFilas(this, {{Label1, Text1}, {Label2, Text2}}, {Command1, Command2});

    connect(Command1, &QPushButton::clicked, this, &frmPassword::Graba_Password);
    connect(Command2, &QPushButton::clicked, this, &frmPassword::reject);
    auto* teclas = new form_support::FormKeys(this);
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_F6)})
        teclas->onRelease(tecla, [this] { Graba_Password(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
}

void frmPassword::showEvent(QShowEvent* evento)
{
    Ventanas::restauraPuntero();
    QDialog::showEvent(evento);
}

void frmPassword::Graba_Password()
{
    // Two empty boxes match as well, so an empty text goes on to be saved.
    if (Text1->text() != Text2->text()) {
        platform::msgBox(QStringLiteral("Los password no coinciden. Introdúzcalos de nuevo."));
        Text1->clear();
        Text2->clear();
        Text1->setFocus();
        return;
    }
    // Both boxes keep their text after a failed save, so the user can try again without retyping.
    if (!Password::Graba_Password(Text1->text())) {
        platform::aviso(QStringLiteral("No se pudo guardar el password del programa (pass.int)."));
        return;
    }
    Text1->clear();
    Text2->clear();
    accept();
}
