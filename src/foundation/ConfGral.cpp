#include "foundation/ConfGral.h"

#include <QDir>

#include "platform/files.h"

namespace ConfGral {

QString RutaDef;

QString Ruta_Servidor()
{
    QString ruta = platform::programFolder();
    // A failed change is ignored: the path is formed all the same.
    QDir::setCurrent(ruta);
    if (!ruta.endsWith(u'/'))
        ruta += u'/';
    RutaDef = ruta;
    return ruta;
}

} // namespace ConfGral
