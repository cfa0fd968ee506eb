#include "shell/Diseno.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Diseno {

bool Diseno_Moderno(int anchoPantallaTwips)
{
    if (anchoPantallaTwips < Ancho_Minimo_Twips)
        return false;
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("conf_diseno.ini")));
    return linea && platform::textValue(linea->trimmed()) == 1;
}

} // namespace Diseno
