#pragma once
#include <QString>

namespace Basico {

// Appends a statement run on the customers to the remote-till synchroniser's log
// "sincroniza\sincroniza.ini" of the data folder (three lines: "ventas.mdb", today "yyyymmdd",
// the statement on one line, its line breaks as the two characters "\n"), while the
// synchroniser "sincroniza\ConfSinc.exe" (or "ConfSinc" on Linux) is present in the program
// folder.
// False when the log could not be written; the caller goes on.
bool Anota_Sincronizacion(const QString& texto);

} // namespace Basico
