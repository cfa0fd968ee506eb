/*
 * Checks the program password once and leaves the verdict in the global Basico::Password_Correcto,
 * which Entrar also returns. Without a stored password no window opens. Otherwise
 * Comprueba_Password or reject sets the flag before the modal dialog closes, so Entrar reads the
 * flag after exec rather than the dialog's result code.
 */
#include "shell/windows/frmPidePassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/globales.h"
#include "platform/messages.h"
#include "shell/Password.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "shell/windows/ventanas_acceso.h"

bool frmPidePassword::Entrar(QWidget* parent)
{
    // Starts from false, so a true left by an earlier call cannot count as an answer.
    Basico::Password_Correcto = false;
    if (!Password::Existe_Password()) {
        Basico::Password_Correcto = true;
        return true;
    }
    frmPidePassword ventana(parent);
    ventana.exec();
    return Basico::Password_Correcto;
}

frmPidePassword::frmPidePassword(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPidePassword"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);

    Text1 = Ventanas::cajaPassword(this, QStringLiteral("Text1"));
    Label1 = Ventanas::etiqueta(this, QStringLiteral("Label1"), QStringLiteral("&Password:"), Text1);
    Command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    Ventanas::disponeFilas(this, {{Label1, Text1}}, {Command1, Command2});

    connect(Command1, &QPushButton::clicked, this, &frmPidePassword::Comprueba_Password);
    connect(Command2, &QPushButton::clicked, this, &frmPidePassword::reject);
    auto* teclas = new form_support::FormKeys(this);
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_F6)})
        teclas->onRelease(tecla, [this] { Comprueba_Password(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    Text1->setFocus();
}

void frmPidePassword::showEvent(QShowEvent* evento)
{
    Ventanas::restauraPuntero();
    QDialog::showEvent(evento);
}

void frmPidePassword::Comprueba_Password()
{
    const auto estado = Password::Comprueba_Password(Text1->text());
    Text1->clear();
    // Valida alone passes; a password file that cannot be read is refused like a wrong password,
    // with its own message.
    Basico::Password_Correcto = estado == ClavesFichero::Estado::Valida;
    if (estado == ClavesFichero::Estado::No_Valida)
        platform::msgBox(QStringLiteral("Password Incorrecto"));
    else if (estado == ClavesFichero::Estado::Ilegible)
        platform::msgBox(QStringLiteral("No se puede leer el password del programa (pass.int)."));
    // Closes after any outcome, which makes it a single try. done does not go through the reject
    // override, so the flag keeps the value just set.
    done(Basico::Password_Correcto ? Accepted : Rejected);
}

void frmPidePassword::reject()
{
    // The exit button, Esc and the window's close box end here, the last because QDialog's close
    // event calls reject.
    Text1->clear();
    Basico::Password_Correcto = false;
    QDialog::reject();
}
