#include "shell/windows/ventanas_menus.h"

#include "shell/Diseno.h"
#include "shell/windows/frmDiseno.h"

namespace Principal {

void Instala_Ventanas_Menus()
{
    Diseno::Instala_Elige_Diseno([] { return frmDiseno::Elige_Diseno(); });
}

} // namespace Principal
