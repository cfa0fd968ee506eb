#pragma once

// The start's message of the record of money taken (the upgrade's, Aviso_Actualizacion, and the
// take's, Toma_Cambiados) is kept in the data folder from before their commits until the start
// has shown it: Muestra_Aviso_Pendiente shows, then forgets, what an earlier start ended before
// showing; Olvida_Aviso forgets it once shown.
namespace Cobros_Registro {

void Muestra_Aviso_Pendiente();
void Olvida_Aviso();

} // namespace Cobros_Registro
