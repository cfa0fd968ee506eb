#pragma once
#include <QDate>

namespace platform {
class Database;
}

// The daily opening balances the day closing stores in each yearly file (table Saldo).
namespace Cierres {

// Discards the stored balances of every bank from `fecha` on (that day included), in the yearly
// files of `fecha`'s year up to the current year, so that the closing computes them again; a
// date of today discards nothing. Works on the caller's connection and unit of work: a yearly
// file it has attached is used under its alias, another one is attached for the purpose; a year
// without a file or without the table has nothing to discard. False when a delete failed.
bool Depura_Cierres(platform::Database& db, const QDate& fecha);

} // namespace Cierres
