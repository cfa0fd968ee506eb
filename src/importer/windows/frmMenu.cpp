/*
 * Builds a window of stacked buttons from the entries Rorozuz::Lee_Menu returns and opens one
 * import window from them. Entrar fills Entradas and makes button i for entry i - 1; a click
 * passes that entry to the import window held in m_importacion, which is reused while it exists.
 * Closing the menu raises a flag that a running import asks for through Cerrando, and then quits
 * the application.
 */
#include "importer/windows/frmMenu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

#include "foundation/windows/formularios.h"
#include "importer/windows/frmRorozuz.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"

namespace {

constexpr int kIzquierdaBoton = 120;
constexpr int kAnchoBoton = 4815;
constexpr int kAltoBoton = 615;
constexpr int kAnchoMenu = kIzquierdaBoton + kAnchoBoton + kIzquierdaBoton + 120;
bool g_frmMenuCerrando = false;

} // namespace

frmMenu::frmMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Tipos de importación"));
    g_frmMenuCerrando = false;
    cmdBoton.push_back(nuevoBoton(0));
    cmdBoton[0]->hide();
    platform::resizeTwips(this, kAnchoMenu, Rorozuz::Alto_Menu(0));
}

frmMenu::~frmMenu()
{
    delete m_importacion.data();
}

bool frmMenu::Cerrando()
{
    return g_frmMenuCerrando;
}

QPushButton* frmMenu::nuevoBoton(int Index)
{
    auto* boton = new QPushButton(this);
    boton->setObjectName(QStringLiteral("cmdBoton(%1)").arg(Index));
    platform::setGeometryTwips(boton, kIzquierdaBoton, 120, kAnchoBoton, kAltoBoton);
    QPalette paleta = boton->palette();
    paleta.setColor(QPalette::Button, QColor(192, 192, 255));
    boton->setPalette(paleta);
    boton->setAutoFillBackground(true);
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPointSizeF(9.75);
    letra.setBold(true);
    boton->setFont(letra);
    boton->setAutoDefault(false);
    return boton;
}

bool frmMenu::Entrar()
{
    // Element 0 stays so that button numbers keep matching vector positions; the buttons of an
    // earlier call go before the entries they index are replaced.
    for (size_t i = 1; i < cmdBoton.size(); ++i)
        delete cmdBoton[i];
    cmdBoton.resize(1);
    Entradas.clear();
    if (const auto entradas = Rorozuz::Lee_Menu()) {
        Entradas = *entradas;
        if (Entradas.empty())
            platform::aviso(QStringLiteral("El fichero de tipos de importación imp_menu.ini de la carpeta de datos no "
                                           "tiene ningún tipo de importación."));
    } else if (!platform::fileExists(Rorozuz::Fichero_Menu()))
        platform::aviso(QStringLiteral("No existe el fichero de tipos de importación imp_menu.ini en la carpeta de "
                                       "datos."));
    else
        platform::aviso(QStringLiteral("No se puede leer el fichero de tipos de importación imp_menu.ini de la "
                                       "carpeta de datos."));
    const bool leido = !Entradas.empty();
    for (int i = 1; i <= Num_Entradas(); ++i) {
        QPushButton* boton = nuevoBoton(i);
        platform::moveTwips(boton, kIzquierdaBoton, Rorozuz::Top_Boton(i));
        boton->setText(Entradas[size_t(i - 1)].Titulo);
        // i is captured by value, so each button keeps its own number after the loop moves on.
        connect(boton, &QPushButton::clicked, this, [this, i] { cmdBoton_Click(i); });
        boton->show();
        cmdBoton.push_back(boton);
    }
    platform::resizeTwips(this, kAnchoMenu, Rorozuz::Alto_Menu(Num_Entradas()));
    // Nothing to choose: the message said why, and no empty window stays behind it.
    if (!leido)
        return false;
    Basico::Centra_Formulario(this);
    show();
    return true;
}

void frmMenu::cmdBoton_Click(int Index)
{
    if (Index < 1 || Index > Num_Entradas())
        return;
    const Rorozuz::Entrada_Menu& entrada = Entradas[size_t(Index - 1)];
    // The QPointer turns null when the import window is destroyed, so a window still open is
    // reused; during a run its Entrar refuses the new entry.
    if (m_importacion) {
        m_importacion->Entrar(entrada.Base, entrada.Tabla, entrada.Configuracion);
        return;
    }
    auto* ventana = new frmRorozuz;
    // A window whose names fail the check was not shown, so no close would free it; m_importacion
    // takes it only on success.
    if (!ventana->Entrar(entrada.Base, entrada.Tabla, entrada.Configuracion)) {
        delete ventana;
        return;
    }
    m_importacion = ventana;
}

void frmMenu::closeEvent(QCloseEvent* event)
{
    // Set before the import window is closed: with a run in progress that window refuses to close,
    // and its avance reads this flag to stop the run.
    g_frmMenuCerrando = true;
    if (m_importacion)
        m_importacion->close();
    event->accept();
    QCoreApplication::quit();
}
