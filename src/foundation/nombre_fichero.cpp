/*
 * Refuses a name if it holds anything that could lead out of a folder; ".." counts anywhere, so
 * "a..b" fails too.
 */
#include "foundation/nombre_fichero.h"

#include <algorithm>

namespace Basico {

bool Nombre_Fichero_Seguro(const QString& Nombre)
{
    if (Nombre.isEmpty() || Nombre.contains(u'/') || Nombre.contains(u'\\') || Nombre.contains(u':')
        || Nombre.contains(QLatin1String("..")))
        return false;
    return std::none_of(Nombre.cbegin(), Nombre.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace Basico
