#pragma once
#include <QString>

namespace Universal {

// Prints a text printout on the named printer of the system (case counts; the current printer
// when none has that name), line by line with the margin of `Serie`, in the ticket font of
// element 6 of the default series; while "especiales.ini" exists the lines go, with their
// margins and CR LF, to the special output folder instead. The current printer is the same
// before and after.
void Imprime_Printer_Windows(const QString& Cadena, const QString& Impresora, const QString& Serie);

} // namespace Universal
