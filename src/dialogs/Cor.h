#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The one-column name tables of "Ventas.mdb" (banks, brands, units, kinds of total discount)
// kept by the name-list editor frmCor. Each table holds one text column, Nombre (50 characters).
namespace Cor {

// The table's own name when it is one of the editor's tables (letter case ignored), else "".
QString Tabla_Valida(const QString& tabla);

// Makes sure the table exists. False when "Ventas.mdb" cannot be opened or the table is none
// of the editor's.
bool Asegura_Tabla(const QString& tabla);

// The names in alphabetical order (Null rows left out); nullopt when the database cannot be read.
std::optional<QStringList> Nombres(const QString& tabla);

enum class Alta { Hecha, Vacia, Existe, Larga, Error };
// Adds a name exactly as typed, unless it is empty, longer than the column or already there
// (letter case ignored). The change is recorded for replication.
Alta Inserta_Nombre(const QString& tabla, const QString& nombre);

// Deletes one row holding the name and records the deletion for replication. False when no
// row holds it or the database cannot be written.
bool Elimina_Nombre(const QString& tabla, const QString& nombre);

constexpr int Largo_Nombre = 50;

} // namespace Cor
