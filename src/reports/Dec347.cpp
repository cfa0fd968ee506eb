#include "reports/Dec347.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "platform/database.h"
#include "platform/column_collation.h"
#include "platform/query.h"
#include "platform/sql_functions.h"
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
    const QString facturas = f.Compras ? QStringLiteral("GralCompras") : QStringLiteral("GralFact");
    // The year's sums by name (names compared as the file compares them), each with the first
    // party row of that name, found through the names' index: only the parties with invoices
    // in the range are read. Where the year file compares names as the party file does, each
    // sum is one party's and the limits, widened by a unit for the rounding checked below, leave
    // out the sums that cannot be listed before their party is looked for.
    const auto consulta = [&](bool conLimites) {
        return QStringLiteral("SELECT p.rowid, p.%2, p.Codigo, s.suma FROM "
                              "(SELECT Cliente, SUM(TotalMon%3) AS suma FROM ano.%4 "
                              "WHERE Fecha >= ? AND Fecha < ? AND Cliente <> '' GROUP BY Cliente%5) s "
                              "JOIN %1 p ON p.rowid = (SELECT MIN(q.rowid) FROM %1 q WHERE q.%2 = s.Cliente)")
            .arg(tabla, nombre, moneda, facturas,
                 conLimites ? QStringLiteral(" HAVING suma >= ? AND suma <= ?") : QString());
    };
    const QString sinLimites = consulta(false);
    const QString conLimites = consulta(true);
    const bool limitada = f.Minimo > 0 || f.Maximo > 0;
    const QString ordenPartes = limitada ? platform::columnCollation(db, QStringLiteral("main"), tabla, nombre) : QString();
    struct Parte {
        qint64 fila = 0;
        QString nombre, codigo;
        QByteArray clave;   // the name as the engine compares it
        std::vector<std::pair<int, double>> sumas;   // by year, in year order
    };
    std::vector<Parte> partes;
    QHash<qint64, std::size_t> donde;
    const QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
    Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int ano) {
        const bool porParte = !ordenPartes.isEmpty()
            && platform::columnCollation(db, QStringLiteral("ano"), facturas, QStringLiteral("Cliente"))
                       .compare(ordenPartes, Qt::CaseInsensitive)
                == 0;
        QVariantList v = valores;
        if (porParte)
            v << (f.Minimo > 0 ? f.Minimo - 1 : -std::numeric_limits<double>::infinity())
              << (f.Maximo > 0 ? f.Maximo + 1 : std::numeric_limits<double>::infinity());
        return Informes::Lee_Filas(db, porParte ? conLimites : sinLimites, v, [&](const platform::Query& q) {
            if (q.isNull(3))
                return;
            const qint64 fila = q.integer(0);
            auto it = donde.constFind(fila);
            if (it == donde.cend()) {
                it = donde.insert(fila, partes.size());
                Parte& p = partes.emplace_back();
                p.fila = fila;
                p.nombre = q.text(1);
                p.codigo = q.text(2);
                p.clave = p.nombre.toUtf8();
            }
            auto& sumas = partes[*it].sumas;
            if (sumas.empty() || sumas.back().first != ano)
                sumas.emplace_back(ano, 0.0);
            sumas.back().second += q.number(3);
        });
    }, r.No_Leidos);
    // The engine gives each year's groups in name order as a rule: sorted only when they are not
    // (parties first met in a later year, names the year file compares otherwise).
    const auto antes = [](const Parte& a, const Parte& b) {
        const int c = platform::sqlfunctions::compareTexts(a.clave, b.clave);
        return c != 0 ? c < 0 : a.fila < b.fila;
    };
    if (!std::is_sorted(partes.begin(), partes.end(), antes))
        std::sort(partes.begin(), partes.end(), antes);

    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    // Whole cents compared as doubles: a damaged file's sum beyond what an integer holds never wraps.
    const auto centimos = [](double v) { return std::round(v * 100); };
    for (const Parte& p : partes)
        for (const auto& [ano, suma] : p.sumas) {
            const double total = formato.Redondea(suma);
            if (total == 0 || (f.Minimo > 0 && centimos(total) < centimos(f.Minimo))
                || (f.Maximo > 0 && centimos(total) > centimos(f.Maximo)))
                continue;
            r.filas.push_back({p.codigo, p.nombre, formato(total), ano});
        }
    return r;
}

} // namespace Dec347
