/*
 * Decides between the classic and the modern menu design from the screen width, the stored choice
 * and, when none is stored, a question installed by the caller.
 */
#include "shell/Diseno.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Diseno {

namespace {

const QString kConfDiseno = QStringLiteral("conf_diseno.ini");

// A function-local static is built on first use, so installing the question does not depend on the
// order in which globals are initialised.
std::function<bool()>& eligeDiseno()
{
    static std::function<bool()> f;
    return f;
}

} // namespace

std::optional<int> Lee_Diseno()
{
    const QString ruta = Basico::Ruta_Fichero(kConfDiseno);
    if (!platform::fileExists(ruta))
        return std::nullopt;
    return static_cast<int>(platform::textValue(platform::readFirstLine(ruta).value_or(QString()).trimmed()));
}

bool Graba_Diseno(int iDiseno)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kConfDiseno), {platform::settingsNumber(iDiseno)});
}

void Instala_Elige_Diseno(std::function<bool()> elige)
{
    eligeDiseno() = std::move(elige);
}

bool Diseno_Moderno(int anchoPantallaTwips)
{
    // Comes first so that a narrow screen neither reads the choice nor asks.
    if (anchoPantallaTwips < Ancho_Minimo_Twips)
        return false;
    const std::optional<int> diseno = Lee_Diseno();
    // No file means no choice yet; without an installed question the classic design is used.
    if (!diseno)
        return eligeDiseno() ? eligeDiseno()() : false;
    // Any stored number other than 1 means classic.
    return *diseno == 1;
}

QString Aviso_Cambio_Diseno(bool moderno, int anchoPantallaTwips)
{
    if (moderno && anchoPantallaTwips < Ancho_Minimo_Twips)
        return QStringLiteral("El nuevo diseño de menús necesita una pantalla de al menos 1024 puntos de ancho: "
                              "en esta pantalla se seguirá usando el diseño clásico.");
    return QStringLiteral("El diseño de menús elegido se aplicará la próxima vez que inicie el programa.");
}

} // namespace Diseno
