/*
 * Keeps a database connection open between calls and checks on each call, by device and inode,
 * that the path still names the same file. The pointer given out belongs to the KeptConnection and
 * dies when a later get() reopens.
 */
#include "platform/kept_connection.h"

#include <sqlite3.h>

#include "platform/file_mark.h"
#include "platform/files.h"

namespace platform {

struct KeptConnection::Mark {
    dev_t device = 0;
    ino_t inode = 0;
};

KeptConnection::KeptConnection() = default;
KeptConnection::~KeptConnection() = default;

Database* KeptConnection::get(const QString& path)
{
    const QString file = resolveCase(path);
    const auto mark = fileMark(file);
    if (!m_db || !mark || !m_mark || file != m_path || mark->device != m_mark->device
        || mark->inode != m_mark->inode) {
        m_db.reset();
        m_mark.reset();
        m_db = Database::open(file);
        // Without a mark the connection is still returned, but m_mark stays empty, so the next
        // call opens again.
        if (m_db && mark) {
            m_path = file;
            m_mark.reset(new Mark{mark->device, mark->inode});
        }
    }
    return m_db.get();
}

QString columnCollation(Database& db, const QString& schema, const QString& table, const QString& column)
{
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db.handle(), schema.toUtf8().constData(), table.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || !collation)
        return QString();
    // Copied, because SQLite owns the string.
    return QString::fromUtf8(collation);
}

} // namespace platform
