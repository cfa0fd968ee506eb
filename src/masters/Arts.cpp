/*
 * Adds missing columns to the article table through Basico::Actualizacion, taking their
 * definitions from the current schema.
 */
#include "masters/Arts.h"

#include "foundation/actualizacion.h"

namespace Arts {

void Actualiza_UMedida()
{
    Basico::Actualizacion ventas(QStringLiteral("Ventas.mdb"));
    // Each name must exist in Esquema::Ventas_Actual() under Arts, since no type is given here.
    for (const char* columna : {"UMedida", "Medida"}) {
        ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Arts"), QString::fromLatin1(columna));
        Basico::Cede();
    }
}

void Actualiza_Tienda_OnLine()
{
    Basico::Actualizacion ventas(QStringLiteral("Ventas.mdb"));
    for (const char* columna : {"F_Act", "F_Stock", "Stock_PS"})
        ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Arts"), QString::fromLatin1(columna));
}

} // namespace Arts
