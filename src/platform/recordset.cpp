/*
 * Reads the whole result of a SELECT into memory and lets the caller move over it, search it and
 * write changes back to its table. Database::openRecordset fills the rows, gives each an ascending
 * key and decides whether they can be edited. Edits are made on a separate copy of one row,
 * m_editRow, which update() writes by row id and then puts back among the rows. Searches run as
 * SQL on an in-memory copy built at the first find, and update() and remove() keep that copy in
 * step. The key ties a row to its counterpart there, so m_rows must stay sorted by key.
 */
#include "platform/database.h"

#include "platform/database_internal.h"
#include "platform/sql_functions.h"
#include "platform/files.h"
#include "platform/sql_text.h"

#include <QSet>
#include <sqlite3.h>

namespace platform {

using dbdetail::Statement;
using sqltext::quoteIdentifier;

namespace {

// Kept in lower case because find() compares it with the lower-cased field names to avoid a clash.
const QString kKey = QStringLiteral("vendaro_rs_key");

// The type a column of this declared type is given for finds (SQLite's affinity rules).
QString affinityOf(const char* declared)
{
    // An expression has no declared type; the null pointer becomes an empty array and so gives no
    // type. The order of the tests matters: "POINT" holds INT and is INTEGER, "VARCHAR(20)" is
    // TEXT, and "DATETIME" matches nothing and falls to NUMERIC.
    const QByteArray t = QByteArray(declared).toUpper();
    if (t.contains("INT"))
        return QStringLiteral("INTEGER");
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return QStringLiteral("TEXT");
    if (t.isEmpty() || t.contains("BLOB"))
        return QString();
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB"))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

QString collationOf(const char* name)
{
    static const QStringList known{"BINARY", "NOCASE", "RTRIM", "NOCASE_ES"};
    const QString text = QString::fromUtf8(name);
    // A collation outside the list is replaced by BINARY, so that the CREATE TABLE of the search
    // copy names only collations from this list.
    return known.contains(text, Qt::CaseInsensitive) ? text.toUpper() : QStringLiteral("BINARY");
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(u", ");
}

} // namespace

// Finds run against a copy of the rows in a private in-memory database, each field a column
// of the same type and collation as its table column; the copy follows the recordset's edits.
struct Recordset::Finder {
    sqlite3* db = nullptr;
    // The text `query` was prepared for; find() prepares again only when it changes.
    QString criterion;
    Statement query;

    ~Finder()
    {
        // The statement is a member and would outlive this body, so it is finalized by hand before
        // its connection is closed.
        query.finalize();
        sqlite3_close_v2(db);
    }

    bool run(const QString& sql, const QVariantList& params, QString* error)
    {
        Statement st;
        // Only SQLITE_DONE counts as success, so this suits statements that give no rows, such as
        // CREATE, INSERT, DELETE or COMMIT.
        return st.prepare(db, sql, error) && st.bind(params, error) && st.step(error) == SQLITE_DONE;
    }

