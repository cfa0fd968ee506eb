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
// stored or it cannot start; a program that Programa_Rechazado refuses is not started and the
// user is told why.
void Ejecuta();

// Why the program of a command line may not run at start, or "" when it may: a program inside
// the data folder (every till shares it) or one that other users may change.
QString Programa_Rechazado(const QString& linea);

// The accept step of the window: the seller needs the administration right (8), and the
// program must not be refused (the user is told); then "Ejecuta.ini" becomes the one line
// `linea` (an empty line stores no command). False, with the user told, when nothing was written.
bool Graba_Ejecuta(const QString& linea);

} // namespace Ejecuta
