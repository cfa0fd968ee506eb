#pragma once
#include <QString>

// The program the user set to run at every start ("Ejecuta.ini").
//
// The file lives in the program folder, where only whoever installs the program writes. An
// "Ejecuta.ini" of the data folder, which every till shares, is never read: a line in the log
// says so.
namespace Ejecuta {

// The stored command line: the first line of the program folder's "Ejecuta.ini", "" when there
// is none.
QString Lee_Ejecuta();

// Starts the stored command line as a separate process, not waited for: its first word names
// the program, found as platform::findProgram finds programs (the program folder, else the
// system's folders; never the data folder), and the other words (quoted where they hold blanks)
// are handed to it as its arguments; no shell reads the line. Nothing happens when none is
// stored or it cannot start.
void Ejecuta();

} // namespace Ejecuta