    bool put(const Row& row, QString* error)
    {
        // REPLACE works on the key, so the same call adds a new row or overwrites an edited one.
        // The extra mark is for the key: a row of three fields needs four.
        return run(QStringLiteral("INSERT OR REPLACE INTO rs VALUES (%1)")
                       .arg(placeholders(row.values.size() + 1)),
                   QVariantList{row.key} + row.values, error);
    }
};

std::unique_ptr<Recordset> Database::openRecordset(const QString& sql, const QVariantList& params)
{
    const QString mapped = sqltext::mapStatement(sql);
    const QString withRowid = sqltext::selectWithRowid(mapped);
    // One reading of the rows; `code` is the engine's code of its failure.
    const auto attempt = [&](int* code) -> std::unique_ptr<Recordset> {
        Statement st;
        QString ignored;
        // The form with the row id is tried first. If it does not prepare, the statement is read
        // as written and the recordset cannot be edited, because no row id is known.
        const bool hasRowid = !withRowid.isEmpty() && st.prepare(m_db, withRowid, &ignored);
        // A locked file is a failure of the read, not a reason to read it without row ids.
        if (!hasRowid && st.errorKind() == DbError::Busy) {
            *code = st.code();
            fail(DbError::Busy, ignored);
            return nullptr;
        }
        if ((!hasRowid && !st.prepare(m_db, mapped, &m_lastError)) || !st.bind(params, &m_lastError)) {
            *code = st.code();
            failed(st);
            return nullptr;
        }
        sqlite3_stmt* raw = st.get();
        // The row id is the last column and is not a field: with three columns in that form, count
        // is 2 and the row id is read at index 2.
        const int count = st.columnCount() - (hasRowid ? 1 : 0);
        // Nothing has been stepped yet, so a write passed here is refused before it changes
        // anything.
        if (count <= 0) {
            fail(DbError::Other, QStringLiteral("La sentencia SQL no devuelve registros."));
            return nullptr;
        }

        auto rs = std::unique_ptr<Recordset>(new Recordset);
        rs->m_db = this;
        const auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
        // Editable when the row id and every field come from one table.
        const QString table = hasRowid ? text(sqlite3_column_table_name(raw, count)) : QString();
        const QString schema = hasRowid ? text(sqlite3_column_database_name(raw, count)) : QString();
        bool editable = !table.isEmpty() && !schema.isEmpty();
        for (int i = 0; i < count; ++i) {
            const QString name = text(sqlite3_column_name(raw, i));
            const char* fieldSchema = sqlite3_column_database_name(raw, i);
            const char* fieldTable = sqlite3_column_table_name(raw, i);
            const char* column = sqlite3_column_origin_name(raw, i);
            // An expression has no origin column, and a joined field has another table; one of
            // either makes the whole recordset read-only.
            editable = editable && column && text(fieldTable) == table && text(fieldSchema) == schema;

            // Used for fields that are not plain columns, such as expressions, and when the
            // column's collation cannot be read.
            QString collation = QStringLiteral("NOCASE_ES");
            const char* declaredCollation = nullptr;
            if (column
                && dbdetail::waitOver(sqlite3_table_column_metadata(m_db, fieldSchema, fieldTable, column, nullptr,
                                                                    &declaredCollation, nullptr, nullptr, nullptr))
                    == SQLITE_OK
                && declaredCollation)
                collation = collationOf(declaredCollation);
            const QString type = affinityOf(sqlite3_column_decltype(raw, i));
            // Gives the rest of a column definition for the search copy, such as "TEXT COLLATE
            // NOCASE", or only the COLLATE part when there is no type.
            rs->m_findTypes.append((type.isEmpty() ? QString() : type + u' ') + QStringLiteral("COLLATE ")
                                   + collation);
            rs->m_fields.append(name);
            // The table's own column name is kept beside the field name, because writes must use
            // it even when the SELECT gave the field an alias.
            rs->m_columns.append(text(column));
            // When two fields share a name, lookups by name reach the first; the later one is
            // still held in the row.
            if (!rs->m_fieldIndex.contains(name.toLower()))
                rs->m_fieldIndex.insert(name.toLower(), i);
        }
        if (editable) {
            rs->m_schema = schema;
            rs->m_table = table;
        }

        int rc;
        while ((rc = st.step(&m_lastError)) == SQLITE_ROW) {
            Recordset::Row row;
            // Keys run 1, 2, 3... in reading order and are not reused, so 0 can stand for "before
            // the first row" in finds.
            row.key = ++rs->m_lastKey;
            row.values.reserve(count);
            for (int i = 0; i < count; ++i)
                row.values.append(st.value(i));
            if (hasRowid)
                row.rowid = sqlite3_column_int64(raw, count);
            rs->m_rows.push_back(std::move(row));
        }
        // Rows read before the failure are dropped with `rs`; a partial result is not handed out,
        // and a new try starts from an empty recordset.
        if (rc != SQLITE_DONE) {
            *code = st.code();
            failed(st);
            return nullptr;
        }
        succeeded();
        return rs;
    };
    const bool wasInTransaction = inTransaction();
    for (;;) {
        int code = SQLITE_OK;
        auto rs = attempt(&code);
        // A failure that is not a busy file leaves code as one that is not retried, and the null
        // result goes to the caller.
        if (rs || !dbdetail::retryWhenBusy(m_db, code, wasInTransaction))
            return rs;
    }
}

Recordset::~Recordset() = default;

int Recordset::fieldIndex(const QString& name) const { return m_fieldIndex.value(name.toLower(), -1); }

// False after remove() although m_pos may be in range: the row now at that index is the next one,
// not yet moved to.
bool Recordset::current() const { return !m_removed && m_pos >= 0 && m_pos < int(m_rows.size()); }

bool Recordset::fail(const QString& message)
{
    m_lastError = message;
    return false;
}

// An empty recordset is at both ends at once, whatever m_pos holds.
bool Recordset::eof() const { return m_rows.empty() || m_pos >= int(m_rows.size()); }
bool Recordset::bof() const { return m_rows.empty() || m_pos < 0; }
int Recordset::recordCount() const { return int(m_rows.size()); }

void Recordset::leaveRow()
{
    // Moving drops an edit that was not saved with update().
    m_mode = EditMode::None;
    m_removed = false;
}

void Recordset::moveFirst()
{
    leaveRow();
    m_pos = 0;
}

void Recordset::moveLast()
{
    leaveRow();
    // With no rows this gives 0 rather than -1; eof() and bof() are true there anyway.
    m_pos = std::max(0, int(m_rows.size()) - 1);
}

void Recordset::moveNext()
{
    // After a removal the row that followed is already in place.
    const bool removed = m_removed;
    leaveRow();
    if (!removed && m_pos < int(m_rows.size()))
        ++m_pos;
}

void Recordset::movePrevious()
{
    // No special case for a removal is needed: the row before the removed one is still at m_pos -
    // 1. The position stops at -1, which is bof().
    leaveRow();
    if (m_pos >= 0)
        --m_pos;
}

bool Recordset::hasField(const QString& name) const { return fieldIndex(name) >= 0; }

QVariant Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        qWarning("Recordset: no existe el campo %s", qPrintable(name));
        return QVariant();
    }
    // During addNew or edit the pending values are read, so a caller sees what it has just set
    // before it is saved.
    if (m_mode != EditMode::None)
        return m_editRow.values[i];
    return current() ? m_rows[m_pos].values[i] : QVariant();
}

