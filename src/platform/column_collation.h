#pragma once
#include <QString>

#include "platform/database.h"

namespace platform {

// The collation a column compares its texts with ("NOCASE_ES", "BINARY"...), in the main file or
// the attached one `schema`; an empty text when there is no such column.
QString columnCollation(Database& db, const QString& schema, const QString& table, const QString& column);

} // namespace platform
