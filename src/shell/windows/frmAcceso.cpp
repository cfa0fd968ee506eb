/*
 * Logs a seller in and then opens the main window. Entrar connects, reads the sellers and either
 * ends the program, opens the main window directly or shows this dialog. From there
 * Comprueba_Acceso accepts a seller, while Cancela_Acceso and closeEvent end the program. The
 * three share m_resuelto, which lets one outcome count. The start's own steps come through
 * Acceso::Enlaces, where an empty entry is skipped, so they must be installed beforehand.
 */
#include "shell/windows/frmAcceso.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "foundation/globales.h"
#include "foundation/programas.h"
#include "foundation/revision_bases.h"
#include "foundation/base_ventas.h"
#include "platform/messages.h"
#include "foundation/windows/formularios.h"
#include "masters/Vendedores.h"
#include "shell/Acceso.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "shell/windows/ventanas_acceso.h"

// Returns nullptr both when the program is ending and when it went straight to the main window, so
// a null result is not by itself a failure. The window returned deletes itself on closing, and the
// caller must not delete it.
frmAcceso* frmAcceso::Entrar()
{
    auto& enlaces = Acceso::Enlaces();
    if (enlaces.Conecta_Servidor)
        enlaces.Conecta_Servidor();
    // The sellers are read before the upgrade writes anything: a start that refuses to enter (a
    // damaged "Ventas.mdb" whose restore was declined) leaves the data folder as it found it.
    // Nor into one the start found damaged whose restore was declined: it is used as it is.
    Acceso::Lista_Vendedores lista = Acceso::Carga_Vendedores();
    if (lista.leida && enlaces.Actualiza && !Principal::Hallada_Deteriorada(Basico::kVentas)) {
        enlaces.Actualiza();
        // Read again because the upgrade may have changed the data. The check below therefore
        // covers both readings.
        lista = Acceso::Carga_Vendedores();
    }
    if (!lista.leida) {
        platform::msgBox(Acceso::Mensaje_Vendedores_Ilegibles(lista.motivo), platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                         QStringLiteral("Atención"));
        Acceso::Termina_Programa();
        return nullptr;
    }
    if (lista.nombres.isEmpty()) {
        // No seller: the main window opens with no seller logged in and every right.
        Basico::Vendedor_Actual.clear();
        Basico::Perfil_Actual.clear();
        Acceso::Graba_Apertura(Basico::Vendedor_Actual);
        if (enlaces.Muestra_Principal)
            enlaces.Muestra_Principal();
        return nullptr;
    }
    auto* ventana = new frmAcceso(lista.nombres);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    // Sized before it is centred, so that the position is worked out from the final size.
    ventana->adjustSize();
    Basico::Centra_En_Pantalla_Alto(ventana);
    ventana->show();
    return ventana;
}

