#pragma once
#include <functional>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

// The database layer: what the system did through Jet/DAO, over SQLite.
//  - Opening never creates a file (only Database::create does).
//  - DDL words are mapped: VARCHAR(n)/TEXT/MEMO -> TEXT, LONG/INT/INTEGER/BYTE/BIT/COUNTER -> INTEGER,
//    SINGLE/FLOAT/DOUBLE/CURRENCY -> REAL, DATE/DATETIME -> TEXT holding "yyyy-mm-dd hh:mm:ss".
//  - Texts compare and sort case-insensitively in Spanish order (collation NOCASE_ES is the
//    default of every text column created here): case and accents are ignored, 'ñ' is a letter
//    of its own after 'n'. LIKE folds the same way and takes Jet's and SQL's wildcards alike:
//    '*' or '%' any run, '?' or '_' one character, [abc], [a-z], [!abc] one character of (or not
//    of) a list ("[*]" matches a literal '*'); ESCAPE works as in SQL.
//  - Jet SQL is taken as Jet took it: "DELETE * FROM", date literals (#2024/03/01#, #3/1/2024#)
//    become date texts, '/' always divides in decimals (7 / 2 is 3.5), and the Jet functions
//    Year, Month, Day (of a stored date), UCase, LCase, Val, Int, Left, Right, Mid, Len exist.
//    A computed text compares exactly unless COLLATE NOCASE_ES is written (columns carry it).
//  - Values reach SQL only as bound parameters ('?' placeholders).
//  - A file locked by another till: the connection waits a short time (3 s), then, where waiting
//    on keeps nobody waiting for it, the message service asks "La base de datos está ocupada por
//    otro puesto. ¿Reintentar?": Sí waits again, No fails the call with DbError::Busy and nothing
//    written. A statement outside a transaction lets go of the files it took before the question
//    (a begin that found an attached file held asks as one that found the main file held). A
//    transaction holding a read lock or part of its files fails after the wait without
//    asking (its caller rolls back), and so does one blocked by another connection of this program,
//    and one used outside the program's main thread (a background copy never shows a message).
//    This holds for open, execute (begin and commit too), scalar, openRecordset, backupTo and
//    checkIntegrity.
//  - Units of work: a save is one connection and one transaction, whatever procedures it calls
//    (transactions nest as savepoints, see beginWrite). Every logic procedure that reads or
//    writes the databases has a form that takes the caller's connection; the form without one
//    opens its own file and calls it. The caller opens one of the files the work touches and
//    attaches the others, each under the alias that is its file name without extension in
//    lower case ("ventas" for "Ventas.mdb", "cpostal" for "CPostal.mdb"), and "ano" for the
//    yearly file the work is about. Procedures name their tables without a prefix, so a table
//    is found alike in the main file or in an attached one (main first, then in the order
//    attached). The files' layouts share no table name but Aperturas ("Ventas.mdb" and
//    "Cajon.mdb"); a procedure that must tell two files with the same tables apart (that one,
//    two yearly files) names the alias. Each procedure's header says which files its connection
//    form needs.
//  - Values read: INTEGER as qint64, REAL as double, TEXT as QString, NULL as an invalid QVariant.
//    Values bound: texts, integers, doubles, bools (1/0), QDate/QDateTime as date text; an invalid
//    QVariant (or an invalid date) is NULL.
// No code outside src/platform includes sqlite3.h.
struct sqlite3;

namespace platform {

class Recordset;
class Query;
namespace dbdetail {
class Statement;
class StatementCache;
}

// The kind of a failure, for callers that act on it (the text in lastError is for people).
enum class DbError {
    None,           // no failure
    Missing,        // no such file
    Busy,           // another connection holds a lock (after the busy wait, and No to retrying)
    NotADatabase,   // the file is not a database
    Corrupt,        // a database with damaged contents
    Refused,        // a file the engine opens beside it (its journal) is no regular file (told)
    Other
};

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file (name case-insensitive). Never creates one:
    // a missing file gives nullptr and, when given, the reason in `error` and its kind in `kind`.
    static std::unique_ptr<Database> open(const QString& path, QString* error = nullptr,
                                          DbError* kind = nullptr);
    // Creates a new, empty database file. Fails when the file exists.
    static std::unique_ptr<Database> create(const QString& path, QString* error = nullptr);

    QString path() const { return m_path; }

