/*
 * Reads article stock from Tiendas_Stock, either as one figure or as a grid of articles by shops.
 * The overloads without a database open one for the call and pass it to those that take one. Both
 * readings settle duplicate rows by the lowest rowid, so a figure and its grid cell follow the
 * same rule.
 */
#include "shops/Existencias.h"

#include "foundation/base_ventas.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/query.h"

namespace Existencias {

double Devuelve_Existencias(platform::Database& db, const QString& cbarras, qint32 codTienda)
{
    const QVariant v = db.scalar(
        QStringLiteral("SELECT Existencias FROM Tiendas_Stock WHERE CBarras = ? AND codTienda = ? ORDER BY rowid LIMIT 1"),
        {cbarras, codTienda});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

double Devuelve_Existencias(const QString& cbarras, qint32 codTienda)
{
    auto db = Basico::abreVentas();
    // A database that cannot be opened also gives 0, so callers cannot tell it from no stock.
    return db ? Devuelve_Existencias(*db, cbarras, codTienda) : 0;
}

Tabla Existencias_En_Tiendas(platform::Database& db, const QStringList& codigos)
{
    Tabla t;
    if (auto q = db.prepare(QStringLiteral("SELECT Nombre, Codigo FROM Tiendas WHERE Codigo IS NOT NULL ORDER BY rowid")))
        while (q->next())
            t.Tiendas.push_back({q->value(0).toString(), qint32(q->value(1).toLongLong())});
    auto q = db.prepare(QStringLiteral("SELECT codTienda, Existencias FROM Tiendas_Stock WHERE CBarras = ? ORDER BY rowid"));
    for (const QString& codigo : codigos) {
        // Filled with zeros and pushed even when the bind fails, so Filas[i] stays the row of
        // codigos[i].
        std::vector<double> fila(t.Tiendas.size(), 0.0);
        std::vector<bool> leida(t.Tiendas.size(), false);
        if (q && q->bind({codigo})) {
            while (q->next()) {
                const QVariant tienda = q->value(0);
                if (tienda.isNull())
                    continue;
                const qint32 cod = qint32(tienda.toLongLong());
                // Every column of that code takes the shop's first row.
                for (int j = 0; j < int(t.Tiendas.size()); ++j)
                    if (t.Tiendas[j].Codigo == cod && !leida[j]) {
                        // A null stock reads as 0 and still marks the column: rows of null then 7
                        // for one shop leave 0.
                        fila[j] = q->value(1).toDouble();
                        leida[j] = true;
                    }
            }
        }
        t.Filas.push_back(std::move(fila));
    }
    return t;
}

Tabla Existencias_En_Tiendas(const QStringList& codigos)
{
    auto db = Basico::abreVentas();
    // No shops, but still one empty row per code.
    if (!db)
        return {{}, std::vector<std::vector<double>>(codigos.size())};
    return Existencias_En_Tiendas(*db, codigos);
}

QString Texto_Existencia(double valor)
{
    return Basico::Numero_SQL(valor).replace(u'.', u',');
}

} // namespace Existencias
