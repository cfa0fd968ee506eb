#include "platform/database.h"
#include "platform/system_errors.h"

#include "platform/database_internal.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/sql_functions.h"
#include "platform/sql_text.h"

#include <algorithm>

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

// Journal mode: the default rollback journal (DELETE) is kept on purpose. The data folder may be
// a network share shared by several tills, and WAL needs shared memory between the processes,
// which network file systems do not give.

namespace platform {

namespace dbdetail {

Statement::~Statement() { finalize(); }

void Statement::finalize()
{
    if (m_stmt) {
        if (m_cache)
            m_cache->give(m_key, m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_cache = nullptr;
}

bool Statement::prepareKept(sqlite3* db, const std::shared_ptr<StatementCache>& cache, const QString& sql, QString* error)
{
    finalize();
    m_db = db;
    m_errorKind = DbError::None;
    m_code = SQLITE_OK;
    m_stmt = cache->take(sql);
    if (!m_stmt && !prepare(db, sqltext::mapStatement(sql), error))
        return false;
    m_cache = cache;
    m_key = sql;
    return true;
}

namespace {
// Statements kept per connection: those of a save and its lookups, with room to spare.
constexpr size_t kStatementsKept = 48;

// A statement after which kept ones may name what is gone: a change of tables or indexes, of the
// files joined, or a rollback (which may undo one). They are prepared afresh, so that such a name
// fails as it did.
bool statementChangesSchema(const QString& sql)
{
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : {"CREATE", "DROP", "ALTER", "ROLLBACK", "ATTACH", "DETACH"}) {
        const QLatin1StringView w(word);
        if (text.size() >= w.size() && text.first(w.size()).compare(w, Qt::CaseInsensitive) == 0
            && (text.size() == w.size() || !text.at(w.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}
} // namespace

StatementCache::~StatementCache() { clear(); }

sqlite3_stmt* StatementCache::take(const QString& sql)
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        if (it->sql == sql) {
            sqlite3_stmt* stmt = it->stmt;
            m_kept.erase(it);
            return stmt;
        }
    return nullptr;
}

void StatementCache::give(const QString& sql, sqlite3_stmt* stmt)
{
    if (m_closed) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // The same text in use twice at once: one copy is enough.
    for (const Kept& k : m_kept)
        if (k.sql == sql) {
            sqlite3_finalize(stmt);
            return;
        }
    if (m_kept.size() >= kStatementsKept) {
        auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
                                       [](const Kept& a, const Kept& b) { return a.used < b.used; });
        sqlite3_finalize(oldest->stmt);
        m_kept.erase(oldest);
    }
    m_kept.push_back({sql, stmt, ++m_clock});
}

void StatementCache::clear()
{
    for (const Kept& k : m_kept)
        sqlite3_finalize(k.stmt);
    m_kept.clear();
    forgetLayout();
}

void StatementCache::Layout::forget()
{
    columns.clear();
    tables.clear();
    facts.clear();
}

void StatementCache::forgetLayout()
{
    for (sqlite3_stmt* st : m_layout.versionReads)
        sqlite3_finalize(st);
    m_layout = Layout();
}

void StatementCache::close()
{
    clear();
    m_closed = true;
}

bool Statement::prepare(sqlite3* db, const QString& sql, QString* error)
{
    finalize();
    m_db = db;
    m_errorKind = DbError::None;
    m_code = SQLITE_OK;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (waitOver(sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail)) != SQLITE_OK) {
        m_code = sqlite3_extended_errcode(db);
        *error = engineError(db);
        m_errorKind = engineErrorKind(db);
        finalize();
        return false;
    }
    if (!m_stmt) {
        *error = QStringLiteral("La sentencia SQL está vacía.");
        m_errorKind = DbError::Other;
        return false;
    }
    // What follows must be blanks, ';' or comments: one statement at a time.
    const char* end = utf8.constData() + utf8.size();
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        if (waitOver(sqlite3_prepare_v2(db, tail, int(end - tail), &next, &rest)) != SQLITE_OK || next) {
            sqlite3_finalize(next);
            *error = QStringLiteral("Sólo se puede ejecutar una sentencia SQL cada vez.");
            m_errorKind = DbError::Other;
            finalize();
            return false;
        }
        if (rest == tail)
            break;
        tail = rest;
    }
    return true;
}

bool Statement::bindOne(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    const auto text = [&](const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        return sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::QString:
        rc = text(value.toString());
        break;
    case QMetaType::Bool:
        rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        rc = date.isValid() ? text(dateToDb(date.startOfDay())) : sqlite3_bind_null(m_stmt, index);
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        rc = moment.isValid() ? text(dateToDb(moment)) : sqlite3_bind_null(m_stmt, index);
        break;
    }
    case QMetaType::QTime:
        rc = text(value.toTime().toString(QStringLiteral("HH:mm:ss")));
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        if (!value.canConvert<QString>())
            return false;
        rc = text(value.toString());
    }
    return rc == SQLITE_OK;
}

bool Statement::bind(const QVariantList& params, QString* error, int first)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt) - (first - 1);
    if (expected != params.size()) {
        m_errorKind = DbError::Other;
        *error = QStringLiteral("La sentencia SQL espera %1 valores y se han dado %2.")
                     .arg(expected)
                     .arg(params.size());
        return false;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (!bindOne(first + i, params[i])) {
            m_errorKind = DbError::Other;
            *error = QStringLiteral("Valor no admitido en la posición %1 (%2).")
                         .arg(i + 1)
                         .arg(QString::fromLatin1(params[i].typeName()));
            return false;
        }
    }
    return true;
}

