#pragma once
#include <QString>

// The program the user set to run at every start ("Ejecuta.ini").
namespace Ejecuta {

// The stored command line: the first line of "Ejecuta.ini", "" when there is none.
QString Lee_Ejecuta();

// Starts the stored command line (a program and its arguments, quoted where they hold blanks)
// as a separate process, not waited for. Nothing happens when none is stored or it cannot start.
void Ejecuta();

} // namespace Ejecuta
