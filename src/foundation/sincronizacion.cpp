#include "foundation/sincronizacion.h"

#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace Basico {

namespace {

QString ruta(const QString& nombre)
{
    QString n = nombre;
    return Ruta_Fichero(n);
}

} // namespace

bool Anota_Sincronizacion(const QString& texto)
{
    if (!platform::fileExists(ruta(QStringLiteral("sincroniza\\ConfSinc.exe")))
        && !platform::fileExists(ruta(QStringLiteral("sincroniza\\ConfSinc"))))
        return true;
    return platform::appendLines(ruta(QStringLiteral("sincroniza\\sincroniza.ini")),
                                 {QStringLiteral("ventas.mdb"),
                                  platform::Clock::today().toString(QStringLiteral("yyyyMMdd")), texto});
}

} // namespace Basico
