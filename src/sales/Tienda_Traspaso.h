#pragma once
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The shop a transfer names: kept by its code in the header (column kColumna), its name beside
// it in "Cliente" for the printout and the file. Transfers stored before the code was kept name
// it only: they are read by that name, and get the code when "Gestión de tiendas" saves.
// Connection forms: "Ventas.mdb" on the caller's connection (main or attached).
namespace Tienda_Traspaso {

inline const QString kColumna = QStringLiteral("CodTienda");

struct Hallada {
    bool leida = false;                 // false: the shops could not be read
    std::optional<qint64> codigo;       // the shop found
};

// The shop of `codigo` while one has it; without a code, the shop named exactly `nombre`.
Hallada Busca(platform::Database& db, std::optional<qint64> codigo, const QString& nombre);

// Adds kColumna to the transfer header `tabla` of the file `esquema` ("main" or an alias) when
// missing. False on a failure.
bool Asegura_Columna(platform::Database& db, const QString& esquema, const QString& tabla);

} // namespace Tienda_Traspaso
