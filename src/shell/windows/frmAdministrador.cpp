/*
 * Guards and edits the administrator password. Entrar first passes through Valida_Administrador,
 * which asks for the current password when one exists, and only then opens the modal window. In
 * the window, OK, Return and F6 all lead to Graba_Administrador, which compares both boxes,
 * confirms a removal, stores the text and closes. Reading, checking and storing the password are
 * left to the Administrador functions.
 */
#include "shell/windows/frmAdministrador.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/messages.h"
#include "shell/Administrador.h"
#include "shell/windows/frmPassword2.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "shell/windows/ventanas_acceso.h"

void frmAdministrador::Entrar(QWidget* parent)
{
    if (!Valida_Administrador(parent))
        return;
    frmAdministrador ventana(parent);
    ventana.exec();
}

bool frmAdministrador::Valida_Administrador(QWidget* parent)
{
    // With no password stored there is nothing to ask, so access is granted without showing a
    // prompt.
    if (!Administrador::Existe_Password())
        return true;
    const QString respuesta = frmPassword2::Password(QStringLiteral("Introduzca el password de Administrador."), parent);
    // Only Valida grants access. No_Valida and Ilegible each show their own message, while Danada
    // returns false without one from here.
    switch (Administrador::Comprueba_Password(respuesta)) {
    case ClavesFichero::Estado::Valida:
        return true;
    case ClavesFichero::Estado::No_Valida:
        platform::aviso(QStringLiteral("Password no válido."));
        return false;
    case ClavesFichero::Estado::Danada:
        return false;
    case ClavesFichero::Estado::Ilegible:
        // Leaves the switch for the unreadable file message below, which also catches a state that
        // no case handles.
        break;
    }
    platform::aviso(QStringLiteral("No se puede leer el password de Administrador (Administrador.ini)."));
    return false;
}

frmAdministrador::frmAdministrador(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAdministrador"));
    setWindowTitle(QStringLiteral("Administrador"));
    setModal(true);

    // The boxes start empty: the stored password is never shown.
    txtPassword = Ventanas::cajaPassword(this, QStringLiteral("txtPassword"));
    Label1 = Ventanas::etiqueta(this, QStringLiteral("Label1"), QStringLiteral("&Establecer contraseña de Administrador:"), txtPassword);
    txtRePassword = Ventanas::cajaPassword(this, QStringLiteral("txtRePassword"));
    Label2 = Ventanas::etiqueta(this, QStringLiteral("Label2"), QStringLiteral("&Confirmar contraseña de Administrador:"), txtRePassword);
    Label6 = Ventanas::etiqueta(this, QStringLiteral("Label6"),
                                QStringLiteral("Si establece contraseña de Administrador, determinadas operaciones (como el borrado "
                                               "de Tickets) no podrán ser realizadas sin que se solicite dicha contraseña."));
    Label6->setWordWrap(true);
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    // Label6 is paired with no field because it is an explanatory text rather than the caption of
    // a box.
    Ventanas::disponeFilas(this, {{Label1, txtPassword}, {Label2, txtRePassword}, {Label6, nullptr}}, {cmdOk, Command7});

    connect(cmdOk, &QPushButton::clicked, this, &frmAdministrador::Graba_Administrador);
    connect(Command7, &QPushButton::clicked, this, &frmAdministrador::reject);
    // Enter and Esc act when pressed, F6 when released.
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Return, [this] { Graba_Administrador(); });
    teclas->onRelease(Qt::Key_F6, [this] { Graba_Administrador(); });
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    txtPassword->setFocus();
}

bool frmAdministrador::Confirma_Password()
{
    // The comparison is exact, including case and spaces. Two empty boxes also match, which is how
    // a removal gets past this check.
    if (txtRePassword->text() == txtPassword->text())
        return true;
    platform::aviso(QStringLiteral("El password no coincide con su confirmación."));
    txtRePassword->setFocus();
    return false;
}

void frmAdministrador::Graba_Administrador()
{
    // The mismatch is reported inside Confirma_Password, so nothing is stored and the window stays
    // open for another try.
    if (!Confirma_Password())
        return;
    // With the boxes empty the password is removed; as they start empty, that is asked first.
    if (txtPassword->text().isEmpty() && Administrador::Existe_Password()
        && !platform::pregunta(QStringLiteral("¿Desea quitar la contraseña de Administrador?")))
        return;
    // A failed write keeps the window open with both texts in place, so the user can retry without
    // typing them again.
    if (!Administrador::Graba_Password(txtPassword->text())) {
        platform::aviso(QStringLiteral("No se pudo guardar la contraseña de Administrador (Administrador.ini)."));
        return;
    }
    // The typed passwords are wiped from the boxes before the dialog closes, and only after they
    // were stored.
    txtPassword->clear();
    txtRePassword->clear();
    accept();
}
