#pragma once

#include <QByteArray>

struct sqlite3;

// What every connection of the database layer gets: the Spanish collation NOCASE_ES, a like()
// that folds Spanish case and takes Jet's wildcards, and the Jet functions the SQL uses.
namespace platform::sqlfunctions {

// Returns false when the engine refused one of them.
bool registerAll(sqlite3* db);

// Two UTF-8 texts compared as NOCASE_ES compares them (<0, 0, >0): for rows put in the order the
// engine would sort them.
int compareTexts(const QByteArray& a, const QByteArray& b);

} // namespace platform::sqlfunctions
