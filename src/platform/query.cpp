/*
 * Prepares SQL on a Database's connection and steps through it, reading fields straight from
 * SQLite's current row. Database::prepare builds the Query, bind or bindValue fills the
 * placeholders, and then next walks the rows or exec runs the statement to its end. prepare, next
 * and exec each loop while retryWhenBusy says to try again, and all three pass it whether a
 * transaction was already open when they began. m_started records that a step was taken, which
 * next uses to know whether it may still start over. Database::texts shows the whole path in one
 * call.
 */
#include "platform/query.h"

#include "platform/database_internal.h"
#include "platform/files.h"

#include <sqlite3.h>

namespace platform {

std::unique_ptr<Query> Database::prepare(const QString& sql)
{
    const bool wasInTransaction = inTransaction();
    if (!wasInTransaction)
        m_kept->layout().checkedInTransaction = false;
    // Each try makes a fresh Statement, and only one that prepared is handed to the Query. On
    // nullptr the reason has been recorded from the failed statement.
    for (;;) {
        auto st = std::make_unique<dbdetail::Statement>();
        if (st->prepareKept(m_db, m_kept, sql, &m_lastError)) {
            succeeded();
            return std::unique_ptr<Query>(new Query(*this, std::move(st)));
        }
        if (!dbdetail::retryWhenBusy(m_db, st->code(), wasInTransaction)) {
            failed(*st);
            return nullptr;
        }
    }
}

Query::Query(Database& db, std::unique_ptr<dbdetail::Statement> st)
    : m_db(db), m_st(std::move(st))
{
}

Query::~Query() = default;

bool Query::fail()
{
    // A failure must not leave None here: Database::texts tells a failure from the end of the rows
    // by this kind alone, since next() answers false for both.
    m_lastErrorKind = m_st->errorKind() == DbError::None ? DbError::Other : m_st->errorKind();
    sqlite3_reset(m_st->get());
    m_started = false;
    return false;
}

bool Query::bind(const QVariantList& params)
{
    // SQLite refuses new values for a statement that is part way through its rows, so it goes back
    // to its start first.
    reset();
    if (!m_st->bind(params, &m_lastError))
        return fail();
    return true;
}

bool Query::bindValue(int index, const QVariant& value)
{
    reset();
    // The index counts from 0 here and from 1 in SQLite: with three placeholders, index 2 binds
    // number 3 and index 3 is refused. The message gives the position counted from 1.
    if (index < 0 || index >= sqlite3_bind_parameter_count(m_st->get()) || !m_st->bindOne(index + 1, value)) {
        m_lastError = QStringLiteral("Valor no admitido en la posición %1 (%2).")
                          .arg(index + 1)
                          .arg(QString::fromLatin1(value.typeName()));
        m_lastErrorKind = DbError::Other;
        return false;
    }
    return true;
}

bool Query::next()
{
    // Taken before the loop because the loop sets m_started; a retry therefore still counts as the
    // first step.
    const bool first = !m_started;
    const bool wasInTransaction = m_db.inTransaction();
    for (;;) {
        m_started = true;
        const int rc = m_st->step(&m_lastError);
        if (rc == SQLITE_ROW) {
            m_lastErrorKind = DbError::None;
            return true;
        }
        if (rc == SQLITE_DONE) {
            m_lastErrorKind = DbError::None;
            m_lastError.clear();
            return false;
        }
        // Only a query that has given no row yet can start again unseen.
        if (first) {
            sqlite3_reset(m_st->get());
            if (dbdetail::retryWhenBusy(m_db.handle(), m_st->code(), wasInTransaction))
                continue;
        }
        return fail();
    }
}

bool Query::exec()
{
    reset();
    const bool wasInTransaction = m_db.inTransaction();
    sqlite3* db = m_db.handle();
    for (;;) {
        m_rowsAffected = 0;
        // Rows changed are the growth of the connection's running total, so those changed by
        // triggers count too: 40 before and 43 after gives 3. It is read anew in each try, so an
        // earlier try adds nothing.
        const sqlite3_int64 before = sqlite3_total_changes64(db);
        int rc = SQLITE_ROW;
        // Any rows the statement gives are passed over, because a write is complete only once
        // stepping reaches SQLITE_DONE.
        while (rc == SQLITE_ROW)
            rc = m_st->step(&m_lastError);
        if (rc == SQLITE_DONE) {
            m_rowsAffected = int(sqlite3_total_changes64(db) - before);
            sqlite3_reset(m_st->get());
            m_lastErrorKind = DbError::None;
            m_lastError.clear();
            return true;
        }
        sqlite3_reset(m_st->get());
        if (dbdetail::retryWhenBusy(db, m_st->code(), wasInTransaction))
            continue;
        return fail();
    }
}

void Query::reset()
{
    if (m_started)
        sqlite3_reset(m_st->get());
    m_started = false;
}

int Query::columnCount() const { return sqlite3_column_count(m_st->get()); }

QString Query::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_st->get(), column));
}

int Query::columnIndex(const QString& name) const
{
    const int n = columnCount();
    // With repeated names the first column wins; the -1 of a missing name becomes an invalid
    // QVariant in value().
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::value(int column) const
{
    if (column < 0 || column >= columnCount())
        return QVariant();
    return m_st->value(column);
}

QVariant Query::value(const QString& name) const { return value(columnIndex(name)); }

// (a field read off its value: its type and contents without the statement's checks each time)
static sqlite3_value* campo(sqlite3_stmt* st, int column) { return sqlite3_column_value(st, column); }

bool Query::isNull(int column) const { return sqlite3_value_type(campo(m_st->get(), column)) == SQLITE_NULL; }

QString Query::text(int column) const
{
    sqlite3_value* v = campo(m_st->get(), column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT: {
        // The text is asked for before its size: sqlite3_value_text may convert the contents to
        // UTF-8, and sqlite3_value_bytes then counts the converted bytes.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
    }
    default:
        return value(column).toString();
    }
}

bool Query::isText(int column) const { return sqlite3_value_type(campo(m_st->get(), column)) == SQLITE_TEXT; }

bool Query::isNumber(int column) const
{
    const int tipo = sqlite3_value_type(campo(m_st->get(), column));
    return tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT;
}

QByteArrayView Query::utf8(int column) const
{
    // (the field taken once: its type, bytes and size read off it)
    sqlite3_value* v = campo(m_st->get(), column);
    if (!v || sqlite3_value_type(v) != SQLITE_TEXT)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return bytes ? QByteArrayView(bytes, sqlite3_value_bytes(v)) : QByteArrayView();
}

qint64 Query::integer(int column) const
{
    sqlite3_value* v = campo(m_st->get(), column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_FLOAT:
        // The fraction is cut, not rounded: 2.9 gives 2 and -2.9 gives -2.
        return qint64(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return qint64(textValue(text(column)));
    default:
        return 0;
    }
}

double Query::number(int column) const
{
    sqlite3_value* v = campo(m_st->get(), column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
        return textValue(text(column));
    default:
        return 0;
    }
}

std::optional<QStringList> Database::texts(const QString& sql, const QVariantList& params)
{
    auto q = prepare(sql);
    if (!q || !q->bind(params))
        return std::nullopt;
    QStringList valores;
    // Null fields are skipped, so the list can be shorter than the result. No rows gives an empty
    // list, while a failure gives nullopt.
    while (q->next())
        if (!q->isNull(0))
            valores << q->text(0);
    if (q->lastErrorKind() != DbError::None)
        return std::nullopt;
    return valores;
}

} // namespace platform
