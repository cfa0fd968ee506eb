/*
 * Edits the picture path, start position and size of a logo for a ticket series or a label file.
 * The constructor builds the form and loads the stored values through LogoTicket; the path then
 * changes only through Fija_Ruta, which the picture chooser reaches by way of a small adapter.
 * Nothing is stored until the accept button or F6 saves the fields and closes; the exit button and
 * Escape close without saving.
 */
#include "pos/windows/frmLogoTicket.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/windows/frmFoto.h"
#include "foundation/rutas.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "pos/LogoTicket.h"

namespace {

// The chooser hands its path to the window's path label.
class DestinoLogoTicket : public frmFoto::Destino {
public:
    // Keeps a plain pointer and does not own the window, so the adapter must not outlive it.
    explicit DestinoLogoTicket(frmLogoTicket* ventana) : m_ventana(ventana) {}
    void Recibe_Ruta(const QString& ruta) override
    {
        // The path is remembered through Basico as well as shown, so two things happen on each
        // choice.
        Basico::Recuerda_Imagen_Elegida(ruta);
        m_ventana->Fija_Ruta(ruta);
    }
    // Clearing the picture is stored as an empty path, with no separate flag.
    void Borra_Ruta() override { m_ventana->Fija_Ruta(QString()); }

private:
    frmLogoTicket* m_ventana;
};

} // namespace

// Returns nothing, because the window does its own saving before it closes.
void frmLogoTicket::Entrar(const QString& Serie_O_Fichero, int iMision_Entrada, QWidget* parent)
{
    frmLogoTicket ventana(Serie_O_Fichero, iMision_Entrada, parent);
    ventana.exec();
}

// The mode is fixed for the life of the window and selects both the storage used and whether the
// vertical start is visible. Carga_Logotipo comes last because it writes into the fields created
// here.
frmLogoTicket::frmLogoTicket(const QString& Serie_O_Fichero, int iMision_Entrada, QWidget* parent)
    : QDialog(parent)
    , m_fichero(Serie_O_Fichero)
    , m_modo(iMision_Entrada)
{
    setObjectName(QStringLiteral("frmLogoTicket"));
    setWindowTitle(QStringLiteral("Configuración del logotipo"));
    auto* caja = new QGridLayout(this);
    auto* command1 = new QPushButton(QStringLiteral("Ruta Logotipo"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    lblRuta = new QLabel(this);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    auto caja_texto = [this](const char* nombre) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nombre));
        return t;
    };
    auto etiqueta = [this](const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    txtIniX = caja_texto("txtIniX");
    txtAncho = caja_texto("txtAncho");
    txtIniY = caja_texto("txtIniY");
    txtAlto = caja_texto("txtAlto");
    Label4 = etiqueta("Label4", "Inicio vertical:");
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    caja->addWidget(command1, 0, 0);
    caja->addWidget(lblRuta, 0, 1);
    caja->addWidget(etiqueta("Label1", "Inicio horizontal:"), 1, 0);
    caja->addWidget(txtIniX, 1, 1);
    caja->addWidget(etiqueta("Label2", "Ancho:"), 2, 0);
    caja->addWidget(txtAncho, 2, 1);
    caja->addWidget(Label4, 3, 0);
    caja->addWidget(txtIniY, 3, 1);
    caja->addWidget(etiqueta("Label3", "Alto:"), 4, 0);
    caja->addWidget(txtAlto, 4, 1);
    caja->addWidget(cmdOk, 1, 2);
    caja->addWidget(command7, 2, 2);
    if (m_modo == 1) {
        // Tickets have no vertical start.
        txtIniY->hide();
        Label4->hide();
    }
    connect(command1, &QPushButton::clicked, this, [this] { Elige_Logotipo(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Graba_Y_Cierra(); });
    connect(command7, &QPushButton::clicked, this, [this] { Cierra_Sin_Grabar(); });
    // The key handler is a child of the dialog, which deletes it; its lambdas use this and so end
    // with the window.
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Graba_Y_Cierra(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Cierra_Sin_Grabar(); });
    Basico::Centra_Formulario(this);
    Carga_Logotipo();
}

void frmLogoTicket::Fija_Ruta(const QString& ruta)
{
    lblRuta->setText(ruta);
}

// When there is no stored logo, a default Logotipo fills the form.
void frmLogoTicket::Carga_Logotipo()
{
    const auto logo = LogoTicket::Carga_Logotipo(m_fichero, m_modo);
    const LogoTicket::Logotipo l = logo.value_or(LogoTicket::Logotipo {});
    lblRuta->setText(l.Ruta);
    txtIniX->setText(l.IniX);
    txtAncho->setText(l.Ancho);
    txtIniY->setText(l.IniY);
    txtAlto->setText(l.Alto);
}

// Any mode other than 1 or 2 is left without writing and without a message.
void frmLogoTicket::Graba_Logotipo()
{
    if (m_modo != 1 && m_modo != 2)
        return;
    // The values are matched by position: path, horizontal start, width, vertical start, height.
    // They are all texts, so swapping two would still compile and store them in the wrong place.
    const LogoTicket::Logotipo l {lblRuta->text(), txtIniX->text(), txtAncho->text(), txtIniY->text(), txtAlto->text()};
    if (!LogoTicket::Graba_Logotipo(m_fichero, m_modo, l))
        platform::aviso(QStringLiteral("No se ha podido grabar la configuración del logotipo."));
}

void frmLogoTicket::Graba_Y_Cierra()
{
    Graba_Logotipo();
    accept();
}

void frmLogoTicket::Cierra_Sin_Grabar()
{
    reject();
}

void frmLogoTicket::Elige_Logotipo()
{
    // The adapter lives on the stack, so the chooser can use it only until Elige returns. A new
    // path reaches just the label; saving is a separate step.
    DestinoLogoTicket destino(this);
    frmFoto::Elige(&destino, lblRuta->text(), QStringLiteral("*.bmp;*.jpg;*.jpeg;"));
}
