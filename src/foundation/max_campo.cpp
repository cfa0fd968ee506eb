/*
 * Gives the highest value of a column as a whole number, with 0 standing for a failure as well as
 * for a table without values.
 */
#include <cmath>

#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"

namespace Basico {

namespace {

// A table or column name that can stand in a statement as it is.
bool esNombreSimple(const QString& nombre)
{
    if (nombre.isEmpty())
        return false;
    for (const QChar c : nombre) {
        if (!c.isLetter() && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    }
    return true;
}

} // namespace

qint64 Max_Campo(const QString& Base, const QString& Tabla, const QString& Campo)
{
    // Names cannot be bound as parameters and go into the SQL text, so they are checked first.
    if (!esNombreSimple(Tabla) || !esNombreSimple(Campo))
        return 0;
    const auto db = platform::Database::open(Ruta_Fichero(Base));
    if (!db)
        return 0;
    const QVariant maximo =
        db->scalar(QStringLiteral("SELECT Max(%1) AS Maximo FROM %2").arg(Campo, Tabla));
    if (!maximo.isValid() || maximo.isNull())
        return 0;
    bool ok = false;
    const double valor = maximo.toDouble(&ok);
    // A qint64 ends near 9.22e18; llround has no defined result beyond it.
    if (!ok || !std::isfinite(valor) || std::abs(valor) > 9e18)
        return 0;
    // Halves round away from zero: 12.5 gives 13.
    return std::llround(valor);
}

} // namespace Basico
