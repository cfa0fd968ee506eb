/*
 * Holds the fast-entry flag in a function-local static that starts off, so CursorRapido must run
 * before the flag reflects the stored mode.
 */
#include "documents/Cursor.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace Cursor {

bool& boRapidoPermanente()
{
    static bool rapido = false;
    return rapido;
}

void CursorRapido()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Cursor.ini")));
    boRapidoPermanente() = linea && platform::textValue(*linea) != 0;
}

bool Graba_Modo(bool Automatico)
{
    const bool ok = platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("Cursor.ini")),
                                         {Automatico ? QStringLiteral("1") : QStringLiteral("0")});
    // Read back even after a failed write, so that the flag follows the file and not the request.
    CursorRapido();
    return ok;
}

} // namespace Cursor
