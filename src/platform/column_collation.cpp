/*
 * Asks SQLite's column metadata for the name of a column's collation, turning a failed lookup into
 * an empty text.
 */
#include "platform/column_collation.h"

#include <sqlite3.h>

namespace platform {

QString columnCollation(Database& db, const QString& schema, const QString& table, const QString& column)
{
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db.handle(), schema.toUtf8().constData(), table.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || !collation)
        return QString();
    // The name belongs to SQLite, so a copy is returned.
    return QString::fromUtf8(collation);
}

} // namespace platform
