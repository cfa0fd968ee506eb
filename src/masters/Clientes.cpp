#include "masters/Clientes.h"

#include <algorithm>

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "platform/clock.h"

namespace Clientes {

void Actualiza_Otros()
{
    using Basico::Actualizacion;
    {
        Actualizacion ventas(QStringLiteral("Ventas.mdb"));
        for (const char* columna : {"FNac", "FAlta", "FacturarA"})
            ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Clientes"), QString::fromLatin1(columna));
    }
    static const char* const cabeceras[] = {"GralCompras", "GralFact", "GralPres", "GralReps",
                                            "GralAlb", "GralTicket", "GralACompra", "GralPed"};
    const int ano = platform::Clock::today().year();
    QList<int> anos = Basico::Anos_Con_Base(ano - 1000, ano + 10);
    std::reverse(anos.begin(), anos.end());
    for (int a : anos) {
        Actualizacion base(Basico::Nombre_Base_Ano(a));
        for (const char* tabla : cabeceras)
            base.anade(Esquema::Ano_Actual(), QString::fromLatin1(tabla), QStringLiteral("FacturarA"));
        Basico::Cede();
    }
}

} // namespace Clientes
