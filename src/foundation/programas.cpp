#include "foundation/programas.h"

#include <QString>

#include "platform/processes.h"

namespace Basico {

void Abre_Teclado()
{
    if (!platform::startProgram(QStringLiteral("osk.exe")))
        platform::startProgram(QStringLiteral("teclado.bat"));
}

} // namespace Basico