frmAcceso::frmAcceso(const QStringList& vendedores, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Acceso a Vendaro"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(vendedores);
    // The first seller starts selected. Entrar does not create the window for an empty list, so
    // that row exists.
    List1->setCurrentRow(0);
    Label1 = Ventanas::etiqueta(this, QStringLiteral("Label1"), QStringLiteral("&Usuario:"), List1);
    txtPassword = Ventanas::cajaPassword(this, QStringLiteral("txtPassword"));
    Label2 = Ventanas::etiqueta(this, QStringLiteral("Label2"), QStringLiteral("&Password:"), txtPassword);
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    Command6 = new QPushButton(style()->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral("Teclado"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setAutoDefault(false);
    Ventanas::disponeFilas(this, {{Label1, List1}, {Label2, txtPassword}}, {cmdOk, Command7}, Command6);

    // Clicking a seller, once or twice, leads to the password and never logs in by itself.
    connect(List1, &QListWidget::itemClicked, this, [this] { txtPassword->setFocus(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { txtPassword->setFocus(); });
    connect(cmdOk, &QPushButton::clicked, this, &frmAcceso::Comprueba_Acceso);
    connect(Command7, &QPushButton::clicked, this, &frmAcceso::Cancela_Acceso);
    connect(Command6, &QPushButton::clicked, this, [] { Basico::Abre_Teclado(); });

    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { Cancela_Acceso(); });
    teclas->onRelease(Qt::Key_F6, [this] { Comprueba_Acceso(); });
    teclas->onPress(Qt::Key_Return, [this] {
        // Enter in the list checks and then moves to the password; in the password box it checks.
        const QWidget* control = focusWidget();
        if (control == List1) {
            Comprueba_Acceso();
            // After a refusal the focus ends in the password box, even where the check had sent it
            // to the list. After an acceptance the window is already closing; its deletion is
            // deferred, so m_resuelto can still be read here.
            if (!m_resuelto)
                txtPassword->setFocus();
        } else if (control == txtPassword) {
            Comprueba_Acceso();
        }
    });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    txtPassword->setFocus();
}

// Returning to the window from another one puts the cursor back in the password box.
void frmAcceso::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        txtPassword->setFocus();
    QWidget::changeEvent(evento);
}

void frmAcceso::closeEvent(QCloseEvent* evento)
{
    // Closing the login without a seller accepted is a cancel.
    if (!m_resuelto) {
        // Marked before the program is ended, so a further close during that step does not end it
        // a second time.
        m_resuelto = true;
        Acceso::Termina_Programa();
    }
    QWidget::closeEvent(evento);
}

// A refusal leaves m_resuelto false and the window open for another try. Acceptance is the one
// case that leaves the switch and goes on to open the main window.
void frmAcceso::Comprueba_Acceso()
{
    if (m_resuelto)
        return;
    // With no row selected the name is empty, and the check still decides the answer.
    const QString nombre = List1->currentItem() ? List1->currentItem()->text() : QString();
    const Acceso::Comprobacion c = Acceso::Comprueba_Acceso(nombre, txtPassword->text());
    switch (c.resultado) {
    case Acceso::Resultado::Password_Erroneo:
        platform::aviso(QStringLiteral("El password no es válido."));
        txtPassword->setFocus();
        return;
    case Acceso::Resultado::Clave_No_Valida:
        platform::msgBox(Vendedores::Mensaje_Clave_No_Valida(nombre), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        // Here the typed password is removed and the focus goes to the list; after a wrong
        // password the text stays for correction.
        txtPassword->clear();
        List1->setFocus();
        return;
    case Acceso::Resultado::Sin_Vendedor:
        platform::aviso(QStringLiteral("No se encuentra el dependiente \"%1\".").arg(nombre));
        List1->setFocus();
        return;
    case Acceso::Resultado::Ilegible:
        platform::msgBox(Acceso::Mensaje_Vendedores_Ilegibles(), platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                         QStringLiteral("Atención"));
        return;
    case Acceso::Resultado::Aceptado:
        break;
    }
    // Set before close() below, which would otherwise be taken as a cancel and end the program.
    m_resuelto = true;
    txtPassword->clear();
    // The seller is accepted with the profile the check returned before the main window's step
    // runs, so that step finds the login done.
    Acceso::Acepta_Vendedor(nombre, c.perfil);
    auto& enlaces = Acceso::Enlaces();
    // A missing step counts as shown. If the main window reports false, the options step is
    // skipped, but the login closes all the same.
    const bool mostrada = enlaces.Muestra_Principal ? enlaces.Muestra_Principal() : true;
    if (mostrada && enlaces.Muestra_Opciones)
        enlaces.Muestra_Opciones();
    close();
}

void frmAcceso::Cancela_Acceso()
{
    if (m_resuelto)
        return;
    // Set first so that closeEvent does not end the program too; the end comes once, after the
    // window has closed.
    m_resuelto = true;
    close();
    Acceso::Termina_Programa();
}
