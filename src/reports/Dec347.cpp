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
    const QString tabla = f.Compras ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
    const QString nombre = f.Compras ? QStringLiteral("Proveedor") : QStringLiteral("Nombre");
    // The first row of each name with that row's code (names compared as the file compares
    // them; beside MIN the engine reads the other columns from the row that gave it).
    struct Parte {
        qint64 fila;
        QString nombre, codigo;
    };
    std::vector<Parte> lista;
    Informes::Lee_Filas(db,
                        QStringLiteral("SELECT MIN(rowid), %1, Codigo FROM %2 WHERE %1 IS NOT NULL AND %1 <> '' "
                                       "GROUP BY %1 ORDER BY 2")
                            .arg(nombre, tabla),
                        {}, [&lista](const platform::Query& q) { lista.push_back({q.integer(0), q.text(1), q.text(2)}); });
    if (!f.Inicio.isValid() || !f.Fin.isValid())
        return r;

    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // The year's sums by name, each put under the first party row of that name.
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

    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    for (const Parte& p : lista) {
        const auto it = sumas.constFind(p.fila);
        if (it == sumas.cend())
            continue;
        for (const auto& [ano, suma] : *it) {
            const double total = formato.Redondea(suma);
            if (total == 0 || (f.Minimo > 0 && total < f.Minimo) || (f.Maximo > 0 && total > f.Maximo))
                continue;
            r.filas.push_back({p.codigo, p.nombre, formato(total), ano});
        }
    }
    return r;
}

} // namespace Dec347
