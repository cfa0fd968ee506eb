#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/database.h"

namespace platform {

namespace dbdetail {
class Statement;
}

// A statement prepared once (Database::prepare) and run as often as needed: a large result read
// forward-only, one row at a time, with nothing of it kept in memory; or the same write repeated
// with new values (many rows inserted). The Jet forms, the bound values and the busy rule are
// those of Database::execute. A query that has not reached the end of its rows holds the file for
// reading: read it to the end or reset() it before a long wait. It must not outlive its database.
class Query {
public:
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Values for the '?' placeholders in order (the count must match). Starts the query again.
    bool bind(const QVariantList& params);
    // The value of one placeholder (0 is the first); the others keep theirs. Starts it again.
    bool bindValue(int index, const QVariant& value);

    // The next row: true while there is one; false at the end and on a failure (lastError).
    bool next();
    // Runs the query to its end with the values bound (a write) and makes it ready to run again.
    bool exec();
    bool exec(const QVariantList& params) { return bind(params) && exec(); }
    // Back before the first row, the values kept; lets go of the file.
    void reset();
    // Rows changed by the last exec.
    int rowsAffected() const { return m_rowsAffected; }

    int columnCount() const;
    QString columnName(int column) const;
    // The column of that name (any letter case), or -1.
    int columnIndex(const QString& name) const;

    // Fields of the current row. Values as Database reads them: INTEGER as qint64, REAL as double,
    // TEXT as QString, NULL as an invalid QVariant.
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    bool isNull(int column) const;
    QString text(int column) const;       // Null gives ""
    qint64 integer(int column) const;     // Null gives 0
    double number(int column) const;      // Null gives 0; a text reads its leading number
    // A text field's bytes as stored (UTF-8), valid until the next step or reset; a null view for
    // a field of any other type (nothing converted; an empty text is empty, not null). For texts
    // read by the thousand and compared.
    bool isText(int column) const;
    bool isNumber(int column) const;   // an integer or a real, as stored
    QByteArrayView utf8(int column) const;

    QString lastError() const { return m_lastError; }
    DbError lastErrorKind() const { return m_lastErrorKind; }

private:
    friend class Database;
    Query(Database& db, std::unique_ptr<dbdetail::Statement> st);
    bool fail();
    Database& m_db;
    std::unique_ptr<dbdetail::Statement> m_st;
    bool m_started = false;   // a step was taken since the last bind or reset
    int m_rowsAffected = 0;
    QString m_lastError;
    DbError m_lastErrorKind = DbError::None;
};

} // namespace platform