bool Recordset::isNull(const QString& name) const { return !value(name).isValid(); }

QString Recordset::text(const QString& name) const
{
    const QVariant v = value(name);
    return v.isValid() ? v.toString() : QString();
}

double Recordset::number(const QString& name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QString)
        return textValue(v.toString());
    return v.isValid() ? v.toDouble() : 0;
}

bool Recordset::find(const QString& criterion, const QVariantList& params, qint64 afterKey)
{
    // Set before anything can fail, so both a failed search and one without a match leave it true.
    // The position changes only when a row is found, but a pending edit is dropped in every case.
    m_noMatch = true;
    m_mode = EditMode::None;
    if (!m_finder) {
        auto finder = std::make_unique<Finder>();
        if (sqlite3_open_v2(":memory:", &finder->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr)
                != SQLITE_OK
            || !sqlfunctions::registerAll(finder->db))
            return fail(dbdetail::engineError(finder->db));
        QStringList columns{kKey + QStringLiteral(" INTEGER PRIMARY KEY")};
        QSet<QString> used{kKey};
        for (int i = 0; i < m_fields.size(); ++i) {
            QString name = m_fields[i];
            // A table cannot have two columns of one name, so a repeated field takes its position
            // as a suffix: in "id, id" the second becomes "id_2", and a criterion naming "id"
            // tests the first.
            if (used.contains(name.toLower()))
                name += u'_' + QString::number(i + 1);
            used.insert(name.toLower());
            columns.append(quoteIdentifier(name) + u' ' + m_findTypes[i]);
        }
        QString error;
        // All the rows go in under one transaction, which spares a commit for each insert.
        bool ok = finder->run(QStringLiteral("CREATE TABLE rs (%1)").arg(columns.join(u", ")), {}, &error)
            && finder->run(QStringLiteral("BEGIN"), {}, &error);
        for (size_t r = 0; ok && r < m_rows.size(); ++r)
            ok = finder->put(m_rows[r], &error);
        if (!ok || !finder->run(QStringLiteral("COMMIT"), {}, &error))
            return fail(error);
        // Kept only once complete; after an earlier failure the partial copy is discarded and the
        // next find builds it again.
        m_finder = std::move(finder);
    }

    Statement& query = m_finder->query;
    QString error;
    if (!query.get() || m_finder->criterion != criterion) {
        // Cleared before preparing: if that fails, the old text must not appear to match a
        // statement that is no longer there.
        m_finder->criterion.clear();
        // The parentheses keep an OR in the criterion from escaping the key test, and the line
        // break ends a trailing "--" comment before it can swallow the closing parenthesis. Both
        // texts go in with one arg() call, so a "%1" inside the criterion is left alone.
        const QString sql = QStringLiteral("SELECT %1 FROM rs WHERE (%2\n) AND %1 > ? ORDER BY %1 LIMIT 1")
                                .arg(kKey, sqltext::mapStatement(criterion));
        if (!query.prepare(m_finder->db, sql, &error))
            return fail(error);
        m_finder->criterion = criterion;
    }
    query.reset();
    // The key's placeholder comes after the criterion's, so its value is bound last.
    if (!query.bind(params + QVariantList{afterKey}, &error))
        return fail(error);
    const int rc = query.step(&error);
    // Read before the reset below, which ends the current row.
    const qint64 key = rc == SQLITE_ROW ? query.value(0).toLongLong() : 0;
    query.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return fail(error);
    m_lastError.clear();
    if (rc == SQLITE_DONE)
        return false;
    // Removals leave gaps, so a key is not an index: with keys 1, 2, 4 left, key 4 is at position
    // 2. The binary search relies on the rows being in key order.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), key,
                                     [](const Row& row, qint64 k) { return row.key < k; });
    m_pos = int(it - m_rows.begin());
    m_removed = false;
    m_noMatch = false;
    return true;
}

