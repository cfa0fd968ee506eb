#pragma once

namespace Principal {

// The links between the two sales windows, which cannot see each other: the touch till's
// "No táctil" opens the desk editor on its ticket, the editor's "Modo táctil" opens the till
// on the editor's number, year and series.
void Instala_Enlaces_Ventas();

} // namespace Principal