int Statement::step(QString* error)
{
    const int rc = waitOver(sqlite3_step(m_stmt));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        m_code = rc;
        m_errorKind = engineErrorKind(m_db);
        if (error)
            *error = engineError(m_db);
    }
    return rc;
}

bool Statement::reset()
{
    if (!m_stmt)
        return true;
    sqlite3_clear_bindings(m_stmt);
    return sqlite3_reset(m_stmt) == SQLITE_OK;
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
            sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

QString engineError(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    const QString detail = engineMessageText(code, QString::fromUtf8(sqlite3_errmsg(db)));
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("La base de datos está ocupada por otro puesto (%1). Espere a que termine y "
                              "vuelva a intentarlo.").arg(detail);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("El archivo no es una base de datos válida o está dañado (%1). Restaure la "
                              "última copia de seguridad.").arg(detail);
    case SQLITE_READONLY:
        return QStringLiteral("La base de datos es de sólo lectura (%1). Compruebe que la carpeta de datos "
                              "admite escritura.").arg(detail);
    default:
        return QStringLiteral("Error de la base de datos: %1").arg(detail);
    }
}

DbError engineErrorKind(sqlite3* db)
{
    switch (sqlite3_extended_errcode(db) & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::Busy;
    case SQLITE_NOTADB:
        return DbError::NotADatabase;
    case SQLITE_CORRUPT:
        return DbError::Corrupt;
    default:
        return DbError::Other;
    }
}

QByteArray fileUri(const QString& path, const char* mode)
{
    return "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?mode="
        + mode;
}

