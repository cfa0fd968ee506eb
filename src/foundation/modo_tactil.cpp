/*
 * Chooses between two sales windows from a stored setting and opens the chosen one through a
 * function installed at run time. Opening a sale first settles the mode, asking the user if no
 * file exists, then calls the matching opener. The openers sit in one shared struct that must be
 * filled beforehand.
 */
#include "foundation/modo_tactil.h"

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Basico {

namespace {

QString ficheroModoTactil()
{
    return Ruta_Fichero(QStringLiteral("Modo_Tactil.ini"));
}

} // namespace

bool Modo_Clasico()
{
    const QString fichero = ficheroModoTactil();
    if (!platform::fileExists(fichero)) {
        const bool tactil = platform::msgBox(QStringLiteral("¿Desea trabajar en modo táctil?"),
                                             platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                             QString(), 1)
                            == platform::MsgResult::Yes;
        // A stored answer is not returned directly: the code below reads it back from the file.
        if (!Graba_Modo_Tactil(tactil))
            return true;
    }
    const auto linea = platform::readFirstLine(fichero);
    if (!linea)
        return true;
    return platform::textValue(linea->trimmed()) != 1;
}

bool Graba_Modo_Tactil(bool Tactil)
{
    return platform::writeLines(ficheroModoTactil(), {platform::settingsNumber(Tactil ? 1 : 0)});
}

Aperturas_Venta& Aperturas()
{
    static Aperturas_Venta aperturas;
    return aperturas;
}

bool Hay_Ventana_Ventas()
{
    return Aperturas().Abre_Tickets && Aperturas().Abre_Tactil;
}

void Abre_Tickets()
{
    // Calling an empty std::function would throw.
    if (Aperturas().Abre_Tickets)
        Aperturas().Abre_Tickets();
}

void Abre_Tactil()
{
    if (Aperturas().Abre_Tactil)
        Aperturas().Abre_Tactil();
}

void Abre_Ventas()
{
    if (Modo_Clasico())
        Abre_Tickets();
    else
        Abre_Tactil();
}

} // namespace Basico