bool Recordset::findFirst(const QString& criterion, const QVariantList& params)
{
    return find(criterion, params, 0);
}

bool Recordset::findNext(const QString& criterion, const QVariantList& params)
{
    qint64 after = 0;
    // The removed row's key is gone, so the search goes on after the row before it: with keys 1,
    // 2, 3 and the second removed, it starts after 1 and can find 3. Before the first row, `after`
    // stays 0 and the search covers every row.
    if (m_removed)
        after = m_pos > 0 ? m_rows[m_pos - 1].key : 0;
    else if (m_pos >= int(m_rows.size())) {
        m_noMatch = true;
        return false;
    } else if (m_pos >= 0)
        after = m_rows[m_pos].key;
    return find(criterion, params, after);
}

void Recordset::addNew()
{
    if (!editable()) {
        fail(QStringLiteral("Este conjunto de registros no se puede modificar."));
        return;
    }
    m_mode = EditMode::Add;
    // m_pos is left alone, so the row that was current stays current after the new one is saved or
    // cancelled.
    m_editRow = Row{};
    m_editRow.values = QVariantList(m_fields.size());
    // Only fields given a value are written, which lets the table's defaults fill the others.
    m_changed.assign(m_fields.size(), false);
    m_lastError.clear();
}

void Recordset::edit()
{
    if (!editable()) {
        fail(QStringLiteral("Este conjunto de registros no se puede modificar."));
        return;
    }
    if (!current()) {
        fail(QStringLiteral("No hay registro actual."));
        return;
    }
    m_mode = EditMode::Edit;
    // Work goes on in a copy; the row in m_rows keeps its old values until update() succeeds, so
    // cancelling needs no undo.
    m_editRow = m_rows[m_pos];
    m_changed.assign(m_fields.size(), false);
    m_lastError.clear();
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    if (m_mode == EditMode::None) {
        fail(QStringLiteral("No se puede dar valor al campo %1 sin addNew o edit.").arg(name));
        return;
    }
    const int i = fieldIndex(name);
    if (i < 0) {
        fail(QStringLiteral("No existe el campo %1.").arg(name));
        return;
    }
    m_editRow.values[i] = value;
    // Marked even when the value equals the old one, so that column is written too.
    m_changed[i] = true;
}

