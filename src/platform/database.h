#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

// The database layer: what the system did through Jet/DAO, over SQLite.
//  - Opening never creates a file (only Database::create does).
//  - DDL words are mapped: VARCHAR(n)/TEXT/MEMO -> TEXT, LONG/INT/INTEGER/BYTE/BIT/COUNTER -> INTEGER,
//    SINGLE/FLOAT/DOUBLE/CURRENCY -> REAL, DATE/DATETIME -> TEXT holding "yyyy-mm-dd hh:mm:ss".
//  - Texts compare and sort case-insensitively in Spanish order (collation NOCASE_ES is the
//    default of every text column created here); LIKE folds case for Spanish letters and
//    accepts Jet's '*' and '?' wildcards.
//  - Values reach SQL only as bound parameters ('?' placeholders).
//  - Every connection waits (busy timeout) instead of failing when another till writes.
// No code outside src/platform includes sqlite3.h.
struct sqlite3;

namespace platform {

class Recordset;

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file (name case-insensitive). Never creates one:
    // a missing file gives nullptr and, when given, the reason in `error`.
    static std::unique_ptr<Database> open(const QString& path, QString* error = nullptr);
    // Creates a new, empty database file. Fails when the file exists.
    static std::unique_ptr<Database> create(const QString& path, QString* error = nullptr);

    QString path() const { return m_path; }

    // Runs one statement (DDL words mapped, Jet wildcards in LIKE patterns kept as the engine's).
    bool execute(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last execute.
    int rowsAffected() const { return m_rowsAffected; }
    // First column of the first row of a query, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A query's rows, read whole (snapshot). Editable when it reads one table.
    std::unique_ptr<Recordset> openRecordset(const QString& sql, const QVariantList& params = {});

    QString lastError() const { return m_lastError; }

    // Transactions. Write transactions take the write lock at once (BEGIN IMMEDIATE).
    bool beginWrite();
    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // Another database file joined to this connection under `alias`, for writes that span files.
    bool attach(const QString& path, const QString& alias);
    bool detach(const QString& alias);

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    QStringList tables();
    QStringList columns(const QString& table);

    // A consistent copy of this database into `target` (SQLite's backup API).
    bool backupTo(const QString& target);
    // Integrity test: true when the file reads as a sound database.
    bool checkIntegrity();

    // Compacts `source` into `target` (a new file). The source is left untouched.
    static bool compact(const QString& source, const QString& target, QString* error = nullptr);

    // The DDL of a statement as the engine receives it (exposed for tests).
    static QString mapStatement(const QString& sql);

    sqlite3* handle() const { return m_db; }

private:
    explicit Database(sqlite3* db, const QString& path);
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_lastError;
    int m_rowsAffected = 0;
    friend class Recordset;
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
    // returns false (noMatch()).
    bool findFirst(const QString& criterion, const QVariantList& params = {});
    bool findNext(const QString& criterion, const QVariantList& params = {});
    bool noMatch() const { return m_noMatch; }

    // Editing (only on a recordset of one table).
    void addNew();
    void edit();
    void setValue(const QString& name, const QVariant& value);
    bool update();     // writes the added or edited row
    void cancelUpdate();
    bool remove();     // deletes the current row
    QString lastError() const { return m_lastError; }

private:
    friend class Database;
    Recordset() = default;
    struct Row {
        qint64 rowid = 0;
        QVariantList values;
    };
    Database* m_db = nullptr;
    QString m_table;          // set when editable
    QStringList m_fields;
    std::vector<Row> m_rows;
    int m_pos = 0;
    bool m_noMatch = false;
    enum class EditMode { None, Add, Edit } m_mode = EditMode::None;
    Row m_editRow;
    QString m_lastError;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db, bool write = true);
    ~Transaction();
    bool ok() const { return m_ok; }
    bool commit();
private:
    Database& m_db;
    bool m_ok = false;
    bool m_done = false;
};

// Date values as the database keeps them: "yyyy-mm-dd hh:mm:ss".
QString dateToDb(const QDateTime& value);
QDateTime dateFromDb(const QVariant& value);

} // namespace platform
