#include "shell/Licencia.h"

#include "foundation/rutas.h"
#include "platform/itemfile.h"

namespace Licencia {

QString Texto_Licencia()
{
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(QStringLiteral("Licencia.txt")));
    QString texto;
    while (lector && !lector->atEnd())
        texto += QStringLiteral("\r\n") + lector->next();
    return texto;
}

} // namespace Licencia
