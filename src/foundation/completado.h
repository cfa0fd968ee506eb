#pragma once
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// Completion of what a user types in a pick list over a master table: a few dozen values read
// through the column's index, never the whole table.
namespace Basico {

constexpr int Maximo_Completado = 40;

// Up to `maximo` different non-empty values of `columna` of `tabla` that begin with `prefijo` as
// the column compares (case and accents ignored, 'ñ' a letter of its own), in the column's order.
// An empty prefix or a failure gives none. `tabla` and `columna` are names of the layout.
QStringList Empiezan_Por(platform::Database& db, const QString& tabla, const QString& columna, const QString& prefijo,
                         int maximo = Maximo_Completado);
// The same on "Ventas.mdb".
QStringList Empiezan_Por(const QString& tabla, const QString& columna, const QString& prefijo,
                         int maximo = Maximo_Completado);

} // namespace Basico
