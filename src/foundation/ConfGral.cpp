/*
 * Builds the data folder path and leaves the latest result in a shared global.
 */
#include "foundation/ConfGral.h"

#include "platform/files.h"

namespace ConfGral {

QString RutaDef;

QString Ruta_Servidor()
{
    QString ruta = platform::dataFolder();
    // Adds the slash only when missing, so "/datos" and "/datos/" both give "/datos/".
    if (!ruta.endsWith(u'/'))
        ruta += u'/';
    RutaDef = ruta;
    return ruta;
}

} // namespace ConfGral
