#pragma once
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// The tables every sound file of a kind holds whatever its age: an empty or truncated file
// lacks them, and is damaged even when the engine reads it.
namespace Basico {

// The base tables of a database of the data folder by its file name (a yearly file, "Ventas.mdb",
// the small files); none for a name of no known kind.
QStringList Tablas_Base(const QString& Nombre_Base);
// True when `db` holds every base table of the file `Nombre_Base`.
bool Tiene_Tablas_Base(platform::Database& db, const QString& Nombre_Base);

} // namespace Basico
