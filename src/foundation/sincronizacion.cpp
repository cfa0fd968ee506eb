#include "foundation/sincronizacion.h"

#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace Basico {

bool Anota_Sincronizacion(const QString& texto)
{
    if (!platform::fileExists(Ruta_Fichero(QStringLiteral("sincroniza\\ConfSinc.exe")))
        && !platform::fileExists(Ruta_Fichero(QStringLiteral("sincroniza\\ConfSinc"))))
        return true;
    return platform::appendLines(Ruta_Fichero(QStringLiteral("sincroniza\\sincroniza.ini")),
                                 {QStringLiteral("ventas.mdb"),
                                  platform::Clock::today().toString(QStringLiteral("yyyyMMdd")), texto});
}

} // namespace Basico
