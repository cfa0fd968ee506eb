#include "shops/Lotes.h"

#include "foundation/actualizacion.h"

namespace Lotes {

void Actualiza_Avisos_Caducidad()
{
    Basico::Actualizacion ventas(QStringLiteral("Ventas.mdb"));
    ventas.crea(Esquema::Ventas_Actual(), QStringLiteral("Avisa_Caducidades"));
}

} // namespace Lotes
