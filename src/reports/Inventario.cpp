/*
 * Lists the articles with their stock and values it at purchase and sale price, before and after
 * tax. Calcula_Inventario turns the filters into one query, then computes each row's cells and the
 * running totals in the same pass. Moneda picks the price columns for both the query and the sort
 * orders, so the two agree on the active currency. The last three functions fill the filter lists.
 */
#include "reports/Inventario.h"

#include <QHash>

#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "masters/Arts_Impuestos.h"
#include "masters/LocArts.h"

namespace Inventario {

namespace {

QString Moneda()
{
    // The result becomes part of column names, so whatever is not "2" falls back to "1".
    return Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
}

} // namespace

QStringList Ordenes()
{
    const QString c = Moneda();
    return {QStringLiteral("CBarras"), QStringLiteral("Concepto"), QStringLiteral("Existencias Desc"),
            QStringLiteral("PVPMon%1 Desc").arg(c), QStringLiteral("PVPMon%1*Existencias Desc").arg(c)};
}

QString Orden(int indice)
{
    // An index outside the list, negative ones included, sorts by code.
    return Ordenes().value(indice, QStringLiteral("CBarras"));
}

Resultado Calcula_Inventario(platform::Database& db, const Filtros& f)
{
    Resultado r;
    const QString c = Moneda();
    QStringList condiciones;
    QVariantList valores;
    // Condition and value are appended together, which keeps the placeholders and the bound values
    // in the same order. The ESCAPE clause belongs with the pattern Patron_Contiene builds.
    const auto contiene = [&](const char* columna, const QString& texto) {
        if (texto.isEmpty())
            return;
        condiciones << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(QString::fromLatin1(columna));
        valores << LocArts::Patron_Contiene(texto);
    };
    contiene("Concepto", f.Concepto);
    if (!f.Codigo.isEmpty()) {
        condiciones << QStringLiteral("CBarras = ?");
        valores << f.Codigo;
    }
    contiene("Marca", f.Marca);
    contiene("Familia", f.Familia);
    contiene("Proveedor", f.Proveedor);
    // A sort order cannot be bound as a value and goes into the SQL text, so it must equal one of
    // the known orders. An order made for the other currency's price column also falls back to the
    // code.
    const QString orden = Ordenes().contains(f.Orden) ? f.Orden : QStringLiteral("CBarras");
    // The callback reads these columns by position, 0 to 7, so a change to the list must be
    // carried into its indexes. The three texts go in with a single arg call, so a percent sign
    // inside one is not expanded again.
    const QString sql =
        QStringLiteral("SELECT CBarras, Concepto, PUCMon%1, PUCMon%1Iva, PVPMon%1, PVPTickets%1, Existencias, ImpVenta FROM Arts%2 "
                       "ORDER BY %3")
            .arg(c, condiciones.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND ")),
                 orden);

    // Cells and row values are rounded with the article format, the totals are written with the
    // final one.
    const Informes::Formato_Importes articulo(Basico::Moneda_Activa, false);
    const Informes::Formato_Importes final_(Basico::Moneda_Activa);
    // Each article's rate from its own row, the default one read once.
    const double defecto = Arts::Tasa_Venta_Defecto(db);
    QHash<QString, double> tasas;   // by ImpVenta entry: a shop has few
    QHash<double, QString> numeros;
    // Fifteen digits hide binary noise: 0.1 + 0.2 is written 0.3. The reference points into the
    // hash, so copy the text before the next call.
    const auto numero = [&numeros](double v) -> const QString& {
        auto it = numeros.constFind(v);
        if (it == numeros.cend())
            it = numeros.insert(v, QString::number(v, 'g', 15));
        return *it;
    };
    double unidades = 0, total = 0, totalIva = 0, totalPVP = 0, totalPVPIva = 0;
    r.Leido = Informes::Lee_Filas(db, sql, valores, [&](const platform::Query& q) {
        const double stock = q.number(6);
        // Articles without stock are skipped here and not in the query, before they touch a total.
        if (!(stock > 0) && !f.Todos)
            return;
        const bool positivo = stock > 0;
        QStringList fila(12);
        const QString codigo = q.text(0);
        fila[0] = codigo;
        fila[1] = q.text(1);
        if (!q.isNull(6))
            fila[2] = numero(stock);
        unidades += stock;
        // The default rate stands for an article with a blank code and for an entry that yields no
        // rate.
        double tasa = defecto;
        if (!codigo.trimmed().isEmpty()) {
            const QString entrada = q.text(7);
            auto it = tasas.constFind(entrada);
            if (it == tasas.cend())
                it = tasas.insert(entrada, Arts::Tasa_Venta_Entrada(entrada).value_or(defecto));
            tasa = *it;
        }
        fila[3] = numero(tasa);
        const double coste = q.number(2);
        const double p = articulo.Redondea(coste);
        if (!q.isNull(2))
            fila[4] = articulo(p);
        if (positivo) {
            // Uses the cost before rounding. At two decimals, 100 units at 1.004 are worth 100.40
            // although the unit cell shows 1.00.
            const double v = articulo.Redondea(stock * coste);
            fila[5] = articulo(v);
            total += v;
        }
        // Worked out from the rounded price and the rate; the stored column 3 just decides whether
        // there is a value to show. At 1.00 and 21 % this is 1.21, so 100 units give 121.00, not
        // tax on the 100.40 above.
        const double pIva = articulo.Redondea(p + p * tasa / 100);
        if (!q.isNull(3))
            fila[6] = articulo(pIva);
        if (positivo) {
            const double v = articulo.Redondea(stock * (q.isNull(3) ? 0 : pIva));
            fila[7] = articulo(v);
            totalIva += v;
        }
        const double s = articulo.Redondea(q.number(4));
        if (!q.isNull(4))
            fila[8] = articulo(s);
        if (positivo) {
            const double v = articulo.Redondea(stock * s);
            fila[9] = articulo(v);
            totalPVP += v;
        }
        // Built the same way from the rounded sale price, with column 5 tested for null alone.
        const double k = articulo.Redondea(s + s * tasa / 100);
        // The value at sale price with tax is shown and summed whatever the stock: zero and
        // negative stock give zero and negative values.
        if (!q.isNull(5)) {
            fila[10] = articulo(k);
            const double v = articulo.Redondea(stock * k);
            fila[11] = articulo(v);
            totalPVPIva += v;
        }
        r.filas.push_back(std::move(fila));
    });
    // Lee_Filas may have delivered rows before failing, so rows and sums are cleared together and
    // no partial total is shown.
    if (!r.Leido) {
        r.filas.clear();
        unidades = total = totalIva = totalPVP = totalPVPIva = 0;
    }
    r.Unidades = QString::number(unidades, 'g', 15);
    r.Total = final_(total);
    r.Total_Iva = final_(totalIva);
    r.Total_PVP = final_(totalPVP);
    r.Total_PVP_Iva = final_(totalPVPIva);
    return r;
}

QStringList Marcas(platform::Database& db)
{
    return Informes::Lee_Lista(db, QStringLiteral("SELECT nombre FROM marca ORDER BY nombre"), false);
}

QStringList Familias(platform::Database& db)
{
    return Informes::Lee_Lista(db, QStringLiteral("SELECT nombre FROM familia ORDER BY nombre"), false);
}

QStringList Proveedores(platform::Database& db)
{
    return Informes::Lee_Lista(db, QStringLiteral("SELECT proveedor FROM proveedores ORDER BY proveedor"), true);
}

} // namespace Inventario
