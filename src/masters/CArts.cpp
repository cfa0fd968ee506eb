/*
 * Prepares "Ventas.mdb" for composite articles, creating the table CArts before its column
 * Ponderacion is added, so that the column step finds the table there.
 */
#include "masters/CArts.h"

#include "foundation/actualizacion.h"

namespace CArts {

void Actualiza_Articulos_Compuestos()
{
    Basico::Actualizacion ventas(QStringLiteral("Ventas.mdb"));
    const Esquema::Tablas& v = Esquema::Ventas_Actual();
    for (const char* columna : {"EsCompuesto", "TipoPreciosC", "TipoConceptosC", "UdsOrigen"})
        ventas.anade(v, QStringLiteral("Arts"), QString::fromLatin1(columna));
    ventas.crea(v, QStringLiteral("CArts"));
    ventas.anade(v, QStringLiteral("CArts"), QStringLiteral("Ponderacion"));
}

} // namespace CArts
