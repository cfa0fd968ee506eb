#include "masters/Clientes.h"

#include <algorithm>

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"

namespace Clientes {

namespace {

// The bill-to code of the rows of `tabla` whose FacturarA exactly one customer of `clientes`
// bears; a name two customers share, or none, keeps its code empty.
void rellenaCodFacturarA(Basico::Actualizacion& b, const QString& tabla, const QString& clientes)
{
    const QString cuenta = QStringLiteral("(SELECT COUNT(*) FROM %1 p WHERE p.Nombre = %2.FacturarA)").arg(clientes, tabla);
    b.ejecuta(QStringLiteral("UPDATE %1 SET CodFacturarA = (SELECT p.Codigo FROM %2 p WHERE p.Nombre = %1.FacturarA) "
                             "WHERE COALESCE(FacturarA, '') <> '' AND %3 = 1")
                  .arg(tabla, clientes, cuenta));
}

// The column added to a table, filled in the same unit of work; a till that added it first
// filled it already.
void anadeCodFacturarA(Basico::Actualizacion& b, const Esquema::Tablas& disposicion, const QString& tabla,
                       const QString& clientes, bool inmediata)
{
    b.escritura(
        [&] {
            b.R();
            if (b.anade(disposicion, tabla, QStringLiteral("CodFacturarA")) && b.limpio() && !clientes.isEmpty())
                rellenaCodFacturarA(b, tabla, clientes);
        },
        inmediata);
}

} // namespace

void Actualiza_Otros()
{
    using Basico::Actualizacion;
    {
        Actualizacion ventas(QStringLiteral("Ventas.mdb"));
        for (const char* columna : {"FNac", "FAlta", "FacturarA"})
            ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Clientes"), QString::fromLatin1(columna));
        anadeCodFacturarA(ventas, Esquema::Ventas_Actual(), QStringLiteral("Clientes"), QStringLiteral("Clientes"), true);
        // (the codes customers leave; a deletion or new code creates it too)
        ventas.crea(Esquema::Ventas_Actual(), QStringLiteral("Clientes_Bajas"));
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
        // "Ventas.mdb" is only read: each table takes the write lock with its addition.
        const bool clientes =
            base.abierta() && base.db()->attach(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")), QStringLiteral("clifact"));
        for (const QString& tipo : Esquema::Tipos_Facturables())
            anadeCodFacturarA(base, Esquema::Ano_Actual(), QStringLiteral("Gral") + tipo,
                              clientes ? QStringLiteral("clifact.Clientes") : QString(), false);
        if (clientes)
            base.db()->detach(QStringLiteral("clifact"));
        Basico::Cede();
    }
}

} // namespace Clientes
