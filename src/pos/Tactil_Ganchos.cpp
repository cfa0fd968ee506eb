/*
 * Keeps one hook set, shared by all callers.
 */
#include "pos/Tactil_Ganchos.h"

namespace Tactil {

Ganchos_Tactil& Ganchos()
{
    // Built on first call, its hooks empty until installed.
    static Ganchos_Tactil g;
    return g;
}

} // namespace Tactil
