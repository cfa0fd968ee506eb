#pragma once
// What every reader of a day's money says of a day, as lines of text ("reader: figures"), in the
// readers' own texts and whole cents: the closing with its articles and per series, the simple
// closing, the closing per method with its rates, the cash count, Informes > Ventas, sales by
// hour and by customer (totals and bases), both profits (the one by purchases with its documents,
// with tickets and without), the VAT report (its totals and rows, with tickets and without) and
// the banks' balances. The program that made a kept shop wrote these lines for each of its days
// with its own readers; a test reads them again. Only calls every version of the readers has.
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "cash/CierreCont.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "platform/database.h"
#include "reports/BenCoste.h"
#include "reports/Beneficios.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfImp.h"
#include "reports/InfVentas.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"

namespace tienda_anterior {

inline QString lecturasImporte(qint64 centimos)
{
    return QString::number(centimos);
}

// The lines of `dia`: `formas` are the payment window's method names, `series` the series the
// shop sells in ("" the unnamed one).
inline QStringList Lecturas(const QDate& dia, const std::vector<QString>& formas, const QStringList& series)
{
    QStringList l;
    const auto cierre = [&l](const QDate& d, const std::optional<QString>& serie) {
        const QString nombre = serie ? QStringLiteral("cierre serie '%1'").arg(*serie) : QStringLiteral("cierre");
        const Cierre2::Resultado r = Cierre2::Cierre(d, serie);
        if (!r.ok) {
            l << nombre + QStringLiteral(": ") + r.mensaje;
            return;
        }
        l << nombre + QStringLiteral(": ventas ") + lecturasImporte(r.Total_Ventas) + QStringLiteral(" movimientos ")
                 + lecturasImporte(r.Total_Movimientos) + QStringLiteral(" saldos ") + lecturasImporte(r.Total_Saldos);
        for (const Cierre2::Articulo& a : r.Articulos)
            l << nombre + QStringLiteral(" artículo ") + a.Codigo + u' ' + QString::number(a.Cantidad) + u' '
                     + lecturasImporte(a.Centimos);
        if (serie)
            return;
        // The banks' balances and the cash count.
        for (const Cierre2::Saldo_Banco& b : r.Bancos)
            l << nombre + QStringLiteral(" banco ") + b.Banco + QStringLiteral(": inicio ") + lecturasImporte(b.Inicio)
                     + QStringLiteral(" día ") + lecturasImporte(b.Dia) + QStringLiteral(" comisión ") + lecturasImporte(b.Comision)
                     + QStringLiteral(" cierre ") + lecturasImporte(b.Cierre);
        l << QStringLiteral("arqueo: ") + lecturasImporte(r.Total_Caja);
    };
    cierre(dia, std::nullopt);
    for (const QString& s : series)
        cierre(dia, s);
    {
        const Cierre::Calculo c = Cierre::Calcula_Cierre(dia);
        if (!c.ok)
            l << QStringLiteral("cierre simple: ") + c.mensaje;
        else
            l << QStringLiteral("cierre simple: inicio ") + lecturasImporte(c.Inicio) + QStringLiteral(" facturas ")
                     + lecturasImporte(c.Total_Facturas) + QStringLiteral(" movimientos ") + lecturasImporte(c.Total_Movimientos)
                     + QStringLiteral(" cierre ") + lecturasImporte(c.Total_Cierre) + QStringLiteral(" guardado ")
                     + (c.Fin ? lecturasImporte(*c.Fin) : QStringLiteral("-"));
    }
    for (const QString& forma : formas) {
        const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(dia, forma, std::nullopt);
        if (!f.ok) {
            l << QStringLiteral("cierre por forma %1: ").arg(forma) + f.mensaje;
            continue;
        }
        QStringList docs;
        for (const CierreCont::Documento& d : f.Documentos)
            docs << d.Concepto + u'=' + lecturasImporte(d.Importe);
        l << QStringLiteral("cierre por forma %1: total ").arg(forma) + lecturasImporte(f.Total) + QStringLiteral(" lista ")
                 + lecturasImporte(f.Total_Lista) + QStringLiteral(" [") + docs.join(u' ') + u']';
        // Its rates (those with an amount).
        for (const CierreCont::Tasa& t : f.Tasas)
            if (t.Base != 0 || t.Impuestos != 0 || t.Total != 0)
                l << QStringLiteral("cierre por forma %1 tasa %2: base ").arg(forma, QString::number(t.Tasa)) + lecturasImporte(t.Base)
                         + QStringLiteral(" impuestos ") + lecturasImporte(t.Impuestos) + QStringLiteral(" total ")
                         + lecturasImporte(t.Total);
    }
    auto db = Basico::abreVentas();
    if (!db) {
        l << QStringLiteral("Ventas.mdb no se abre");
        return l;
    }
    {
        const QStringList nombres = InfVentas::Carga_Formas_Pago(*db);
        const InfVentas::Resultado v = InfVentas::Calcula_Informe(*db, dia, dia, false, nombres);
        for (const auto& fila : v.filas) {
            QStringList importes;
            for (int i = 0; i < nombres.size(); ++i)
                importes << nombres[i] + u'=' + fila.Importes.value(i);
            l << QStringLiteral("informe de ventas: total ") + fila.Total + QStringLiteral(" [") + importes.join(u' ') + u']';
        }
    }
    {
        const EstVentasHoras::Resultado h = EstVentasHoras::Calcula_Estadistica(*db, QString(), dia, dia);
        for (const EstVentasHoras::Fila& f : h.filas)
            l << QStringLiteral("ventas por horas %1: %2 %3").arg(f.Franja, f.Ventas, f.Importe);
        l << QStringLiteral("ventas por horas: %1 %2").arg(h.Total_Ventas, h.Total_Importes);
    }
    {
        VolVentasClis::Filtros f;
        f.Inicio = f.Fin = dia;
        const VolVentasClis::Resultado v = VolVentasClis::Calcula_Volumen(*db, f);
        for (const VolVentasClis::Fila& x : v.filas)
            l << QStringLiteral("ventas por cliente %1 %2: %3").arg(x.Codigo, x.Nombre, x.Importe);
        l << QStringLiteral("ventas por cliente: ") + v.Total;
        f.Base = true;
        const VolVentasClis::Resultado b = VolVentasClis::Calcula_Volumen(*db, f);
        for (const VolVentasClis::Fila& x : b.filas)
            l << QStringLiteral("ventas por cliente en base %1 %2: %3").arg(x.Codigo, x.Nombre, x.Importe);
        l << QStringLiteral("ventas por cliente en base: ") + b.Total;
    }
    {
        // The profit by purchases, its documents too, with tickets and without, by totals and by
        // bases.
        for (const bool tickets : {true, false})
            for (const bool bases : {false, true}) {
                Informes::Fija_Ticket(tickets);
                const QString nombre = QStringLiteral("beneficios") + (tickets ? QString() : QStringLiteral(" sin tickets"))
                                       + (bases ? QStringLiteral(" en base") : QString());
                for (const QString& serie : series) {
                    Beneficios::Filtros b;
                    b.Inicio = b.Fin = dia;
                    b.Serie = serie;
                    b.Bases = bases;
                    const Beneficios::Resultado r = Beneficios::Calcula_Beneficios(*db, b);
                    l << QStringLiteral("%1 serie '%2': ventas %3").arg(nombre, serie, r.Total_Ventas);
                    l << QStringLiteral("%1 serie '%2': compras %3 beneficio %4").arg(nombre, serie, r.Total_Compras, r.Beneficio);
                    for (const Beneficios::Fila& x : r.Ventas)
                        l << QStringLiteral("%1 serie '%2' venta %3 %4 %5: %6").arg(nombre, serie, x.Numero, x.Fecha, x.Parte, x.Importe);
                }
            }
        Informes::Fija_Ticket(false);
        const BenCoste::Resultado c = BenCoste::Calcula_Beneficios_Coste(*db, {dia, dia, 0});
        l << QStringLiteral("beneficios por coste: base %1 coste %2 beneficio %3").arg(c.Base, c.Coste, c.Beneficio);
    }
    // The VAT report: its totals (shown with one rate or none) and its rows (each document, by rate
    // with several), invoices alone and with tickets.
    for (const bool tickets : {false, true}) {
        Informes::Fija_Ticket(tickets);
        for (const QString& serie : series) {
            InfImp::Filtros f;
            f.Serie = serie;
            f.Inicio = f.Fin = dia;
            const InfImp::Resultado r = InfImp::Calcula_Informe(*db, f);
            const QString nombre = QStringLiteral("impuestos") + (tickets ? QStringLiteral(" con tickets") : QString());
            l << QStringLiteral("%1 serie '%2': %3 %4 %5").arg(nombre, serie, r.Totales_Ventas[0], r.Totales_Ventas[1], r.Totales_Ventas[2]);
            for (const QStringList& fila : r.Ventas)
                if (!fila.join(QString()).trimmed().isEmpty())
                    l << QStringLiteral("%1 serie '%2' fila: ").arg(nombre, serie) + fila.join(QStringLiteral(" | "));
        }
    }
    Informes::Fija_Ticket(false);
    return l;
}

// The VAT report of `dia` row by row (each document, the year's totals, per rate), without and
// with the tickets, for a shop whose lines carry several rates.
inline QStringList Lecturas_Impuestos(const QDate& dia, const QStringList& series)
{
    QStringList l;
    auto db = Basico::abreVentas();
    if (!db) {
        l << QStringLiteral("Ventas.mdb no se abre");
        return l;
    }
    for (const bool tickets : {false, true}) {
        Informes::Fija_Ticket(tickets);
        for (const QString& serie : series) {
            InfImp::Filtros f;
            f.Serie = serie;
            f.Inicio = f.Fin = dia;
            const InfImp::Resultado r = InfImp::Calcula_Informe(*db, f);
            const QString nombre = QStringLiteral("impuestos%1 serie '%2'").arg(tickets ? QStringLiteral(" con tickets") : QString(), serie);
            l << nombre + QStringLiteral(" columnas: ") + r.columnas.Ventas.join(u'|');
            for (const QStringList& fila : r.Ventas)
                if (!fila.join(QString()).trimmed().isEmpty())
                    l << nombre + QStringLiteral(": ") + fila.join(u'|');
        }
    }
    Informes::Fija_Ticket(false);
    return l;
}

// A kept readings file's lines by day ("== 2025-12-10" opens a day).
inline std::map<QDate, QStringList> Lee_Lecturas(const QString& fichero)
{
    std::map<QDate, QStringList> dias;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return dias;
    QDate dia;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (linea.startsWith(QLatin1String("== ")))
            dias[dia = QDate::fromString(linea.mid(3), Qt::ISODate)];
        else
            dias[dia] << linea;
    }
    return dias;
}

// What differs between two readings of a day, in any order: the lines read now and not before,
// then those read before and not now, each sorted.
inline std::pair<QStringList, QStringList> Difieren(QStringList ahora, QStringList antes)
{
    ahora.sort();
    antes.sort();
    QStringList nuevas, perdidas;
    for (const QString& l : ahora)
        if (!antes.contains(l))
            nuevas << l;
    for (const QString& l : antes)
        if (!ahora.contains(l))
            perdidas << l;
    return {nuevas, perdidas};
}

} // namespace tienda_anterior
