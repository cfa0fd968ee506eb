#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class Database;
}

// Database files made whole or not at all: built in a hidden temporary file beside the target
// and moved into place in one step, never over an existing file.
namespace dbfiles {

// A fresh name for a temporary file beside `target`: hidden, not ending in ".mdb", not existing.
QString tempBeside(const QString& target);

enum class Placed { Done, Exists, Failed };

// Moves `temp` to `target` only when no file is at `target` (atomic: of two tills placing the
// same name at once, one wins and the other gets Exists). `temp` is removed unless Failed.
// A journal, write-ahead log or shared memory left beside the missing `target` belongs to no
// file now: it is set aside first (setAsideJournals), so that the engine never applies it to
// the new file.
Placed placeNew(const QString& temp, const QString& target, QString* error = nullptr);

// Moves "<path>-journal", "<path>-wal" and "<path>-shm" (whatever they are) out of the engine's
// way under "<name>.apartado-<yyyymmddhhmmss>", each named in a notice: the journals of a
// database that is missing or about to be replaced. Gives the names set aside (new paths).
QStringList setAsideJournals(const QString& path);

// Moves `temp` over `target`, replacing it in one step.
bool replace(const QString& temp, const QString& target, QString* error = nullptr);

// The bytes of the file `source` (read through the files' check) in a new temporary file
// beside `target`, flushed to the disk: a safety copy put back exactly as it was kept. Gives
// that file's path, or an empty text (nothing left behind) when the copy failed.
QString copyBytesBeside(const QString& source, const QString& target, QString* error = nullptr);

// A consistent copy of the database `source` (read through the engine, so a database in use
// by another till is copied as one state) in a new temporary file beside `target`. Gives that
// file's path, or an empty text (nothing left behind) when the copy failed.
QString copyBeside(const QString& source, const QString& target, QString* error = nullptr);

enum class Creation { Created, Existed, Failed };

// Makes the database `target` when no file has its name (in any letter case): a copy of
// `templatePath` (a fresh empty database when empty) filled by `fill` in one transaction, then
// moved into place. On any failure nothing is left behind.
Creation createWhole(const QString& target, const QString& templatePath,
                     const std::function<bool(platform::Database&)>& fill, QString* error = nullptr);

// Moves a file out of the way under "<path>.deteriorada-<yyyymmddhhmmss>" (never over another
// file) and gives its new path, or an empty text when it could not be moved.
QString keepAside(const QString& path);

// Why a database could not be made in `folder`, as the user is told it: "La carpeta de datos no
// admite escritura", "No hay espacio en el disco", else the engine's own error.
QString failureCause(const QString& folder, const QString& engineError);

// Removes the hidden temporary files of creations, copies and writes that were cut short in
// `folder`: those of a process of this computer that is gone, and those of other computers
// untouched for `otherComputerMinutes` (longer than any creation takes); a creation in progress
// keeps its files. Gives how many were removed.
int removeLeftovers(const QString& folder, int otherComputerMinutes = 30);

// The journals a crash left in `folder`, for a start that holds the folder alone
// (platform::DataFolderAlone): each database with a journal beside it begins a write, so that
// the engine rolls back what that journal holds; a journal still there while the write is held
// (it had nothing to roll back) is removed, and so is a super-journal ("X-mj...") that no
// journal left names. A database that cannot be opened keeps its journal; the journal of a
// database that is missing or no regular file is set aside (setAsideJournals, named), since
// whatever is put in its place later is not its file. Gives the files removed.
QStringList removeStaleJournals(const QString& folder);

} // namespace dbfiles
