#include "shell/windows/mdDiseno.h"

namespace mdDiseno {

// The items of the settings, security and utility groups (68, 72, 73, 76, 82) and of the
// customers group 410: none runs a command yet, so picking one does nothing.
void Registra_Codigos_Ajustes(Registro&)
{
}

} // namespace mdDiseno
