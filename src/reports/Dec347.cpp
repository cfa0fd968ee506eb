#include "reports/Dec347.h"

#include <QHash>
#include <map>

#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace Dec347 {

double Lee_Limite(const QString& texto)
{
    return Basico::Numero_Tecleado(texto);
}

Resultado Calcula_Lista(platform::Database& db, const Filtros& f)
{
    Resultado r;
    if (!f.Inicio.isValid() || !f.Fin.isValid())
        return r;
    const QString tabla = f.Compras ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
    const QString nombre = f.Compras ? QStringLiteral("Proveedor") : QStringLiteral("Nombre");
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // The year's sums by name (names compared as the file compares them), each put under the
    // first party row of that name, found through the names' index.
    const QString consulta =
        QStringLiteral("SELECT (SELECT MIN(p.rowid) FROM %1 p WHERE p.%2 = s.Cliente), s.suma FROM "
                       "(SELECT Cliente, SUM(TotalMon%3) AS suma FROM ano.%4 "
                       "WHERE Fecha >= ? AND Fecha < ? AND Cliente <> '' GROUP BY Cliente) s")
            .arg(tabla, nombre, moneda, f.Compras ? QStringLiteral("GralCompras") : QStringLiteral("GralFact"));
    const QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
    QHash<qint64, std::map<int, double>> sumas;
    Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int ano) {
        return Informes::Lee_Filas(db, consulta, valores, [&](const platform::Query& q) {
            if (!q.isNull(0) && !q.isNull(1))
                sumas[q.integer(0)][ano] += q.number(1);
        });
    }, r.No_Leidos);
    if (sumas.isEmpty())
        return r;

    // Only those parties, in name order.
    QStringList filas;
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        filas << QString::number(it.key());
    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    const auto centimos = [](double v) { return qRound64(v * 100); };
    Informes::Lee_Filas(
        db,
        QStringLiteral("SELECT rowid, %1, Codigo FROM %2 WHERE rowid IN (SELECT value FROM json_each(?)) ORDER BY 2, rowid")
            .arg(nombre, tabla),
        {u'[' + filas.join(u',') + u']'}, [&](const platform::Query& q) {
            for (const auto& [ano, suma] : sumas.value(q.integer(0))) {
                const double total = formato.Redondea(suma);
                if (total == 0 || (f.Minimo > 0 && centimos(total) < centimos(f.Minimo))
                    || (f.Maximo > 0 && centimos(total) > centimos(f.Maximo)))
                    continue;
                r.filas.push_back({q.text(2), q.text(1), formato(total), ano});
            }
        });
    return r;
}

} // namespace Dec347