// Fetches the row as the table now holds it, with defaults, type conversions and changes made by
// triggers. On failure before the values are copied, the row keeps what the caller gave.
bool Recordset::rereadRow(Row& row)
{
    QStringList columns;
    for (const QString& c : m_columns)
        columns.append(quoteIdentifier(c));
    Statement st;
    QString error;
    if (!st.prepare(m_db->m_db,
                    QStringLiteral("SELECT %1 FROM %2.%3 WHERE _rowid_ = ?")
                        .arg(columns.join(u", "), quoteIdentifier(m_schema), quoteIdentifier(m_table)),
                    &error)
        || !st.bind({row.rowid}, &error) || st.step(&error) != SQLITE_ROW)
        return false;
    for (int i = 0; i < row.values.size(); ++i)
        row.values[i] = st.value(i);
    return true;
}

bool Recordset::update()
{
    if (m_mode == EditMode::None)
        return fail(QStringLiteral("No hay cambios que grabar: falta addNew o edit."));
    const QString table = quoteIdentifier(m_schema) + u'.' + quoteIdentifier(m_table);
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_changed[i]) {
            columns.append(quoteIdentifier(m_columns[i]));
            values.append(m_editRow.values[i]);
        }
    }
    if (m_mode == EditMode::Add) {
        // An INSERT needs at least one column in its list, so a new row with nothing set uses
        // DEFAULT VALUES.
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(u", "), placeholders(columns.size()));
        // A failed write keeps the edit mode and its values, so the caller can correct them and
        // call update() again, or cancel.
        if (!m_db->execute(sql, values))
            return fail(m_db->lastError());
        // Taken before any other statement runs, since a further insert on this connection would
        // replace it.
        m_editRow.rowid = sqlite3_last_insert_rowid(m_db->m_db);
        // The new key is the highest so far, which lets the row be added at the end without
        // breaking the key order.
        m_editRow.key = ++m_lastKey;
    } else if (!columns.isEmpty()) {
        // The join puts " = ?, " between the names and the text supplies the last one: columns a
        // and b give SET "a" = ?, "b" = ?. The row id is therefore the last value.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rowid_ = ?")
                                .arg(table, columns.join(QStringLiteral(" = ?, ")));
        if (!m_db->execute(sql, values + QVariantList{m_editRow.rowid}))
            return fail(m_db->lastError());
        // The UPDATE ran but matched no row, so the record was gone from the table. The edit ends
        // here because trying again could not succeed.
        if (m_db->rowsAffected() == 0) {
            m_mode = EditMode::None;
            return fail(QStringLiteral("El registro ya no existe en la tabla %1.").arg(m_table));
        }
    }
    // Done for an edit without changes too, so such an update() still refreshes the row from the
    // table.
    rereadRow(m_editRow);
    if (m_mode == EditMode::Add) {
        m_rows.push_back(m_editRow);
    } else {
        const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), m_editRow.key,
                                         [](const Row& row, qint64 k) { return row.key < k; });
        if (it != m_rows.end() && it->key == m_editRow.key)
            *it = m_editRow;
    }
    m_mode = EditMode::None;
    m_lastError.clear();
    // A copy for finds that can no longer follow is rebuilt at the next find.
    QString ignored;
    if (m_finder && !m_finder->put(m_editRow, &ignored))
        m_finder.reset();
    return true;
}

void Recordset::cancelUpdate() { m_mode = EditMode::None; }

bool Recordset::remove()
{
    m_mode = EditMode::None;
    if (!editable())
        return fail(QStringLiteral("Este conjunto de registros no se puede modificar."));
    if (!current())
        return fail(QStringLiteral("No hay registro actual."));
    const Row& row = m_rows[m_pos];
    // The table comes first: if the DELETE fails, the rows, the search copy and the position all
    // stay as they were.
    if (!m_db->execute(QStringLiteral("DELETE FROM %1.%2 WHERE _rowid_ = ?")
                           .arg(quoteIdentifier(m_schema), quoteIdentifier(m_table)),
                       {row.rowid}))
        return fail(m_db->lastError());
    QString ignored;
    // `row` refers into m_rows, so its key must be used before the erase below.
    if (m_finder && !m_finder->run(QStringLiteral("DELETE FROM rs WHERE %1 = ?").arg(kKey), {row.key},
                                   &ignored))
        m_finder.reset();
    m_rows.erase(m_rows.begin() + m_pos);
    // m_pos now points at the row that followed; this flag makes moveNext() stay on it and
    // findNext() include it.
    m_removed = true;
    m_lastError.clear();
    return true;
}

} // namespace platform
