/*
 * Works out the sale discount of an article from its sale price and its ticket price in the active
 * currency, both read in one query.
 */
#include <cmath>

#include "foundation/base_ventas.h"
#include "masters/Arts_Unidad.h"
#include "masters/Rebajas.h"

namespace Rebajas {

double Devuelve_Descuento_Rebaja(platform::Database& db, const QString& cbarras, qint32 ID_Art)
{
    // The currency is part of the column name, so the price compared is the one printed on tickets
    // in that currency.
    const QString ticket = QStringLiteral("PVPTickets") + Arts::Moneda();
    auto rs = cbarras.isEmpty()
        ? db.openRecordset(QStringLiteral("SELECT PRebaja, %1 FROM Arts WHERE cint = ? ORDER BY rowid LIMIT 1").arg(ticket),
                           {ID_Art})
        : db.openRecordset(QStringLiteral("SELECT PRebaja, %1 FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1").arg(ticket),
                           {cbarras});
    if (!rs || rs->eof())
        return 0;
    return Descuento_Rebaja(Basico::real(*rs, QStringLiteral("PRebaja")), Basico::real(*rs, ticket));
}

double Descuento_Rebaja(double rebaja, double precio)
{
    if (rebaja == 0 || precio == 0)
        return 0;
    // A sale price of 15 on 20 gives (1 - 0.75) x 100 = 25. A sale price above the ticket price
    // gives a negative discount.
    return std::nearbyint((1 - rebaja / precio) * 100);
}

double Devuelve_Descuento_Rebaja(const QString& cbarras, qint32 ID_Art)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Descuento_Rebaja(*db, cbarras, ID_Art) : 0;
}

} // namespace Rebajas
