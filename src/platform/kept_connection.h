#pragma once
#include <QString>
#include <memory>

#include "platform/database.h"

namespace platform {

// A connection kept between the uses of one window (a list computed again at each click),
// opened again when the file at its path is another file (put back from a copy, replaced).
class KeptConnection {
public:
    KeptConnection();
    ~KeptConnection();
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;
    // The connection to `path`, or nullptr when it cannot be opened (tried again at the next call).
    Database* get(const QString& path);

private:
    struct Mark;
    QString m_path;
    std::unique_ptr<Mark> m_mark;
    std::unique_ptr<Database> m_db;
};

// The collation a column compares its texts with ("NOCASE_ES", "BINARY"...), in the main file or
// the attached one `schema`; an empty text when there is no such column.
QString columnCollation(Database& db, const QString& schema, const QString& table, const QString& column);

} // namespace platform
