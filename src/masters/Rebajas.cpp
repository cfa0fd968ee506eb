/*
 * Has the start-up schema upgrade add the sale-price column to the articles table.
 */
#include "masters/Rebajas.h"

#include "foundation/actualizacion.h"

namespace Rebajas {

void Actualiza_Rebajas()
{
    Basico::Actualizacion ventas(QStringLiteral("Ventas.mdb"));
    ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Arts"), QStringLiteral("PRebaja"));
}

} // namespace Rebajas
