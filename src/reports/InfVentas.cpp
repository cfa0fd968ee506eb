/*
 * Adds up sales by day and payment method, turns the sums into formatted text, and finds which
 * document another was made from. Calcula_Informe takes day sums from Ventas_Dia, passes each
 * through Suma_Documento into that day's Importes and the range's, and formats both once
 * everything is added. The caller's Formas_Pago fixes the index used in Por_Forma, Fila::Importes
 * and Totales_Forma, so the same list must serve the column headings and the results. The
 * tickets-only choice is kept in a small file of its own.
 */
#include "reports/InfVentas.h"

#include <QVariant>
#include <cmath>
#include <map>
#include <optional>

#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "sales/Cobro_Reglas.h"

namespace InfVentas {

namespace {

const QString kInfVentasConf = QStringLiteral("ConfInfVentas.ini");

// A negative k, which indexOf gives for a method outside the list, adds nothing. Por_Forma must
// already have one entry per method, so callers size it first.
void infVentasAnade(Importes& i, int k, double importe)
{
    if (k >= 0)
        i.Por_Forma[std::size_t(k)] += importe;
}

} // namespace

QStringList Carga_Formas_Pago(platform::Database& db)
{
    QStringList formas;
    Informes::Lee_Filas(db, QStringLiteral("SELECT Nombre FROM FPago ORDER BY Nombre"), {},
                        [&formas](const platform::Query& q) {
                            if (!q.isNull(0))
                                formas << q.text(0);
                        });
    // Vouchers have a column of their own, as in the payment windows.
    if (!formas.contains(Cobro::kFormaVale))
        formas << Cobro::kFormaVale;
    return formas;
}

void Suma_Documento(const Ventas_Dia::Documento& doc, const QStringList& Formas_Pago, Importes& Dia, Importes& Rango,
                    const Ventas_Dia::Lugar_Efectivo& Efectivo)
{
    // A_Pagar and Centimos hold cents: 1250 adds 12.5.
    const double total = double(doc.A_Pagar) / 100;
    Dia.Total += total;
    Rango.Total += total;
    for (const Ventas_Dia::Parte& p : doc.Pagos) {
        // As the closing takes it: what was not taken under "Pendiente", a voucher under "Vale",
        // the rest under its method (exact, case-sensitive; a part under no method, a held
        // ticket's, is in the totals only).
        const QString forma = !p.Cobrado ? Ventas_Dia::kCuentaPendiente : p.Vale ? Cobro::kFormaVale : p.Forma;
        // If the fallback name below has no column either, k stays -1 and the part counts in the
        // totals alone, which were added before this loop.
        int k = int(Formas_Pago.indexOf(forma));
        // (money taken under a method the list lacks is the cash's)
        if (k < 0)
            k = int(Formas_Pago.indexOf(Ventas_Dia::Sin_Lugar_En_Efectivo(p, Efectivo).Forma));
        infVentasAnade(Dia, k, double(p.Centimos) / 100);
        infVentasAnade(Rango, k, double(p.Centimos) / 100);
    }
}

bool Origenes::Lee(platform::Database& db, const QString& alias)
{
    return m_enlaces.Lee(db, alias, {QStringLiteral("Pres"), QStringLiteral("Alb"), QStringLiteral("Fact"), QStringLiteral("Ticket"),
                                     QStringLiteral("ACompra"), QStringLiteral("Compras"), QStringLiteral("Ped")});
}

QString Origenes::Busca(const QString& NForm, qint64 Numero, const platform::Query& q, int columnaSerie, int Ano) const
{
    // The series text is fetched from the row after the check for links, so a file without links
    // costs nothing per row.
    return m_enlaces.Vacio() ? QString() : Busca(NForm, Numero, q.text(columnaSerie), Ano);
}

QString Origenes::Busca(const QString& NForm, qint64 Numero, const QString& Serie, int Ano) const
{
    const auto o = m_enlaces.Origen(NForm, Numero, Serie, Ano);
    return o ? o->Tipo + QString::number(o->Numero) : QString();
}

QString Devuelve_Origen(platform::Database& db, const QString& NForm, qint64 Numero, const QString& Serie, int Ano_Actual)
{
    const QString alias = QStringLiteral("origen");
    // The file changes from round to round but the document searched for does not: Busca gets
    // Ano_Actual both times. For 2024 the links of the 2024 file are tried first, then those of
    // 2023.
    for (int ano : {Ano_Actual, Ano_Actual - 1}) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!platform::fileExists(ruta) || !db.attach(ruta, alias))
            continue;
        Origenes o;
        o.Lee(db, alias);
        // The links are held in `o` by now, so the file can go before the search; the next round
        // needs the alias free.
        db.detach(alias);
        const QString origen = o.Busca(NForm, Numero, Serie, Ano_Actual);
        if (!origen.isEmpty())
            return origen;
    }
    return QString();
}