void prepareEngine()
{
    // A page cache takes memory page by page as it reads, not 20 pages' worth at its first read
    // (the engine's default): a connection that reads a few pages, or one given a small cache
    // once its schema is read (a copy, a quick check), holds only what it uses.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

sqlite3* openConnection(const QString& path, const char* mode, QString* error, DbError* kind)
{
    const auto fail = [&](sqlite3* db) {
        *error = engineError(db);
        if (kind) {
            const bool gone = (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_CANTOPEN
                && !QFileInfo::exists(path);
            *kind = gone ? DbError::Missing : engineErrorKind(db);
        }
        closeConnection(db);
        return nullptr;
    };
    const int flags = qstrcmp(mode, "rwc") == 0 ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
        : qstrcmp(mode, "ro") == 0              ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READWRITE;
    prepareEngine();
    sqlite3* db = nullptr;
    const QByteArray uri = fileUri(path, mode);
    // A connection is only ever used by the thread that opened it (the background copy opens
    // its own), so the engine's per-call locking is left out.
    if (sqlite3_open_v2(uri.constData(), &db, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return fail(db);
    sqlite3_extended_result_codes(db, 1);
    registerConnection(db);
    // A commit may change what held settings were read from.
    sqlite3_commit_hook(
        db,
        [](void*) {
            databaseCommitted();
            return 0;
        },
        nullptr);
    if (!sqlfunctions::registerAll(db))
        return fail(db);
    // Reading the schema tells a database from any other file.
    int rc;
    while ((rc = waitOver(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)))
               != SQLITE_OK
           && retryWhenBusy(db, rc, false)) {
    }
    if (rc != SQLITE_OK)
        return fail(db);
    return db;
}

} // namespace dbdetail

using dbdetail::Statement;

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Flushes a file to the disk (the engine does not for VACUUM INTO).
bool syncFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

bool replaceFile(const QString& from, const QString& to)
{
    settingsChanged();
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A copy or a quick check reads each page once: its connections keep this much of the file,
// so the heap of the thread that runs it stays small (KiB).
constexpr int kPassCacheKiB = 32;

void setCacheSize(sqlite3* db, int size)
{
    const QByteArray sql = "PRAGMA main.cache_size = " + QByteArray::number(size);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace

// The connection's cache is small for one pass over its file (or another size a caller gives);
// its own size comes back after.
class PassCache {
public:
    explicit PassCache(sqlite3* db, int kib = kPassCacheKiB)
        : m_db(db)
    {
        sqlite3_stmt* st = nullptr;
        if (dbdetail::waitOver(sqlite3_prepare_v2(db, "PRAGMA main.cache_size", -1, &st, nullptr)) == SQLITE_OK
            && dbdetail::waitOver(sqlite3_step(st)) == SQLITE_ROW) {
            m_size = sqlite3_column_int(st, 0);
            m_read = true;
        }
        sqlite3_finalize(st);
        if (m_read)
            setCacheSize(db, -kib);
    }
    ~PassCache()
    {
        if (m_read)
            setCacheSize(m_db, m_size);
    }
    PassCache(const PassCache&) = delete;
    PassCache& operator=(const PassCache&) = delete;

private:
    sqlite3* m_db;
    int m_size = 0;
    bool m_read = false;   // the size was read: it is put back
};

Database::Database(sqlite3* db, const QString& path)
    : m_db(db), m_path(path), m_kept(std::make_shared<dbdetail::StatementCache>())
{
}

Database::~Database()
{
    m_kept->close();
    dbdetail::closeConnection(m_db);
}

bool Database::fail(DbError kind, const QString& text)
{
    dbdetail::stoppedWaiting();
    m_lastErrorKind = kind;
    m_lastError = text;
    return false;
}

bool Database::failed(const Statement& st)
{
    m_lastErrorKind = st.errorKind();
    return false;
}

void Database::succeeded()
{
    dbdetail::stoppedWaiting();
    m_lastErrorKind = DbError::None;
    m_lastError.clear();
}

namespace {

// The files of a database pass the files' check before the engine opens any: the database
// itself (refused, it is damaged) and what the engine opens beside it on its own (the journal,
// and a write-ahead log with its shared memory when present): refused, the database is not
// opened, and not called damaged. Each refused file is named in a message.
DbError checkFiles(const QString& file, QString* error)
{
    if (const auto reason = tellIfUnreadable(file)) {
        setError(error, QStringLiteral("No se puede abrir la base de datos %1: %2.").arg(shown(file), *reason));
        return DbError::NotADatabase;
    }
    if (!QFileInfo(file).isFile()) {
        setError(error, QStringLiteral("No se encuentra la base de datos %1.").arg(shown(file)));
        return DbError::Missing;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString beside = file + QLatin1String(suffix);
        if (const auto reason = tellIfUnreadable(beside)) {
            setError(error, QStringLiteral("No se puede abrir la base de datos %1: el fichero %2 %3.")
                                .arg(shown(file), shown(beside), *reason));
            return DbError::Refused;
        }
    }
    return DbError::None;
}

} // namespace

std::unique_ptr<Database> Database::open(const QString& path, QString* error, DbError* kind)
{
    const QString file = resolveCase(path);
    if (const DbError refused = checkFiles(file, error); refused != DbError::None) {
        if (kind)
            *kind = refused;
        return nullptr;
    }
    QString why;
    DbError whyKind = DbError::Other;
    sqlite3* db = dbdetail::openConnection(file, "rw", &why, &whyKind);
    if (kind)
        *kind = db ? DbError::None : whyKind;
    if (!db) {
        setError(error, QStringLiteral("No se puede abrir la base de datos %1. %2").arg(shown(file), why));
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(db, file));
}

std::unique_ptr<Database> Database::create(const QString& path, QString* error)
{
    const QString file = resolveCase(path);
    if (QFileInfo::exists(file)) {
        setError(error, QStringLiteral("Ya existe la base de datos %1.").arg(shown(file)));
        return nullptr;
    }
    QString why;
    sqlite3* db = dbdetail::openConnection(file, "rwc", &why);
    // Writing the header makes the file a database at once.
    if (db && dbdetail::waitOver(sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        why = dbdetail::engineError(db);
        dbdetail::closeConnection(db);
        db = nullptr;
        QFile::remove(file);
    }
    if (!db) {
        setError(error, QStringLiteral("No se puede crear la base de datos %1. %2").arg(shown(file), why));
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(db, file));
}

bool Database::execute(const QString& sql, const QVariantList& params)
{
    const bool wasInTransaction = inTransaction();
    // A transaction may begin here: it has not looked at the files' layout yet.
    if (!wasInTransaction)
        m_kept->layout().checkedInTransaction = false;
    struct Despues {
        dbdetail::StatementCache& cache;
        bool limpiar;
        ~Despues()
        {
            if (limpiar)
                cache.clear();
        }
    } despues {*m_kept, dbdetail::statementChangesSchema(sql)};
    for (;;) {
        m_rowsAffected = 0;
        Statement st;
        if (!st.prepareKept(m_db, m_kept, sql, &m_lastError) || !st.bind(params, &m_lastError)) {
            if (dbdetail::retryWhenBusy(m_db, st.code(), wasInTransaction))
                continue;
            return failed(st);
        }
        const sqlite3_int64 before = sqlite3_total_changes64(m_db);
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = st.step(&m_lastError);
        if (rc != SQLITE_DONE) {
            // What the statement took of its files goes before the question (a begin that found
            // one of its files held keeps none of the others).
            st.reset();
            if (dbdetail::retryWhenBusy(m_db, st.code(), wasInTransaction))
                continue;
            return failed(st);
        }
        m_rowsAffected = int(sqlite3_total_changes64(m_db) - before);
        succeeded();
        return true;
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    const bool wasInTransaction = inTransaction();
    for (;;) {
        Statement st;
        int rc = SQLITE_ERROR;
        if (st.prepareKept(m_db, m_kept, sql, &m_lastError) && st.bind(params, &m_lastError))
            rc = st.step(&m_lastError);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            succeeded();
            return rc == SQLITE_ROW && st.columnCount() > 0 ? st.value(0) : QVariant();
        }
        st.reset();
        if (!dbdetail::retryWhenBusy(m_db, st.code(), wasInTransaction)) {
            failed(st);
            return QVariant();
        }
    }
}

namespace {

QString savepointName(int level)
{
    return QStringLiteral("nivel%1").arg(level);
}

} // namespace

bool Database::beginWrite() { return beginLevel(true); }
bool Database::begin() { return beginLevel(false); }
bool Database::commit() { return m_depth > 0 ? endLevel(m_depth, true) : execute(QStringLiteral("COMMIT")); }
bool Database::rollback() { return m_depth > 0 ? endLevel(m_depth, false) : execute(QStringLiteral("ROLLBACK")); }
bool Database::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

bool Database::lastFailureIsStorage() const
{
    switch (sqlite3_extended_errcode(m_db) & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}
int Database::transactionDepth() const { return inTransaction() ? m_depth : 0; }

bool Database::beginLevel(bool write)
{
    noteLostTransaction();
    QString sql;
    // A write transaction takes every attached file: the files kept for reads are let go first,
    // so that it holds no other till back on them.
    if (m_depth == 0 && write && !inTransaction())
        while (!m_keptFiles.empty())
            if (!letGoKept(m_keptFiles.back().alias))
                return false;
    if (m_depth == 0)
        sql = write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    else
        sql = QStringLiteral("SAVEPOINT ") + savepointName(m_depth + 1);
    if (!execute(sql))
        return false;
    if (m_depth == 0)
        m_lost = false;
    ++m_depth;
    return true;
}

void Database::noteLostTransaction()
{
    // The engine ends a transaction by itself after some failures (a full disk, an I/O error):
    // its levels are gone with it, and none of them may report its work kept.
    if (m_depth > 0 && !inTransaction()) {
        m_depth = 0;
        m_lost = true;
    }
}

bool Database::endLevel(int level, bool keep)
{
    noteLostTransaction();
    if (level < 1 || level > m_depth) {
        if (m_lost && !keep) {
            succeeded();   // already undone
            return true;
        }
        return fail(DbError::Other, m_lost ? QStringLiteral("La transacción se ha deshecho por un error anterior; "
                                                             "no se ha grabado nada.")
                                           : QStringLiteral("No hay ninguna transacción abierta."));
    }
    bool done;
    if (level == 1) {
        done = execute(keep ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    } else {
        // RELEASE and ROLLBACK TO also end the savepoints opened after this one.
        const QString name = savepointName(level);
        done = keep ? execute(QStringLiteral("RELEASE ") + name)
                    : execute(QStringLiteral("ROLLBACK TO ") + name) && execute(QStringLiteral("RELEASE ") + name);
    }
    if (done) {
        m_depth = level - 1;
    } else if (!keep && inTransaction()) {
        // Work that could not be undone must not be kept by the levels around it: the whole
        // transaction goes.
        const QString why = m_lastError;
        const DbError whyKind = m_lastErrorKind;
        execute(QStringLiteral("ROLLBACK"));
        fail(whyKind, why);
    }
    noteLostTransaction();
    return done;
}

std::optional<QStringList> Database::schemas()
{
    auto& l = m_kept->layout();
    if (l.schemas)
        return l.schemas;
    const auto names = texts(QStringLiteral("SELECT name FROM pragma_database_list ORDER BY seq"));
    if (!names)
        return std::nullopt;
    std::vector<sqlite3_stmt*> reads;
    for (const QString& name : *names) {
        const QByteArray sql = "PRAGMA " + sqltext::quoteIdentifier(name).toUtf8() + ".schema_version";
        sqlite3_stmt* st = nullptr;
        if (dbdetail::waitOver(sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr)) != SQLITE_OK) {
            fail(dbdetail::engineErrorKind(m_db), dbdetail::engineError(m_db));
            sqlite3_finalize(st);
            for (sqlite3_stmt* r : reads)
                sqlite3_finalize(r);
            return std::nullopt;
        }
        reads.push_back(st);
    }
    for (sqlite3_stmt* r : l.versionReads)
        sqlite3_finalize(r);
    l.versionReads = std::move(reads);
    l.versions.clear();
    l.forget();
    l.schemas = *names;
    return l.schemas;
}

bool Database::isAttached(const QString& alias)
{
    const auto names = schemas();
    return names && names->contains(alias, Qt::CaseInsensitive);
}

bool Database::layoutCurrent()
{
    auto& l = m_kept->layout();
    // A transaction holds its files against other connections' changes once it has read them.
    if (l.checkedInTransaction && inTransaction())
        return true;
    if (!schemas())
        return false;
    const bool wasInTransaction = inTransaction();
    std::vector<qint64> versions;
    versions.reserve(l.versionReads.size());
    for (sqlite3_stmt* st : l.versionReads) {
        int rc;
        while ((rc = dbdetail::waitOver(sqlite3_step(st))) != SQLITE_ROW) {
            const DbError kind = dbdetail::engineErrorKind(m_db);
            const QString why = dbdetail::engineError(m_db);
            sqlite3_reset(st);
            if (!dbdetail::retryWhenBusy(m_db, rc, wasInTransaction))
                return fail(kind, why);
        }
        versions.push_back(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
    }
    if (versions != l.versions) {
        l.forget();
        l.versions = std::move(versions);
    }
    l.checkedInTransaction = inTransaction();
    return true;
}

std::optional<bool> Database::keptFact(const QString& name)
{
    if (!layoutCurrent())
        return std::nullopt;
    const auto& facts = m_kept->layout().facts;
    const auto it = facts.constFind(name);
    return it == facts.cend() ? std::nullopt : std::optional<bool>(*it);
}

void Database::keepFact(const QString& name, bool value)
{
    m_kept->layout().facts.insert(name, value);
}

bool Database::attach(const QString& path, const QString& alias)
{
    if (!letGoKept(alias))
        return false;
    const QString file = resolveCase(path);
    QString refusal;
    if (const DbError refused = checkFiles(file, &refusal); refused != DbError::None)
        return fail(refused, refusal);
    const QString name = sqltext::quoteIdentifier(alias);
    // Kept statements are prepared again against the files attached now.
    m_kept->clear();
    if (!execute(QStringLiteral("ATTACH DATABASE ? AS ") + name,
                 {QString::fromUtf8(dbdetail::fileUri(file, "rw"))}))
        return false;
    if (!execute(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(name))) {
        const QString why = m_lastError;
        const DbError whyKind = m_lastErrorKind;
        detach(alias);
        return fail(whyKind, why);
    }
    return true;
}

bool Database::attachUnflushed(const QString& path, const QString& alias)
{
    if (!attach(path, alias))
        return false;
    if (!execute(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(sqltext::quoteIdentifier(alias)))) {
        const QString why = m_lastError;
        const DbError whyKind = m_lastErrorKind;
        detach(alias);
        return fail(whyKind, why);
    }
    return true;
}

bool Database::attachKept(const QString& path, const QString& alias)
{
    const QString file = resolveCase(path);
    const auto mark = fileMark(file);
    const auto it = std::find_if(m_keptFiles.begin(), m_keptFiles.end(),
                                 [&](const KeptFile& k) { return k.alias.compare(alias, Qt::CaseInsensitive) == 0; });
    if (it != m_keptFiles.end() && mark && it->file == file && it->device == quint64(mark->device)
        && it->inode == quint64(mark->inode))
        return true;
    if (!attach(file, alias))
        return false;
    if (mark)
        m_keptFiles.push_back({alias, file, quint64(mark->device), quint64(mark->inode)});
    return true;
}

bool Database::letGoKept(const QString& alias)
{
    const auto it = std::find_if(m_keptFiles.begin(), m_keptFiles.end(),
                                 [&](const KeptFile& k) { return k.alias.compare(alias, Qt::CaseInsensitive) == 0; });
    return it == m_keptFiles.end() || detach(alias);
}

bool Database::detach(const QString& alias)
{
    m_kept->clear();
    const bool hecho = execute(QStringLiteral("DETACH DATABASE ") + sqltext::quoteIdentifier(alias));
    m_kept->clear();
    if (hecho)
        std::erase_if(m_keptFiles, [&](const KeptFile& k) { return k.alias.compare(alias, Qt::CaseInsensitive) == 0; });
    return hecho;
}

bool Database::tableExists(const QString& table)
{
    if (!layoutCurrent())
        return false;
    auto& kept = m_kept->layout().tables;
    if (const auto it = kept.constFind(table); it != kept.cend())
        return *it;
    // The name goes to the engine's list as its argument: only that name is listed, not every
    // table of every file joined.
    const QVariant n = scalar(QStringLiteral("SELECT count(*) FROM pragma_table_list(?) WHERE type IN ('table', 'view') "
                                             "AND schema <> 'temp'"),
                              {table});
    if (!n.isValid())
        return false;
    const bool hay = n.toLongLong() > 0;
    kept.insert(table, hay);
    return hay;
}

bool Database::columnExists(const QString& table, const QString& column)
{
    return columns(table).contains(column, Qt::CaseInsensitive);
}

std::optional<QStringList> Database::tableColumns(const QString& table, const QString& schema)
{
    if (!layoutCurrent())
        return std::nullopt;
    auto& kept = m_kept->layout().columns;
    const QString key = schema + u'\n' + table;
    if (const auto it = kept.constFind(key); it != kept.cend())
        return *it;
    const auto names = schema.isEmpty()
        ? texts(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table})
        : texts(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), {table, schema});
    if (names)
        kept.insert(key, *names);
    return names;
}

QStringList Database::tables()
{
    QStringList names;
    if (auto rs = openRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                               "ORDER BY name COLLATE NOCASE_ES"))) {
        for (; !rs->eof(); rs->moveNext())
            names.append(rs->text(QStringLiteral("name")));
    }
    return names;
}

std::optional<bool> Database::tableHasColumn(const QString& table, const QString& column, const QString& schema)
{
    const auto names = tableColumns(table, schema);
    return names ? std::optional<bool>(names->contains(column, Qt::CaseInsensitive)) : std::nullopt;
}

QStringList Database::columns(const QString& table)
{
    return tableColumns(table).value_or(QStringList());
}

bool Database::backupTo(const QString& target, int pagesPerStep, const std::function<bool()>& stop)
{
    const QString file = resolveCase(target);
    const QFileInfo info(file);
    // Copied beside the target and renamed over it: a failed copy leaves the old one whole.
    // The partial name is this process's own, so two tills copying at once never share it.
    // The process's mark lets a later start remove it when the copy was cut short.
    const QString partial = info.dir().filePath(QStringLiteral(".%1.%2-%3.parcial")
                                                    .arg(info.fileName(), tempFileTag())
                                                    .arg(quintptr(this), 0, 16));
    QFile::remove(partial);
    QString why;
    DbError whyKind = DbError::Other;
    sqlite3* out = dbdetail::openConnection(partial, "rwc", &why, &whyKind);
    if (out) {
        const PassCache passing(m_db);
        setCacheSize(out, -kPassCacheKiB);
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", m_db, "main");
        if (backup) {
            int rc;
            if (pagesPerStep > 0) {
                // Locks are held for one step at a time; a lock another till holds is waited
                // for up to the busy time.
                QElapsedTimer waiting;
                for (;;) {
                    if (stop && stop()) {
                        rc = SQLITE_INTERRUPT;
                        break;
                    }
                    rc = dbdetail::waitOver(sqlite3_backup_step(backup, pagesPerStep));
                    if (rc == SQLITE_OK) {
                        waiting.invalidate();
                        sqlite3_sleep(1);
                        continue;
                    }
                    if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED)
                        break;
                    if (!waiting.isValid())
                        waiting.start();
                    if (waiting.elapsed() >= busyTimeout())
                        break;
                    sqlite3_sleep(10);
                }
            } else {
                // The source's busy handler waits for its locks; then the busy rule asks.
                const bool wasInTransaction = inTransaction();
                while ((rc = dbdetail::waitOver(sqlite3_backup_step(backup, -1))) != SQLITE_DONE
                       && dbdetail::retryWhenBusy(m_db, rc, wasInTransaction)) {
                }
            }
            sqlite3_backup_finish(backup);
            if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
                why = QStringLiteral("La base de datos está ocupada por otro puesto (%1).")
                          .arg(engineErrorText(rc));
                whyKind = DbError::Busy;
            } else if (rc == SQLITE_INTERRUPT) {
                why = QStringLiteral("La copia se ha detenido.");
            } else if (rc != SQLITE_DONE) {
                why = dbdetail::engineError(out);
                whyKind = dbdetail::engineErrorKind(out);
            }
        } else {
            why = dbdetail::engineError(out);
            whyKind = dbdetail::engineErrorKind(out);
        }
        dbdetail::closeConnection(out);
    }
    if (why.isEmpty() && replaceFile(partial, file)) {
        succeeded();
        return true;
    }
    QFile::remove(partial);
    return fail(whyKind, QStringLiteral("No se puede copiar la base de datos en %1. %2").arg(shown(file), why));
}

void Database::setPageCacheKiB(int kib)
{
    setCacheSize(m_db, -qMax(1, kib));
}

BulkWriteCache::BulkWriteCache(Database& db)
    : m_cache(std::make_unique<PassCache>(db.handle(), Database::kBulkCacheKiB))
{
}

BulkWriteCache::~BulkWriteCache() = default;

bool Database::checkIntegrity(bool quick)
{
    return checkIntegrity(quick, {});
}

bool Database::checkIntegrity(bool quick, const QStringList& tables)
{
    const bool wasInTransaction = inTransaction();
    // The full form looks each row up in its indexes: it needs the connection's whole cache.
    std::optional<PassCache> passing;
    if (quick)
        passing.emplace(m_db);
    // The file's own: unnamed, the engine would also open and check its empty temporary database.
    const QString pragma = quick ? QStringLiteral("PRAGMA main.quick_check") : QStringLiteral("PRAGMA main.integrity_check");
    QStringList sentencias;
    if (tables.isEmpty())
        sentencias << pragma;
    // (the tables' checks leave out the file's free pages and those no table holds)
    for (const QString& t : tables)
        if (t.compare(QLatin1String("sqlite_schema"), Qt::CaseInsensitive) == 0 || tableExists(t))
            sentencias << pragma + QStringLiteral("(\"%1\")").arg(QString(t).replace(u'"', QStringLiteral("\"\"")));
    QStringList problems;
    for (const QString& sql : sentencias) {
        for (;;) {
            Statement st;
            if (!st.prepare(m_db, sql, &m_lastError)) {
                if (dbdetail::retryWhenBusy(m_db, st.code(), wasInTransaction))
                    continue;
                return failed(st);
            }
            QStringList halladas;
            int rc;
            while ((rc = st.step(&m_lastError)) == SQLITE_ROW)
                halladas.append(st.value(0).toString());
            if (rc == SQLITE_DONE || ((rc & 0xFF) == SQLITE_CORRUPT && !halladas.isEmpty())) {
                // A table's check names the damaged page, then ends in the engine's error.
                if (halladas != QStringList{QStringLiteral("ok")})
                    problems << halladas;
                break;
            }
            if (!dbdetail::retryWhenBusy(m_db, st.code(), wasInTransaction))
                return failed(st);
        }
    }
    if (problems.isEmpty()) {
        succeeded();
        return true;
    }
    return fail(DbError::Corrupt, QStringLiteral("La base de datos está dañada: %1").arg(problems.join(u"; ")));
}

qint64 Database::pagesRead() const
{
    int ahora = 0, mayor = 0;
    sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_MISS, &ahora, &mayor, 0);
    return ahora;
}

