#pragma once

struct sqlite3;

// What every connection of the database layer gets: the Spanish collation NOCASE_ES, a like()
// that folds Spanish case and takes Jet's wildcards, and the Jet functions the SQL uses.
namespace platform::sqlfunctions {

// Returns false when the engine refused one of them.
bool registerAll(sqlite3* db);

} // namespace platform::sqlfunctions