    // Runs one statement (DDL words mapped). Several statements in one text are refused.
    bool execute(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last execute.
    int rowsAffected() const { return m_rowsAffected; }
    // First column of the first row of a query, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A query's rows, read whole (snapshot), or nullptr on error (lastError). Editable when it
    // reads one table and every field is a column of it (no DISTINCT, GROUP BY or compounds).
    // A recordset must not outlive its database.
    std::unique_ptr<Recordset> openRecordset(const QString& sql, const QVariantList& params = {});
    // A statement prepared once, for large results read forward-only and writes repeated with
    // new values (platform/query.h), or nullptr on error (lastError). It must not outlive its
    // database.
    std::unique_ptr<Query> prepare(const QString& sql);
    // The texts of a query's first column, Nulls left out, in the query's order (read
    // forward-only); nullopt on error (lastError). For the names of a list.
    std::optional<QStringList> texts(const QString& sql, const QVariantList& params = {});

    QString lastError() const { return m_lastError; }
    // The kind of the last failure of execute, scalar, openRecordset, attach, backupTo or
    // checkIntegrity (None after a success).
    DbError lastErrorKind() const { return m_lastErrorKind; }
    // Whether the engine's last failure on this connection came from the file, the disk or
    // another till's lock (full, unreadable, damaged, read-only, busy), not from the data a
    // statement gave it: what follows would fail the same way.
    bool lastFailureIsStorage() const;

    // Transactions nest. The outermost begins the connection's transaction (a write one takes
    // the write lock at once, BEGIN IMMEDIATE; a read one takes it at its first write); one
    // begun inside it is a savepoint. commit and rollback end the innermost level: committing a
    // savepoint keeps its work for the levels around it to commit or undo, rolling it back
    // undoes only its own work. A unit of work that writes begins as a write transaction: a
    // write nested in a read transaction may find another till's lock and fail at once.
    bool beginWrite();
    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;
    // Levels open: 0 outside a transaction, 1 in the outermost, 2 in a savepoint of it...
    int transactionDepth() const;

    // Another database file joined to this connection under `alias`, for writes that span files.
    // Attaching works inside a transaction; detaching does not.
    bool attach(const QString& path, const QString& alias);
    // The same for a log that joins this connection's units of work without a flush of its own:
    // its writes are committed with them but never flushed to the disk by this connection (a
    // power cut may lose its last rows). Outside a transaction.
    bool attachUnflushed(const QString& path, const QString& alias);
    // The same for reads repeated on a kept connection (a report computed again at each click):
    // the file stays attached after the call, and a call that finds the same file attached under
    // `alias` (the same path, not replaced since) does nothing more. Attached outside a
    // transaction it holds no lock between statements; a write transaction begun on this
    // connection, attach or detach under the same alias let go of it first. Outside a
    // transaction when another file than the one kept is asked for.
    bool attachKept(const QString& path, const QString& alias);
    bool detach(const QString& alias);

    // What the connection reads of its files' layout (the files joined, a table being there, a
    // table's columns, the facts below) is read once and kept for the next calls of any
    // procedure on it, until the layout changes: through this connection (a statement that
    // changes it, a rollback, attach, detach) or through another (a file's schema version moved
    // on; looked at once per transaction, or at each call outside one).

    // A fact about this connection's files that only a change of their layout undoes (a table
    // being there), kept by its caller for the next call. nullopt: not kept.
    std::optional<bool> keptFact(const QString& name);
    void keepFact(const QString& name, bool value);

    // Whether a table or view is reached by its plain name: in the main file, else in an
    // attached one.
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    QStringList tables();
    // The columns of a table reached by its plain name, in their order ("" when there is none).
    QStringList columns(const QString& table);
    // The columns of `table` in the file under `schema` ("main", an alias; empty: reached by its
    // plain name), in their order; empty when there is no such table; nullopt when the layout
    // could not be read (lastError).
    std::optional<QStringList> tableColumns(const QString& table, const QString& schema = {});
    // Whether that table has `column` (letter case aside); nullopt when it could not be read.
    std::optional<bool> tableHasColumn(const QString& table, const QString& column, const QString& schema = {});
    // The aliases of the files joined to the connection: "main" first, then as attached;
    // nullopt when they could not be read.
    std::optional<QStringList> schemas();
    // Whether a file is joined under `alias` (letter case aside).
    bool isAttached(const QString& alias);

    // A consistent copy of this database into `target` (SQLite's backup API). With
    // `pagesPerStep` > 0 the copy goes in short steps that leave the file free for writers
    // between them (a write by another connection starts it again), waiting on locks only for
    // the busy time and never asking: for copies taken while the tills sell. `stop`, asked
    // between steps, ends such a copy early: it fails and leaves nothing behind. Both ends keep
    // little of the file in memory meanwhile; this connection's cache size comes back after.
    bool backupTo(const QString& target, int pagesPerStep = -1, const std::function<bool()>& stop = {});
    // Integrity test: true when the connection's own file reads as a sound database (the problems
    // in lastError); files attached to it are not looked at. The quick form skips the
    // cross-checks of indexes against their tables; like a copy, it keeps little of the file in
    // memory while it reads.
    bool checkIntegrity(bool quick = false);
    // The same for the tables named and their indexes only (those missing are no fault): the
    // rest of the file is not read.
    bool checkIntegrity(bool quick, const QStringList& tables);
    // The pages this connection has read from its files since it opened (each time it read one).
    qint64 pagesRead() const;

    // The most this connection keeps of the file in memory (KiB; 2,000 unless set). A
    // connection that reads a large table once, start to end, gains nothing from more than a
    // little, and gives less back when it closes.
    void setPageCacheKiB(int kib);

    // How long a connection waits for another till's lock before the question (3 s unless a
    // test changes it).
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();
    // Called by a writer of the data folder after a commit, before its next write: returns once
    // every till waiting for a file of the folder has its lock (the busy time at most), at once
    // when none waits; where waits cannot be seen, sleeps longer than a waiting till's step.
    static void letWaitersIn();
    // A long run of writes (an import) commits once it has written at least kBulkCommitRows rows
    // and bulkCommitDue says so, and calls letWaitersIn before its next write: a till that waits
    // is seen within a few rows and waits for the commit alone. A run of fewer rows is one commit.
    // Its connection keeps up to kBulkCacheKiB of changed pages meanwhile: a smaller cache spills
    // them mid-commit, and each spill syncs the journal.
    static constexpr int kBulkCommitRows = 100;
    static constexpr int kBulkCacheKiB = 32768;
    // Whether a run of writes that has held the files `heldMs` commits now: at once when a till
    // waits for the folder, else after bulkCommitMs() (2000 ms unless a test changes it); where
    // waits cannot be seen, after kBulkCommitUnseenMs (or bulkCommitMs() when shorter). Cheap to
    // call for every row.
    static bool bulkCommitDue(qint64 heldMs);
    static constexpr int kBulkCommitUnseenMs = 500;
    static int bulkCommitMs();
    static void setBulkCommitMs(int milliseconds);

    // Compacts `source` into `target` (a new file; fails when it exists). The source is left
    // untouched.
    static bool compact(const QString& source, const QString& target, QString* error = nullptr);

    // A statement as the engine receives it (the Jet forms above mapped; exposed for tests).
    static QString mapStatement(const QString& sql);

    sqlite3* handle() const { return m_db; }

private:
    explicit Database(sqlite3* db, const QString& path);
    bool beginLevel(bool write);
    // Ends the levels from `level` inwards: commits (releases) them or rolls them back.
    bool endLevel(int level, bool keep);
    void noteLostTransaction();
    bool fail(DbError kind, const QString& text);
    bool failed(const dbdetail::Statement& st);   // the statement's failure (text already set)
    void succeeded();
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_lastError;
    DbError m_lastErrorKind = DbError::None;
    int m_rowsAffected = 0;
    int m_depth = 0;        // levels opened through beginWrite/begin
    bool m_lost = false;    // the engine rolled the transaction back by itself
    std::shared_ptr<dbdetail::StatementCache> m_kept;   // statements kept prepared for their next use
    // Files attached by attachKept and left so: the alias, the file, its device and inode then.
    struct KeptFile {
        QString alias;
        QString file;
        quint64 device = 0;
        quint64 inode = 0;
    };
    std::vector<KeptFile> m_keptFiles;
    bool letGoKept(const QString& alias);   // detaches a file attachKept left under alias
    // Whether what is kept of the layout still holds: what another connection changed is
    // forgotten. False when the files' versions could not be read.
    bool layoutCurrent();
    friend class Recordset;
    friend class Query;
    friend class Transaction;
};

class PassCache;

// While it lives, the connection keeps up to Database::kBulkCacheKiB of the file in memory (a
// long run of writes); its own size comes back after.
class BulkWriteCache {
public:
    explicit BulkWriteCache(Database& db);
    ~BulkWriteCache();
    BulkWriteCache(const BulkWriteCache&) = delete;
    BulkWriteCache& operator=(const BulkWriteCache&) = delete;

private:
    std::unique_ptr<PassCache> m_cache;
};

// A recordset as DAO had it: rows of a query read whole, a current row, fields by name,
// find first/next by a criterion, and add/edit/update/delete when it reads one table.
class Recordset {
public:
    ~Recordset();

