/*
 * Computes the totals of a sales document and the text lines of its breakdown by rate.
 * Calcula_Totales gathers lines and labour by rate, splits each group into base, VAT and
 * surcharge, spreads the absolute discount over the groups and then sums them. It works on its own
 * copy of the lines and returns that copy with the results, so nothing is kept between calls.
 * Amounts are rounded at nearly every step, so changing the order of the steps can move cents.
 */
#include "sales/Totales.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"

namespace Universal {

namespace {

// A rate of the document while the lines are summed.
struct GrupoTotales {
    double tasa = 0;
    double importe = 0; // lines' amounts as shown (tax-included on VAT-included documents)
    double obra = 0;    // labour totals, net
};

double totalesRecargoSegunIva(double iva)
{
    return Impuestos::Devuelve_Recargo_Segun_Iva(iva);
}

QString totalesDerecha(const QString& texto, int ancho)
{
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), u' ') + texto;
}

QString totalesIzquierda(const QString& texto, int ancho)
{
    return texto.size() >= ancho ? texto : texto + QString(ancho - texto.size(), u' ');
}

// A tax-included amount split into base, surcharge and VAT: the amount, rounded first to the
// total decimals, stays whole.
Tasa_Totales totalesParte(const Tasa_Totales& tasa, double importe, double decimales)
{
    const auto r = [decimales](double x) { return Monedas::Redondea_Decimales(x, decimales); };
    const double divisor = 1 + (tasa.Tasa + tasa.Tasa_Recargo) / 100;
    Tasa_Totales t = tasa;
    t.Importe = r(importe);
    t.Base = r(divisor != 0 ? t.Importe / divisor : t.Importe);
    t.Recargo = r(t.Base * t.Tasa_Recargo / 100);
    // VAT is what remains, not a product, so that the three parts add up to the amount. With two
    // decimals, 10.00 at 21% gives base 8.26 and VAT 1.74, where 21% of 8.26 would give 1.73 and
    // lose a cent.
    t.Iva = r(t.Importe - t.Base - t.Recargo);
    return t;
}

} // namespace

// The widths line the columns up from one rate to the next. The padding never cuts, so a longer
// amount widens its line instead of losing digits.
QString Linea_Desglose(const Tasa_Totales& tasa, double Decimales_Totales, bool Base, bool Iva,
                       bool Recargo)
{
    const auto importe = [Decimales_Totales](double x) {
        return Monedas::Formato_Decimales(x, Decimales_Totales);
    };
    QString linea;
    if (Base)
        linea += totalesDerecha(Basico::Numero_SQL(tasa.Tasa), 2) + u'|' + totalesDerecha(importe(tasa.Base), 8)
            + u' ';
    if (Iva) {
        // A line begins with a rate: the first segment has no separator before it.
        if (!linea.isEmpty())
            linea += u'|';
        linea += totalesIzquierda(totalesDerecha(Basico::Numero_SQL(tasa.Tasa), 4) + u'|', 7)
            + totalesDerecha(importe(tasa.Iva), 7);
    }
    if (Recargo) {
        QString porcentaje = Basico::Numero_SQL(tasa.Tasa_Recargo);
        // A text such as "0.5" becomes ".5" to fit three columns, and a plain "0" leaves blanks
        // before the bar.
        if (porcentaje.startsWith(u'0'))
            porcentaje.remove(0, 1);
        if (!linea.isEmpty())
            linea += QStringLiteral("  |");
        linea += totalesIzquierda(totalesDerecha(porcentaje, 3) + u'|', 5) + totalesDerecha(importe(tasa.Recargo), 7)
            + QStringLiteral("  ");
    }
    return linea;
}