bool Database::compact(const QString& source, const QString& target, QString* error)
{
    const QString from = resolveCase(source);
    if (checkFiles(from, error) != DbError::None)
        return false;
    const QString to = resolveCase(target);
    if (QFileInfo::exists(to)) {
        setError(error, QStringLiteral("Ya existe la base de datos %1.").arg(shown(to)));
        return false;
    }
    QString why;
    sqlite3* db = dbdetail::openConnection(from, "ro", &why);
    if (db) {
        Database source(db, from);
        if (source.execute(QStringLiteral("VACUUM INTO ?"), {QFileInfo(to).absoluteFilePath()})
            && syncFile(to))
            return true;
        why = source.lastError();
    }
    QFile::remove(to);
    setError(error, QStringLiteral("No se puede compactar la base de datos %1 en %2. %3")
                        .arg(shown(from), shown(to), why));
    return false;
}

QString Database::mapStatement(const QString& sql) { return sqltext::mapStatement(sql); }

Transaction::Transaction(Database& db, bool write)
    : m_db(db)
{
    m_ok = db.beginLevel(write);
    if (m_ok)
        m_level = db.m_depth;
}

Transaction::~Transaction()
{
    if (!m_ok || m_done)
        return;   // the connection may be gone already
    // The failure that left this level uncommitted stays the connection's last error.
    const QString error = m_db.m_lastError;
    const DbError kind = m_db.m_lastErrorKind;
    if (rollback()) {
        m_db.m_lastError = error;
        m_db.m_lastErrorKind = kind;
    }
}

