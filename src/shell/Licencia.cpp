#include "shell/Licencia.h"

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/itemfile.h"

namespace Licencia {

QString Texto_Licencia()
{
    // The shop's own agreement when its data folder holds one, else the one shipped with the
    // programs.
    const QString nombre = QStringLiteral("Licencia.txt");
    QString fichero = Basico::Ruta_Fichero(nombre);
    if (!platform::fileExists(fichero))
        fichero = platform::programFile(nombre);
    auto lector = platform::ItemReader::fromFile(fichero);
    QString texto;
    while (lector && !lector->atEnd())
        texto += QStringLiteral("\r\n") + lector->next();
    return texto;
}

} // namespace Licencia
