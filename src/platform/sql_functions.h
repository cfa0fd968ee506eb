#pragma once

#include <QByteArray>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// What every connection of the database layer gets: the Spanish collation NOCASE_ES, a like()
// that folds Spanish case and takes Jet's wildcards, and the Jet functions the SQL uses.
namespace platform::sqlfunctions {

// Returns false when the engine refused one of them.
bool registerAll(sqlite3* db);

// One of those functions: what the engine calls.
using Call = void (*)(sqlite3_context*, int, sqlite3_value**);
// The program's function of that name (letter case aside) taking `args` arguments, as
// registerAll gives it to every connection; nullptr when the program has none of that form.
Call ownFunction(const QByteArray& name, int args);
// Registers it again on `db`, over what stands in its place; false when the engine refused it
// (a statement of the connection still running) or the program has none of that form.
bool registerOwnFunction(sqlite3* db, const QByteArray& name, int args);

// Two UTF-8 texts compared as NOCASE_ES compares them (<0, 0, >0): for rows put in the order the
// engine would sort them.
int compareTexts(const QByteArray& a, const QByteArray& b);

} // namespace platform::sqlfunctions
