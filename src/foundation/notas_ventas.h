#pragma once
// What a yearly file notes of its sale documents written by any program (a till not upgraded yet
// knows nothing of the record of money taken): the key of each one inserted, changed or deleted,
// kept by triggers stored in the file itself. A yearly file is made with them.
#include <QString>

namespace platform {
class Database;
}

namespace Notas_Ventas {

// The notes' table.
inline const char* const kTabla = "Cobros_Tocados";

// The yearly file under `alias` ("main" for the file itself) made to note them, for each sale
// header table it holds; what is there already stays.
bool Crea(platform::Database& db, const QString& alias);

} // namespace Notas_Ventas
