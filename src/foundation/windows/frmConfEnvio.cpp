/*
 * Shows a single small window for editing the user name and password of the remote sending, and
 * moves both values between its two boxes and the ConfEnvio storage. Entrar reuses the open window
 * or builds one, and the constructor places the controls, wires buttons and keys to the same two
 * actions, and finally loads the stored values. Accepting checks, then writes, then closes;
 * cancelling closes without writing.
 */
#include "foundation/windows/frmConfEnvio.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/ConfEnvio.h"
#include "foundation/fabricante.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace {
// Becomes null by itself when the window is destroyed, so the next Entrar builds a new window
// instead of touching a deleted one.
QPointer<frmConfEnvio> g_frmConfEnvio;
}

QString frmConfEnvio::Web_Fabricante()
{
    return Basico::Direccion_Web();
}

frmConfEnvio* frmConfEnvio::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmConfEnvio, area);
}

frmConfEnvio* frmConfEnvio::Instancia()
{
    return g_frmConfEnvio;
}

frmConfEnvio::frmConfEnvio(QWidget* parent)
    : QWidget(parent)
{
    // Also set here so that Instancia finds a window constructed directly, without going through
    // Entrar.
    g_frmConfEnvio = this;
    // Closing destroys the window, so text left unsaved is lost and the next opening reads the
    // stored values again.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmConfEnvio"));
    setWindowTitle(QStringLiteral("Configuración envío on-line de datos"));
    // There is no layout: the positions below are pixels within this fixed size, e.g. the exit
    // button ends at 300 + 110 = 410, leaving a margin of 10.
    setFixedSize(420, 260);

    auto* label1 = new QLabel(QStringLiteral(
        "La correcta configuración de envío remoto le permite enviar el cierre de caja, las ventas "
        "diarias y el inventario, de manera que pueda consultarlo a través de una página web o "
        "recibirlo en su e-mail. Inscríbase a este servicio desde la sección ofertas el portal del "
        "cliente (es un servicio gratuito), o contacte con Darezudevido Quenlar:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    label1->setGeometry(10, 8, 400, 90);

    auto* label7 = new QLabel(this);
    label7->setObjectName(QStringLiteral("Label7"));
    // One arg() call fills both %1 marks, the link target and the visible text.
    label7->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(Web_Fabricante()));
    label7->setGeometry(10, 100, 400, 20);
    connect(label7, &QLabel::linkActivated, this, [](const QString& web) { platform::openDocument(web); });

    auto* usuario = new QLabel(QStringLiteral("Usuario:"), this);
    usuario->setObjectName(QStringLiteral("lblLabels(0)"));
    usuario->setGeometry(10, 135, 110, 22);
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setGeometry(125, 135, 200, 22);
    usuario->setBuddy(txtCodigo);

    auto* clave = new QLabel(QStringLiteral("&Clave envío:"), this);
    clave->setObjectName(QStringLiteral("lblLabels(1)"));
    clave->setGeometry(10, 165, 110, 22);
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    // Masks only the display; text() still returns what was typed, which is what gets saved.
    txtClave->setEchoMode(QLineEdit::Password);
    txtClave->setGeometry(125, 165, 200, 22);
    clave->setBuddy(txtClave);

    auto* ok = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    ok->setGeometry(10, 214, 110, 34);
    connect(ok, &QPushButton::clicked, this, [this] { Acepta_Conf_Envio(); });
    auto* salir = form_support::exitButton(this, QStringLiteral("Command7"));
    salir->setGeometry(300, 214, 110, 34);
    connect(salir, &QPushButton::clicked, this, [this] { Cancela_Conf_Envio(); });

    // Created after the controls because it is installed on the widgets already inside the window;
    // one added later needs watchChildren().
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Acepta_Conf_Envio(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Cancela_Conf_Envio(); });
    Basico::resaltaCampos(this, false);
    setTabOrder(txtCodigo, txtClave);
    txtCodigo->setFocus();
    Lee_Trans_Remota();
}

frmConfEnvio::~frmConfEnvio() = default;

void frmConfEnvio::Lee_Trans_Remota()
{
    const auto datos = ConfEnvio::Lee_Trans_Remota();
    txtCodigo->setText(datos.Usuario);
    txtClave->setText(datos.Clave);
}

void frmConfEnvio::Acepta_Conf_Envio()
{
    const ConfEnvio::Datos_Envio datos{txtCodigo->text(), txtClave->text()};
    // Both values must pass before anything is written; if either fails, the window stays open
    // with the typed text intact.
    if (!ConfEnvio::Se_Puede_Guardar(datos.Usuario) || !ConfEnvio::Se_Puede_Guardar(datos.Clave)) {
        platform::aviso(QStringLiteral("El usuario o la clave contienen caracteres que no se pueden guardar."));
        return;
    }
    if (!ConfEnvio::Graba_Trans_Remota(datos)) {
        platform::aviso(QStringLiteral("No se ha podido grabar la configuración del envío."));
        return;
    }
    form_support::closeForm(this);
}

void frmConfEnvio::Cancela_Conf_Envio()
{
    form_support::closeForm(this);
}
