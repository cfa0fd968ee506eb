#include "documents/Cursor.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Cursor {

bool CursorRapido()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Cursor.ini")));
    return linea && platform::textValue(*linea) != 0;
}

bool Graba_Modo(bool Automatico)
{
    return platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("Cursor.ini")),
                                {Automatico ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace Cursor