    bool eof() const;
    bool bof() const;
    int recordCount() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int position() const { return m_pos; }

    QStringList fieldNames() const { return m_fields; }
    bool hasField(const QString& name) const;
    // Field of the current row by name (case-insensitive). Null is an invalid QVariant... use isNull.
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;      // Null gives ""
    double number(const QString& name) const;     // Null gives 0; a text reads its leading number

    // Finds the first/next row (from the current one) that meets `criterion`, an SQL condition
    // over the recordset's fields with '?' parameters. Moves there and returns true, or stays and
    // returns false (noMatch(); an invalid criterion also sets lastError). The fields compare as
    // their table columns do (type and collation); computed fields compare in Spanish order.
    bool findFirst(const QString& criterion, const QVariantList& params = {});
    bool findNext(const QString& criterion, const QVariantList& params = {});
    bool noMatch() const { return m_noMatch; }

    // Editing (only on a recordset of one table, editable()). Moving to another row cancels a
    // pending addNew/edit. After update() of an added row the row is the last of the recordset
    // and the current row stays where it was. After remove() there is no current row until the
    // next move; moveNext() then goes to the row that followed the removed one.
    bool editable() const { return !m_table.isEmpty(); }
    void addNew();
    void edit();
    void setValue(const QString& name, const QVariant& value);
    bool update();     // writes the added or edited row (only the fields set) and rereads it
    void cancelUpdate();
    bool remove();     // deletes the current row
    QString lastError() const { return m_lastError; }

private:
    friend class Database;
    Recordset() = default;
    struct Row {
        qint64 rowid = 0;
        qint64 key = 0;       // rises with the row order; finds use it
        QVariantList values;
    };
    struct Finder;
    int fieldIndex(const QString& name) const;
    bool current() const;
    bool fail(const QString& message);
    void leaveRow();
    bool find(const QString& criterion, const QVariantList& params, qint64 afterKey);
    bool rereadRow(Row& row);
    Database* m_db = nullptr;
    QString m_schema;         // database of the table ("main" or an attached alias)
    QString m_table;          // set when editable
    QStringList m_fields;
    QStringList m_columns;    // table column of each field
    QStringList m_findTypes;  // type and collation of each field for finds
    QHash<QString, int> m_fieldIndex;
    std::vector<Row> m_rows;
    qint64 m_lastKey = 0;
    int m_pos = 0;
    bool m_removed = false;   // the current row was just removed
    bool m_noMatch = false;
    enum class EditMode { None, Add, Edit } m_mode = EditMode::None;
    Row m_editRow;
    std::vector<bool> m_changed;
    std::unique_ptr<Finder> m_finder;
    QString m_lastError;
};

// One level of a unit of work, rolled back unless committed. The outermost on a connection is
// its transaction; one opened while the connection is already in a transaction is a savepoint
// of it (see Database::beginWrite), so a procedure opens one whether or not its caller did, and
// its work is kept only when every level around it commits.
class Transaction {
public:
    explicit Transaction(Database& db, bool write = true);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool ok() const { return m_ok; }
    // Whether this level is a savepoint inside the caller's transaction.
    bool nested() const { return m_level > 1; }
    // Ends this level (and any left open inside it). False when it was not open or could not
    // be ended; a failed commit leaves it open for the destructor to roll back.
    bool commit();
    bool rollback();
private:
    Database& m_db;
    int m_level = 0;
    bool m_ok = false;
    bool m_done = false;
};

// Date values as the database keeps them: "yyyy-mm-dd hh:mm:ss".
QString dateToDb(const QDateTime& value);
QDateTime dateFromDb(const QVariant& value);
// The day of a date value (dateFromDb's), without its time; invalid when it is no date.
QDate dayFromDb(const QVariant& value);

} // namespace platform
