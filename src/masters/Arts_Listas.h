#pragma once
#include <QStringList>

namespace platform {
class Database;
}

// The brand, family and supplier names offered by the article card and the article search, in
// name order, read afresh at every call. Connection forms: "Ventas.mdb" on the caller's
// connection. A table that cannot be read gives an empty list.
namespace Arts {

// Brands and families: Null and empty names left out.
QStringList ActualizaMarcas(platform::Database& db);
QStringList ActualizaMarcas();
QStringList ActualizaFamilias(platform::Database& db);
QStringList ActualizaFamilias();
// Suppliers: Null names left out, an empty name kept as a blank entry.
QStringList ActualizaProveedores(platform::Database& db);
QStringList ActualizaProveedores();

} // namespace Arts
