#pragma once

#include <QByteArray>
#include <QtGlobal>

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

// What the program's LIKE does with a pattern (UTF-8, `escape` 0 for none): its items, and the
// comparisons of the longest run of items after a '*' or '%' (a list's members each count), which
// the text is walked again for from each of its places; -1 when the pattern has no such wildcard.
struct LikeWork {
    qint64 items = 0;
    qint64 longestRun = -1;
};
LikeWork likeWork(const unsigned char* pattern, int bytes, char32_t escape);
// Characters the LIKE's compilation has looked through for the ']' closing a '[' since the
// program started (each pattern's characters once): a count for tests.
qint64 patternCharactersSearched();

// Two UTF-8 texts compared as NOCASE_ES compares them (<0, 0, >0): for rows put in the order the
// engine would sort them.
int compareTexts(const QByteArray& a, const QByteArray& b);

} // namespace platform::sqlfunctions
