/*
 * Defines the one shared working font, which starts nameless with size 0.
 */
#include "foundation/Registro_Fuente.h"

namespace Basico {

Registro_Fuente Fuente_Dialogo;

} // namespace Basico
