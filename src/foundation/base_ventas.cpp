#include "foundation/base_ventas.h"

#include <cmath>
#include <limits>

#include "foundation/rutas.h"
#include "foundation/valores_sql.h"

namespace Basico {

std::unique_ptr<platform::Database> abreVentas()
{
    return platform::Database::open(Basico::Ruta_Fichero(kVentas));
}

float real(const platform::Recordset& rs, const QString& campo, float siNulo)
{
    if (!rs.hasField(campo) || rs.isNull(campo))
        return siNulo;
    return float(rs.number(campo));
}

std::optional<qint32> entero32(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    const double redondo = std::nearbyint(valor);
    if (redondo < double(std::numeric_limits<qint32>::min())
        || redondo > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(redondo);
}

double sencillo(float valor)
{
    return Basico::Numero_SQL(valor).toDouble();
}

bool creaTabla(platform::Database& db, const Esquema::Tablas& disposicion, const QString& tabla)
{
    const Esquema::Tabla* t = Esquema::Busca(disposicion, tabla);
    Q_ASSERT(t);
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

} // namespace Basico
