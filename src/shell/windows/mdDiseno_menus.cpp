/*
 * Adds to the table four codes, each running a menu entry's command.
 */
#include "shell/windows/mdDiseno.h"

namespace mdDiseno {

void Registra_Codigos_Menus(Registro& r)
{
    r.entrada(3013, "mnuPregsAlerts");
    r.entrada(3015, "mnuDisMen");
    r.entrada(3024, "mnuPregsAlerts");
    r.entrada(3204, "mnuEjecIni");
}

} // namespace mdDiseno
