#include "shops/Tiendas.h"

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "platform/clock.h"
#include "platform/database.h"

namespace Tiendas {

void Actualiza_MultiTienda()
{
    using Basico::Actualizacion;
    {
        Actualizacion ventas(QStringLiteral("Ventas.mdb"));
        const Esquema::Tablas& v = Esquema::Ventas_Actual();
        ventas.crea(v, QStringLiteral("Tiendas"));
        ventas.crea(v, QStringLiteral("Tiendas_Stock"));
        ventas.R();
        ventas.escritura([&] {
            if (ventas.anade(v, QStringLiteral("Tiendas"), QStringLiteral("TiendaAct")))
                ventas.ejecuta(QStringLiteral("UPDATE Tiendas SET TiendaAct=0"));
        });
    }
    static const char* const tablas[] = {"GralTraspasoSal", "GralTraspasoEnt", "DetTraspasoSal",
                                         "DetTraspasoEnt", "ObraTraspasoSal", "ObraTraspasoEnt"};
    const int ano = platform::Clock::today().year();
    for (int a : Basico::Anos_Con_Base(ano - 20, ano + 20)) {
        Actualizacion base(Basico::Nombre_Base_Ano(a));
        for (const char* tabla : tablas)
            base.crea(Esquema::Ano_Actual(), QString::fromLatin1(tabla));
        Basico::Cede();
    }
}

} // namespace Tiendas
