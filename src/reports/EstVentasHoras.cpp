/*
 * Spreads the tickets of a date range over 24 one-hour bands and gives each band's average count
 * and amount per day with tickets. Calcula_Estadistica takes the tickets from the day reader,
 * filters them by seller, adds counts and cents per band, and only then divides by the number of
 * distinct dates and formats. The band labels from Franjas also supply the limits each ticket's
 * hour is compared with, so changing their layout changes the classification.
 */
#include "reports/EstVentasHoras.h"

#include <cmath>

#include <QHash>
#include <QSet>
#include <vector>

#include "platform/database.h"
#include "platform/query.h"
#include "platform/sql_functions.h"
#include "reports/Informes.h"
#include "sales/Ventas_Dia.h"

namespace EstVentasHoras {

const std::array<QString, 24>& Franjas()
{
    static const std::array<QString, 24> franjas = [] {
        // Built once, on the first call. Both %1 markers take the padded hour, so 7 gives
        // "07:00-07:59".
        std::array<QString, 24> f;
        for (int h = 0; h < 24; ++h)
            f[std::size_t(h)] = QStringLiteral("%1:00-%1:59").arg(h, 2, 10, QLatin1Char('0'));
        return f;
    }();
    return franjas;
}

QStringList Carga_Vendedores(platform::Database& db)
{
    QStringList nombres;
    Informes::Lee_Filas(db, QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"), {},
                        [&nombres](const platform::Query& q) {
                            if (!q.isNull(0))
                                nombres << q.text(0);
                        });
    return nombres;
}

Resultado Calcula_Estadistica(platform::Database& db, const QString& Vendedor, const QDate& Inicio, const QDate& Fin)
{
    Resultado r;
    std::array<qint64, 24> cuentas {};
    std::array<qint64, 24> sumas {};   // cents
    if (Inicio.isValid() && Fin.isValid()) {
        // Every ticket, also one passed on into an invoice: the hour is the ticket's.
        Ventas_Dia::Opciones o;
        o.Totales = false;
        o.Albaranes = o.Facturas = false;
        o.Llevados = true;
        o.Pagos = o.Cliente = false;
        // The day after `Fin` is passed as the end so that the tickets of `Fin` itself come in.
        const Ventas_Dia::Resultado leidos = Ventas_Dia::Lee(db, Inicio, Fin.addDays(1), std::nullopt, o);
        r.No_Leidos = leidos.No_Leidos;
        std::array<std::pair<QByteArray, QByteArray>, 24> limites;
        // Cuts the limits out of the label: "07:00-07:59" gives "07:00" and "07:59". Character
        // positions 0 and 6 depend on the label's fixed width.
        for (std::size_t n = 0; n < 24; ++n)
            limites[n] = {Franjas()[n].left(5).toUtf8(), Franjas()[n].mid(6, 5).toUtf8()};
        const QByteArray vendedor = Vendedor.toUtf8();
        // Each seller's name and each hour compared once (a year repeats a few of them).
        QHash<QString, bool> vendedores;
        QHash<QString, std::vector<std::size_t>> franjas;
        QString ultimoVendedor;
        bool ultimoEs = false;
        QSet<QDate> dias;
        for (const Ventas_Dia::Documento& d : leidos.Documentos) {
            // Texts compared as the file compares them.
            if (!Vendedor.isEmpty()) {
                // A run of tickets by one seller skips even the hash lookup. An empty seller name
                // at the start equals the initial value and so counts as no match.
                if (d.Vendedor != ultimoVendedor) {
                    auto es = vendedores.constFind(d.Vendedor);
                    if (es == vendedores.cend())
                        es = vendedores.insert(d.Vendedor, platform::sqlfunctions::compareTexts(d.Vendedor.toUtf8(), vendedor) == 0);
                    ultimoVendedor = d.Vendedor;
                    ultimoEs = *es;
                }
                if (!ultimoEs)
                    continue;
            }
            // A later payment, edit or deletion sells no ticket.
            if (!Ventas_Dia::Vendido_Ese_Dia(d))
                continue;
            // The date counts before the hour is looked at: a ticket without an hour enters no
            // band but still adds its day to the divisor.
            dias.insert(d.Fecha);
            if (d.Hora.isEmpty())
                continue;
            auto en = franjas.constFind(d.Hora);
            if (en == franjas.cend()) {
                const QByteArray hora = d.Hora.toUtf8();
                std::vector<std::size_t> cuales;
                for (std::size_t n = 0; n < 24; ++n)
                    if (platform::sqlfunctions::compareTexts(hora, limites[n].first) >= 0
                        && platform::sqlfunctions::compareTexts(hora, limites[n].second) <= 0)
                        cuales.push_back(n);
                // An hour that fits no band is remembered with an empty list and adds nothing.
                en = franjas.insert(d.Hora, std::move(cuales));
            }
            for (const std::size_t n : *en) {
                ++cuentas[n];
                sumas[n] += d.Base;
            }
        }
        r.Dias = int(dias.size());
    }
    // The first currency's article decimals.
    const Informes::Formato_Importes estHorasFormato(QStringLiteral("1"), false);
    double totalVentas = 0, totalImportes = 0;
    // Without days the loop does not run, which avoids dividing by 0, and both totals show a
    // formatted 0.
    for (std::size_t n = 0; n < 24 && r.Dias > 0; ++n) {
        // 5 tickets over 2 days give 2.5 and so 2; 7 give 3.5 and so 4. One ticket over 2 days
        // gives 0, and its band is left out together with its amount.
        const double ventas = std::nearbyint(double(cuentas[n]) / r.Dias);   // halves to even
        if (ventas == 0)
            continue;
        const double importe = double(sumas[n]) / 100 / r.Dias;
        Fila f {Franjas()[n], estHorasFormato(ventas), estHorasFormato(importe)};
        // The totals add the rounded figures of the listed bands, so they agree with the column
        // above them.
        totalVentas += estHorasFormato.Redondea(ventas);
        totalImportes += estHorasFormato.Redondea(importe);
        r.filas.push_back(std::move(f));
    }
    r.Total_Ventas = estHorasFormato(totalVentas);
    r.Total_Importes = estHorasFormato(totalImportes);
    return r;
}

} // namespace EstVentasHoras
