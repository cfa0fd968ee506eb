/*
 * Opens the master database, turns field values into plain numbers, adds missing tables and
 * columns, and finds the highest code in use. The functions that build SQL look their names up in
 * the layout data first, and an unknown name ends the call before any statement runs.
 */
#include "foundation/base_ventas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Basico {

std::unique_ptr<platform::Database> abreVentas()
{
    return platform::Database::open(Basico::Ruta_Fichero(kVentas));
}

double real(const platform::Recordset& rs, const QString& campo, double siNulo)
{
    if (!rs.hasField(campo) || rs.isNull(campo))
        return siNulo;
    return rs.number(campo);
}

std::optional<qint32> entero32(double valor)
{
    // NaN has to go here: both range comparisons below are false for it, so it would reach the
    // cast.
    if (!std::isfinite(valor))
        return std::nullopt;
    // The range is tested on the rounded value: 2147483647.4 still fits, while 2147483647.5 rounds
    // up to 2147483648 and is refused.
    const double redondo = std::nearbyint(valor);
    if (redondo < double(std::numeric_limits<qint32>::min())
        || redondo > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(redondo);
}

bool creaTabla(platform::Database& db, const Esquema::Tablas& disposicion, const QString& tabla)
{
    const Esquema::Tabla* t = Esquema::Busca(disposicion, tabla);
    Q_ASSERT(t);
    // False also means the table was there already, so it does not by itself tell of a failure.
    if (!t || db.tableExists(tabla))
        return false;
    return db.execute(Esquema::Sentencia_Creacion(*t));
}

bool anadeColumna(platform::Database& db, const Esquema::Tablas& disposicion, const QString& tabla,
                  const QString& columna)
{
    const Esquema::Tabla* t = Esquema::Busca(disposicion, tabla);
    const Esquema::Columna* c = t ? t->columna(columna) : nullptr;
    Q_ASSERT(c);
    if (!c || !db.tableExists(tabla) || db.columnExists(tabla, columna))
        return false;
    return db.execute(Esquema::Sentencia_Anade(t->nombre, *c));
}

std::optional<double> Codigo_Mas_Alto(platform::Database& db, const QString& tabla, const QString& campo,
                                      std::optional<qint64> desdeFila)
{
    // The names go into the statement: only a column of the layout is read.
    const Esquema::Tabla* t = Esquema::Busca(Esquema::Ventas_Actual(), tabla);
    const Esquema::Columna* c = t ? t->columna(campo) : nullptr;
    if (!c)
        return std::nullopt;
    // Below 2147483647.5: what rounds to a 32-bit counter.
    auto q = db.prepare(QStringLiteral("SELECT count(*), MAX(CASE WHEN v < 2147483647.5 THEN v END) "
                                       "FROM (SELECT Val(%1) AS v FROM %2%3)")
                            .arg(c->nombre, t->nombre, desdeFila ? QStringLiteral(" WHERE rowid > ?") : QString()));
    // The aggregate gives one row even for an empty table, so the count tells that case. The CASE
    // turns larger numbers into Null, which MAX skips: 8412345678905 beside 123 gives 123.
    if (!q || (desdeFila && !q->bind({*desdeFila})) || !q->next() || q->integer(0) == 0)
        return std::nullopt;
    return q->number(1);
}

} // namespace Basico
