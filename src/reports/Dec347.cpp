#include "reports/Dec347.h"

#include <QHash>
#include <map>

#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "masters/Clientes_datos.h"
#include "masters/Provs.h"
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
    // The first row of each name (names compared as the file compares them).
    const QString partes = QStringLiteral("SELECT MIN(rowid) AS fila, %1 AS nombre FROM %2 "
                                          "WHERE %1 IS NOT NULL AND %1 <> '' GROUP BY %1")
                               .arg(nombre, tabla);
    struct Parte {
        qint64 fila;
        QString nombre;
    };
    std::vector<Parte> lista;
    Informes::Lee_Filas(db, partes + QStringLiteral(" ORDER BY 2"), {},
                        [&lista](const platform::Query& q) { lista.push_back({q.integer(0), q.text(1)}); });
    if (!f.Inicio.isValid() || !f.Fin.isValid())
        return r;

    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    const QString consulta =
        QStringLiteral("SELECT p.fila, SUM(g.TotalMon%1) FROM (%2) p JOIN ano.%3 g ON g.Cliente = p.nombre "
                       "WHERE g.Fecha >= ? AND g.Fecha < ? GROUP BY p.fila")
            .arg(moneda, partes, f.Compras ? QStringLiteral("GralCompras") : QStringLiteral("GralFact"));
    const QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
    QHash<qint64, std::map<int, double>> sumas;
    Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int ano) {
        return Informes::Lee_Filas(db, consulta, valores, [&](const platform::Query& q) {
            if (!q.isNull(1))
                sumas[q.integer(0)][ano] = q.number(1);
        });
    }, r.No_Leidos);

    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    for (const Parte& p : lista) {
        const auto it = sumas.constFind(p.fila);
        if (it == sumas.cend())
            continue;
        QString codigo;
        bool buscado = false;
        for (const auto& [ano, suma] : *it) {
            const double total = formato.Redondea(suma);
            if (total == 0 || (f.Minimo > 0 && total < f.Minimo) || (f.Maximo > 0 && total > f.Maximo))
                continue;
            if (!buscado) {
                codigo = f.Compras ? Provs::Devuelve_Codigo(db, p.nombre) : Clientes::Devuelve_Codigo_Cliente(db, p.nombre);
                buscado = true;
            }
            r.filas.push_back({codigo, p.nombre, formato(total), ano});
        }
    }
    return r;
}

} // namespace Dec347
