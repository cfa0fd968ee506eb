#pragma once
#include <QVariant>
#include <memory>
#include <optional>

#include "foundation/esquema.h"
#include "platform/database.h"

// The master database "Ventas.mdb": its one opener, and small helpers for its values and layout.
namespace Basico {

inline const QString kVentas = QStringLiteral("Ventas.mdb");

// "Ventas.mdb" of the data folder, or nullptr when it cannot be opened.
std::unique_ptr<platform::Database> abreVentas();

// A number field's value: `siNulo` when the field is Null or missing.
double real(const platform::Recordset& rs, const QString& campo, double siNulo = 0);

// A number as a signed 32-bit whole number, rounded to the nearest with halves to the even
// neighbour; nullopt when it does not fit.
std::optional<qint32> entero32(double valor);

// Creates a table of the layout `disposicion` when missing. True when it made it.
bool creaTabla(platform::Database& db, const Esquema::Tablas& disposicion, const QString& tabla);

// Adds a column of the layout `disposicion` to a table that lacks it. True when it was added;
// false when the table is missing, the column exists or the statement fails.
bool anadeColumna(platform::Database& db, const Esquema::Tablas& disposicion, const QString& tabla,
                  const QString& columna);

// The highest leading number (Jet's Val) of the codes of a column of "Ventas.mdb"'s layout that a
// counter can hold: "123AB" counts 123, a Null or a text without number 0, and a number beyond a
// counter's range (an EAN-13 bar code) is not a counter's code and is passed over. Found by the
// engine in one pass. nullopt when the table holds no row, cannot be read or is not of the layout.
// With `desdeFila`, only the rows added after that row id are read.
std::optional<double> Codigo_Mas_Alto(platform::Database& db, const QString& tabla, const QString& campo,
                                      std::optional<qint64> desdeFila = std::nullopt);

} // namespace Basico
