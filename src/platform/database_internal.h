#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/database.h"

struct sqlite3;
struct sqlite3_stmt;

// Pieces shared by the files of the database layer.
namespace platform::dbdetail {

class StatementCache;

// A prepared statement, finalized when it goes (or given back to the cache it came from).
class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares exactly one statement (text after it other than blanks and ';' is an error).
    bool prepare(sqlite3* db, const QString& sql, QString* error);
    // The statement of `sql` (the text as asked for, before the Jet forms are mapped) from the
    // connection's cache, else prepared; it goes back to the cache when this one goes.
    bool prepareKept(sqlite3* db, const std::shared_ptr<StatementCache>& cache, const QString& sql, QString* error);
    // Binds values to the '?' placeholders in order; the count must match.
    bool bind(const QVariantList& params, QString* error, int first = 1);
    bool bindOne(int index, const QVariant& value);
    // SQLITE_ROW, SQLITE_DONE or an error code (with the reason in `error`).
    int step(QString* error);
    bool reset();
    void finalize();

    // The kind of the last failure of prepare, bind or step.
    DbError errorKind() const { return m_errorKind; }
    // The engine's code of the last failure of prepare or step (SQLITE_OK when none).
    int code() const { return m_code; }

    int columnCount() const;
    QVariant value(int column) const;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    DbError m_errorKind = DbError::None;
    int m_code = 0;
    std::shared_ptr<StatementCache> m_cache;   // where the statement goes back to
    QString m_key;
};

// The statements of one connection kept prepared between uses, by their text: the most
// recently used ones, reset and with no values bound while kept (they hold no lock).
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement of that text, taken out of the cache; nullptr when none.
    sqlite3_stmt* take(const QString& sql);
    // Keeps a statement taken or prepared for that text (the least recently used one goes when full).
    void give(const QString& sql, sqlite3_stmt* stmt);
    void clear();
    // The connection closes: what is kept goes, and what comes back later is finalized.
    void close();
    // What the connection read of its files' layout, kept with its statements: gone whenever
    // they are, and when a file's schema version moves on (Database::layoutCurrent).
    struct Layout {
        std::optional<QStringList> schemas;   // the aliases of the files joined, main first
        std::vector<sqlite3_stmt*> versionReads;   // "PRAGMA <alias>.schema_version", by alias
        std::vector<qint64> versions;         // what they read when the layout was last checked
        bool checkedInTransaction = false;    // checked since the present transaction began
        QHash<QString, QStringList> columns;  // by "alias\ntable" in lower case
        QHash<QString, bool> tables;          // by name in lower case
        QHash<QString, bool> facts;
        void forget();                        // what was read of the files (not the schemas)
    };
    Layout& layout() { return m_layout; }

private:
    Layout m_layout;
    void forgetLayout();
    struct Kept {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
        quint64 used = 0;
    };
    std::vector<Kept> m_kept;
    quint64 m_clock = 0;
    bool m_closed = false;
};

// The engine's last message for a connection, in a Spanish sentence.
QString engineError(sqlite3* db);
// The kind of the engine's last failure on a connection.
DbError engineErrorKind(sqlite3* db);

// A file name as SQLite receives it: an URI with the given access mode ("ro", "rw", "rwc").
QByteArray fileUri(const QString& path, const char* mode);

// Sets the engine up once, before its first use in the process: called before the layer opens a
// file (openConnection, the change counter's read).
void prepareEngine();

// Opens a connection with the layer's settings (busy rule, collation, functions).
sqlite3* openConnection(const QString& path, const char* mode, QString* error,
                        DbError* kind = nullptr);

// The busy rule (database_busy.cpp). Every connection of openConnection is registered (its busy
// handler waits the short busy time) and closed with closeConnection.
void registerConnection(sqlite3* db);
void closeConnection(sqlite3* db);
// After a failure with the engine's `code`: true when another till held the file, the connection
// may wait on for it, it is where it was (`wasInTransaction`: in a transaction before the failed
// attempt) and the user, asked, wants to try again. The caller then repeats the whole attempt.
bool retryWhenBusy(sqlite3* db, int code, bool wasInTransaction);

// A connection that waits for a file of the data folder shows it to the long runs of writes
// (Database::letWaitersIn) from its first busy wait until its statement returns: every call into
// the engine that may wait calls stoppedWaiting when it returns.
// tillsWaiting: whether a connection (of any program) waits for a file of the data folder now;
// nullopt when that cannot be told (the folder's wait file cannot be used). A thread's own wait
// is not seen by that thread.
std::optional<bool> tillsWaiting();
extern thread_local constinit bool t_waitShown;
void hideWait();
inline void stoppedWaiting()
{
    if (t_waitShown)
        hideWait();
}
// A call into the engine returned `rc`: its wait, if any, is over.
inline int waitOver(int rc)
{
    stoppedWaiting();
    return rc;
}

} // namespace platform::dbdetail