bool Transaction::commit()
{
    if (!m_ok || m_done)
        return false;
    m_done = m_db.endLevel(m_level, true);
    return m_done;
}

bool Transaction::rollback()
{
    if (!m_ok || m_done)
        return false;
    m_done = true;
    return m_db.endLevel(m_level, false);
}

QString dateToDb(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

namespace {

// The digits text[from, from + count) as a number; -1 when one is not a digit.
int dbDigits(QStringView text, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The stored forms "yyyy-MM-dd hh:mm:ss" and "yyyy-MM-dd" read by hand: the day and, in the
// first, the time; nullopt for any other text.
std::optional<std::pair<QDate, QTime>> dbFixedForm(QStringView text)
{
    if ((text.size() != 19 && text.size() != 10) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate day(dbDigits(text, 0, 4), dbDigits(text, 5, 2), dbDigits(text, 8, 2));
    if (!day.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return std::pair {day, QTime(0, 0)};
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int h = dbDigits(text, 11, 2), m = dbDigits(text, 14, 2), s = dbDigits(text, 17, 2);
    if (h < 0 || m < 0 || s < 0 || !QTime::isValid(h, m, s))
        return std::nullopt;
    return std::pair {day, QTime(h, m, s)};
}

} // namespace

QDate dayFromDb(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (const auto fixed = dbFixedForm(QStringView(text).trimmed()))
            return fixed->first;
    }
    return dateFromDb(value).date();
}

QDateTime dateFromDb(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() != QMetaType::QString)
        return QDateTime();
    const QString text = value.toString().trimmed();
    // The stored form first, read by hand; the other forms through the parser.
    if (const auto fixed = dbFixedForm(text))
        return QDateTime(fixed->first, fixed->second);
    for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                                  QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime();
}

} // namespace platform
