/*
 * Lists the font families Qt knows, sorted ignoring case, with exact repeats dropped.
 */
#include "platform/windows/fonts.h"

#include <QFontDatabase>

namespace platform {

QStringList installedFontFamilies()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
}

} // namespace platform
