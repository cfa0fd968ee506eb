#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The yearly files a unit of work on "Ventas.mdb" has attached, found by their path whatever
// alias the save gave them.
namespace Universal {

// The alias under which `db` reaches the year file of `ano` ("" when it is not attached).
QString Esquema_Del_Ano(platform::Database& db, int ano);
// Attaches the year files of `anos` that exist and are not attached yet, as `<prefijo><year>`.
// False when an attach failed. Never inside a transaction.
bool Adjunta_Anos(platform::Database& db, const std::vector<int>& anos, const QString& prefijo);

} // namespace Universal