Resultado Calcula_Informe(platform::Database& db, const QDate& Inicio, const QDate& Fin, bool Solo_Tickets,
                          const QStringList& Formas_Pago)
{
    Resultado r;
    const Informes::Formato_Importes infVentasFormato(Basico::Moneda_Activa);
    const std::size_t n = std::size_t(Formas_Pago.size());
    Importes rango;
    // Sized even when no day is read, so Totales_Forma has one entry per method for an empty range
    // too.
    rango.Por_Forma.assign(n, 0);
    // Ordered by date, which gives the rows their order without a sort.
    std::map<QDate, Importes> dias;
    // An invalid or reversed range reads nothing and yields no rows, with totals of zero. Inside,
    // the end is passed as the day after Fin so that Fin itself counts.
    if (Inicio.isValid() && Fin.isValid() && Inicio <= Fin) {
        Ventas_Dia::Opciones o;
        o.Albaranes = o.Facturas = !Solo_Tickets;
        // Every delivery note a sale of its day, also one left owed.
        o.Albaranes_Debidos = true;
        // Payables and payments alone, summed by day.
        const Ventas_Dia::Dias_Sumados leidos = Ventas_Dia::Suma_Dias(db, Inicio, Fin.addDays(1), std::nullopt, o);
        const Ventas_Dia::Lugar_Efectivo efectivo = Ventas_Dia::Efectivo_De(db);
        r.No_Leidos = leidos.No_Leidos;
        for (const Ventas_Dia::Dia_Sumado& d : leidos.Dias) {
            Importes& dia = dias[d.Fecha];
            // The map creates a day empty on first sight. A date met again keeps its sums and has
            // more added.
            if (dia.Por_Forma.empty())
                dia.Por_Forma.assign(n, 0);
            // The day's sum is dressed as a single document so that Suma_Documento applies the
            // same method rules to it.
            Ventas_Dia::Documento suma;
            suma.A_Pagar = d.Venta;
            suma.Pagos = d.Partes;
            Suma_Documento(suma, Formas_Pago, dia, rango, efectivo);
        }
    }
    for (const auto& [fecha, dia] : dias) {
        // A day at or below zero gets no row, yet its amounts are already in `rango`: days of 20
        // and -5 show one row of 20 and a general total of 15.
        if (!(dia.Total > 0))
            continue;
        Fila f;
        f.Fecha = fecha;
        f.Total = infVentasFormato(dia.Total);
        for (double v : dia.Por_Forma)
            f.Importes << infVentasFormato(v);
        r.filas.push_back(std::move(f));
    }
    for (double v : rango.Por_Forma)
        r.Totales_Forma << infVentasFormato(v);
    r.Total_General = infVentasFormato(rango.Total);
    return r;
}

bool Lee_Solo_Tickets()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(kInfVentasConf));
    // A file that gives no first line counts as unticked, as does a number that does not round to
    // 1.
    return linea && std::lround(platform::textValue(linea->trimmed())) == 1;
}

bool Graba_Solo_Tickets(bool Solo_Tickets)
{
    return platform::writeLines(Basico::Ruta_Fichero(kInfVentasConf),
                                {Solo_Tickets ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace InfVentas
