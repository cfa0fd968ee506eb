#pragma once
#include <QString>

namespace platform {
class Database;
}

// The supplier file (table Proveedores of "Ventas.mdb").
namespace Provs {

// A number as a supplier code: padded with leading zeros to the length of the code mask (a
// mask of N zeros; longer numbers keep every digit), the plain number with an empty mask.
QString Formatea_Codigo(qint64 Numero, const QString& Mascara);

// Gives every stored supplier a code in table order, from 2 upwards, in the supplier-code mask
// of the general settings. The supplier counter is left as it is.
void AutoNumera();
// The same on the caller's connection to "Ventas.mdb" (main, or attached as "ventas"), all or
// nothing inside the caller's unit of work. False when the table could not be read or a row not
// written: no code is then changed.
bool AutoNumera(platform::Database& db);

} // namespace Provs
