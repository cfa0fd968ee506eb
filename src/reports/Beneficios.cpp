/*
 * Works out the profit of one series over a date range as sales less purchases, in texts ready to
 * show. The sales come from one call to the day reader and are then put in year order, while the
 * purchases come from a query run on the yearly files one after another. Both lists and the unread
 * years gather in one Resultado, and the profit is taken last, from the two totals as they are
 * shown.
 */
#include "reports/Beneficios.h"

#include <algorithm>

#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "sales/Ventas_Dia.h"

namespace Beneficios {

Resultado Calcula_Beneficios(platform::Database& db, const Filtros& f)
{
    Resultado r;
    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    const bool conTicket = Informes::Con_Ticket();
    double ventas = 0, compras = 0;
    // With an invalid date nothing is read, and the totals below still come out as a formatted
    // zero.
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        // The sales of the series, each once (a ticket passed on into an invoice counts through
        // the invoice): each year's invoices, then its tickets.
        Ventas_Dia::Opciones o;
        o.Totales = false;
        o.Tickets = conTicket;
        // Delivery notes too: a sale counts on the day it was made, under the document that holds
        // it now.
        o.Albaranes = true;
        o.Titular = true;
        o.Pagos = o.Hora = o.Vendedor = false;
        Ventas_Dia::Resultado leidos = Ventas_Dia::Lee(db, f.Inicio, f.Fin.addDays(1), f.Serie, o);
        // By year, the tickets after the other documents: each one's key worked out once.
        struct Orden {
            // Twice the year, plus one for a ticket: 2023 gives 4046 for its other documents and
            // 4047 for its tickets, and 2024 starts at 4048, so one integer comparison orders by
            // both.
            qint64 clave;
            bool ticket;
            // Points into leidos.Documentos, which must not grow or be reordered while orden is in
            // use.
            Ventas_Dia::Documento* d;
        };
        std::vector<Orden> orden;
        orden.reserve(leidos.Documentos.size());
        // (a later payment is no sale of its day)
        for (Ventas_Dia::Documento& d : leidos.Documentos)
            if (!d.Solo_Cobro) {
                const bool ticket = d.Tipo == QLatin1String("Ticket");
                orden.push_back({qint64(d.Ano) * 2 + (ticket ? 1 : 0), ticket, &d});
            }
        const auto porAno = [](const Orden& a, const Orden& b) { return a.clave < b.clave; };
        // The sort is stable, so documents of equal year and kind stay in the order the reader
        // gave them.
        if (!std::is_sorted(orden.begin(), orden.end(), porAno))
            std::stable_sort(orden.begin(), orden.end(), porAno);
        r.Ventas.reserve(orden.size());
        // Starts invalid, so a first document with an invalid date would equal it; the null test
        // on textoFecha still gets that text written.
        QDate fecha;
        QString textoFecha;
        for (const Orden& x : orden) {
            Ventas_Dia::Documento& d = *x.d;
            const bool ticket = x.ticket;
            // The reader's amounts are in hundredths: 12345 becomes 123.45.
            const double importe = double(f.Bases ? d.Base : d.A_Pagar) / 100;
            // (documents come by day: each day written once)
            if (d.Fecha != fecha || textoFecha.isNull()) {
                fecha = d.Fecha;
                textoFecha = Informes::Texto_Fecha(fecha);
            }
            // The customer is moved out, so d.Cliente must not be read after this; orden holds a
            // document only once.
            r.Ventas.push_back({Informes::Texto_Numero(d.Numero, conTicket ? (ticket ? "T" : d.Tipo == QLatin1String("Alb") ? "A" : "F") : ""),
                                textoFecha, std::move(d.Cliente), formato(importe)});
            ventas += formato.Redondea(importe);
        }
        // A column name cannot be a bound value, so it is put into the text from fixed names; the
        // series and the dates are bound.
        const QString columna = f.Bases ? QStringLiteral("Importe")
                                        : QStringLiteral("TotalMon") + (Basico::Moneda_Activa == QLatin1String("2")
                                                                            ? QStringLiteral("2")
                                                                            : QStringLiteral("1"));
        const QString sqlCompras = QStringLiteral("SELECT Numero, Fecha, Cliente, %1 FROM ano.GralCompras WHERE Serie = ? AND "
                                               "Fecha >= ? AND Fecha < ? ORDER BY rowid")
                                    .arg(columna);
        const QVariantList valores = QVariantList {f.Serie} + Informes::Rango_Fechas(f.Inicio, f.Fin);
        QList<int> noLeidos;
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            // A year's rows and sum wait here and join the result only after a full read, so a
            // failed year leaves no part of itself in the list or the total.
            std::vector<Fila> c;
            double sc = 0;
            const bool ok = Informes::Lee_Filas(db, sqlCompras, valores, [&](const platform::Query& q) {
                c.push_back({q.isNull(0) ? QString() : QString::number(q.integer(0)),
                             Informes::Texto_Fecha(Informes::Fecha_Guardada(q.value(1))), q.text(2),
                             q.isNull(3) ? QString() : formato(q.number(3))});
                if (!q.isNull(3))
                    sc += q.number(3);
            });
            if (!ok)
                return false;
            r.Compras.insert(r.Compras.end(), c.begin(), c.end());
            compras += sc;
            return true;
        }, noLeidos);
        // The same year can fail for the sales and for the purchases; it is listed once.
        for (int ano : leidos.No_Leidos + noLeidos)
            if (!r.No_Leidos.contains(ano))
                r.No_Leidos << ano;
        std::sort(r.No_Leidos.begin(), r.No_Leidos.end());
    }
    r.Total_Ventas = formato(formato.Redondea(ventas));
    // With two decimals, purchases of 10.004 and 10.004 show 20.01 here, where rounding them one
    // by one would give 20.00.
    r.Total_Compras = formato(compras);
    // Subtracts the totals as read back from their texts, so the profit agrees with the two
    // figures shown beside it.
    r.Beneficio = formato(Informes::Valor_Texto(r.Total_Ventas) - Informes::Valor_Texto(r.Total_Compras));
    r.Etiqueta = QStringLiteral("Beneficio(") + r.Total_Ventas + QStringLiteral(" - ") + r.Total_Compras + QStringLiteral("):");
    return r;
}

} // namespace Beneficios
