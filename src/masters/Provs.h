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
// The same on an open "Ventas.mdb" (inside the caller's transaction). False when the table could
// not be read or a row not written.
bool AutoNumera(platform::Database& db);

} // namespace Provs