Totales Calcula_Totales(const Datos_Totales& d)
{
    const auto r = [&d](double x) { return Monedas::Redondea_Decimales(x, d.Decimales_Totales); };
    Totales t;
    t.Lineas = d.Lineas;

    // The total discount touches the lines with units only.
    if (d.Descuento_Total) {
        for (auto& linea : t.Lineas) {
            if (!linea.Con_Unidades)
                continue;
            // Replaces the line's own discount instead of adding to it: 3 units at 10 with a total
            // discount of 10 give 27, whatever discount the line had.
            linea.Descuento = *d.Descuento_Total;
            linea.Importe = Monedas::Redondea_Decimales((1 - linea.Descuento / 100) * linea.Precio * linea.Unidades,
                                                        d.Decimales_Articulo);
        }
    }

    // Lines by rate, in the order a rate first carries an amount.
    std::vector<GrupoTotales> grupos;
    // Rates are compared exactly. The pointer points into grupos, so it must not be kept past a
    // push_back.
    const auto busca = [&grupos](double tasa) -> GrupoTotales* {
        for (auto& g : grupos)
            if (g.tasa == tasa)
                return &g;
        return nullptr;
    };
    for (const auto& linea : t.Lineas) {
        t.Unidades += linea.Unidades;
        // A line of zero amount opens no group, so it cannot turn a single-rate document into one
        // of several rates. A group whose amounts cancel out stays.
        if (auto* g = busca(linea.Tasa))
            g->importe += linea.Importe;
        else if (linea.Importe != 0)
            grupos.push_back({linea.Tasa, linea.Importe, 0});
    }

    // Labour joins the document's rate, or the default rate when the lines carry several.
    double obra = 0;
    for (double total : d.Obra)
        obra += total;
    if (obra != 0) {
        // With no group yet, labour takes the document's rate. The default rate may open a group
        // of its own, with no line amount.
        const double tasa = grupos.empty() ? d.Tasa_Documento
            : grupos.size() == 1           ? grupos.front().tasa
                                           : d.Tasa_Defecto;
        if (auto* g = busca(tasa))
            g->obra += obra;
        else
            grupos.push_back({tasa, 0, obra});
    }

    // Counted after labour, which may have added a group. The fixed rates, where -1 means none,
    // replace the group's only when there is a single one.
    const bool una = grupos.size() == 1;
    const bool incluido = d.Ticket || d.Iva_Incluido;
    for (const auto& g : grupos) {
        Tasa_Totales tasa;
        tasa.Tasa = una && d.Iva_Fijado != -1 ? d.Iva_Fijado : g.tasa;
        if (una && d.REq_Fijado != -1)
            tasa.Tasa_Recargo = d.REq_Fijado;
        else if (d.Recargo_Cliente)
            tasa.Tasa_Recargo = totalesRecargoSegunIva(tasa.Tasa);
        // Labour of 100 at 21% goes in as 121 and comes out as base 100 and VAT 21.
        if (incluido) {
            // Labour is net: it enters with its taxes, so that it brings its own amount as base.
            tasa = totalesParte(tasa, g.importe + g.obra * (1 + (tasa.Tasa + tasa.Tasa_Recargo) / 100),
                                d.Decimales_Totales);
        } else {
            // Here the taxes come from the rounded base and the amount is their sum: 8.26 at 21%
            // gives VAT 1.73 and amount 9.99.
            tasa.Base = r(g.importe + g.obra);
            tasa.Iva = r(tasa.Base * tasa.Tasa / 100);
            tasa.Recargo = r(tasa.Base * tasa.Tasa_Recargo / 100);
            tasa.Importe = r(tasa.Base + tasa.Iva + tasa.Recargo);
        }
        t.Tasas.push_back(tasa);
    }

    const auto suma = [&t, &r](double Tasa_Totales::*campo) {
        double s = 0;
        for (const auto& tasa : t.Tasas)
            s += tasa.*campo;
        return r(s);
    };
    // Set before the absolute discount is taken off: Total keeps the amount without it, while
    // Base, Iva and Recargo below are already reduced.
    t.Total = r(suma(&Tasa_Totales::Importe) - r(suma(&Tasa_Totales::Base) * d.Retencion / 100));

    // The absolute discount comes off the tax-included amounts, in proportion, the rounding
    // cents on the largest (the first of equals); each rate's share is split into base and
    // taxes, which come off the rate's own.
    const double descuento = r(d.Descuento_Abs);
    const double importes = suma(&Tasa_Totales::Importe);
    // Amounts summing to zero give no proportion to divide by, and with no group there is no share
    // to correct. The discount then comes whole off Total.
    const bool repartido = descuento != 0 && importes != 0;
    if (repartido) {
        std::vector<double> partes;
        double repartidas = 0;
        std::size_t mayor = 0;
        for (std::size_t i = 0; i < t.Tasas.size(); ++i) {
            partes.push_back(r(descuento * t.Tasas[i].Importe / importes));
            repartidas += partes.back();
            if (std::fabs(t.Tasas[i].Importe) > std::fabs(t.Tasas[mayor].Importe))
                mayor = i;
        }
        // A discount of 10 over three equal amounts gives 3.33 each, 9.99 in all; the first takes
        // the missing cent and becomes 3.34.
        partes[mayor] = r(partes[mayor] + descuento - repartidas);
        for (std::size_t i = 0; i < t.Tasas.size(); ++i) {
            Tasa_Totales& tasa = t.Tasas[i];
            const Tasa_Totales parte = totalesParte(tasa, partes[i], d.Decimales_Totales);
            tasa.Base = r(tasa.Base - parte.Base);
            tasa.Iva = r(tasa.Iva - parte.Iva);
            tasa.Recargo = r(tasa.Recargo - parte.Recargo);
            tasa.Importe = r(tasa.Importe - parte.Importe);
        }
    }

    t.Base = suma(&Tasa_Totales::Base);
    t.Iva = suma(&Tasa_Totales::Iva);
    t.Recargo = suma(&Tasa_Totales::Recargo);
    t.Retencion = r(t.Base * d.Retencion / 100);
    // Once spread, the discount has also lowered the withholding, so it cannot just be taken off
    // Total. Base 100, VAT 21, withholding 15% and discount 12.10 leave 108.90 less 13.50, that is
    // 95.40, not 106 less 12.10.
    t.A_Pagar = repartido ? r(suma(&Tasa_Totales::Importe) - t.Retencion) : r(t.Total - descuento);

    // The rate boxes.
    if (t.Tasas.size() <= 1) {
        // Without groups, Porc_Iva stays unset unless a rate is fixed, and the surcharge is looked
        // up from the document's rate.
        const Tasa_Totales* tasa = una ? &t.Tasas.front() : nullptr;
        if (tasa)
            t.Porc_Iva = tasa->Tasa;
        else if (d.Iva_Fijado != -1)
            t.Porc_Iva = d.Iva_Fijado;
        const double iva = t.Porc_Iva.value_or(d.Tasa_Documento);
        if (d.REq_Fijado != -1)
            t.Porc_Rec = d.REq_Fijado;
        else if (tasa ? tasa->Tasa_Recargo != 0 : d.Recargo_Cliente && totalesRecargoSegunIva(iva) != 0)
            t.Porc_Rec = tasa ? tasa->Tasa_Recargo : totalesRecargoSegunIva(iva);
    } else {
        bool conRecargo = false;
        for (const auto& tasa : t.Tasas)
            conRecargo = conRecargo || tasa.Tasa_Recargo != 0;
        // With several rates the boxes show the effective one: 100 at 21% and 100 at 10% give
        // 15.5. A zero base leaves them unset, as it cannot divide.
        if (t.Base != 0) {
            t.Porc_Iva = t.Iva * 100 / t.Base;
            if (conRecargo)
                t.Porc_Rec = t.Recargo * 100 / t.Base;
        }
        for (const auto& tasa : t.Tasas)
            t.Desglose << Linea_Desglose(tasa, d.Decimales_Totales, d.Muestra_Base, d.Muestra_Iva,
                                         d.Muestra_Recargo && d.Recargo_Cliente);
        t.Muestra_Desglose = d.Muestra_Base || d.Muestra_Iva || d.Muestra_Recargo;
    }
    return t;
}

} // namespace Universal
