/*
 * Opens the master database and turns stored or computed numbers into narrower types, with a
 * definite answer where the value is Null or does not fit.
 */
#include "masters/base_ventas.h"

#include <cmath>
#include <limits>

#include "foundation/rutas.h"

namespace masters {

std::unique_ptr<platform::Database> abreVentas()
{
    return platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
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
    // With the default rounding mode a tie goes to the even number: 2.5 gives 2.
    const double redondo = std::nearbyint(valor);
    if (redondo < double(std::numeric_limits<qint32>::min())
        || redondo > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(redondo);
}

} // namespace masters
