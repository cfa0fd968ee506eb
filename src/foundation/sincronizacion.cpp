/*
 * Adds one dated entry per call to the synchroniser's log, and counts an absent synchroniser as
 * success, so false means a failed write.
 */
#include "foundation/sincronizacion.h"

#include <QDir>

#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace Basico {

bool Anota_Sincronizacion(const QString& texto)
{
    if (!platform::fileExists(platform::programFile(QStringLiteral("sincroniza\\ConfSinc.exe")))
        && !platform::fileExists(platform::programFile(QStringLiteral("sincroniza\\ConfSinc"))))
        return true;
    // A first entry may find no such folder in the data folder, so it is made before the append.
    QDir().mkpath(Ruta_Fichero(QStringLiteral("sincroniza")));
    return platform::appendLines(Ruta_Fichero(QStringLiteral("sincroniza\\sincroniza.ini")),
                                 {QStringLiteral("ventas.mdb"),
                                  platform::Clock::today().toString(QStringLiteral("yyyyMMdd")), Una_Linea(texto)});
}

} // namespace Basico
