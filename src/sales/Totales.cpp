#include "sales/Totales.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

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

// The surcharge of a VAT rate as the number of its decimal text: 5.2, not the single 5.2f.
double totalesRecargoSegunIva(double iva)
{
    const float recargo = Impuestos::Devuelve_Recargo_Segun_Iva(float(iva));
    char texto[32];
    const auto fin = std::to_chars(texto, texto + sizeof texto - 1, recargo).ptr;
    *fin = '\0';
    return std::strtod(texto, nullptr);
}

QString totalesDerecha(const QString& texto, int ancho)
{
    return texto.size() >= ancho ? texto : QString(ancho - texto.size(), u' ') + texto;
}

QString totalesIzquierda(const QString& texto, int ancho)
{
    return texto.size() >= ancho ? texto : texto + QString(ancho - texto.size(), u' ');
}

// A tax-included amount split into base, surcharge and VAT: the amount stays whole.
void totalesDesdeImporte(Tasa_Totales& t, double importe, double decimales)
{
    const auto r = [decimales](double x) { return Monedas::Redondea_Decimales(x, decimales); };
    const double divisor = 1 + (t.Tasa + t.Tasa_Recargo) / 100;
    t.Importe = r(importe);
    t.Base = r(divisor != 0 ? importe / divisor : importe);
    t.Recargo = r(t.Base * t.Tasa_Recargo / 100);
    t.Iva = r(t.Importe - t.Base - t.Recargo);
}

} // namespace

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
            linea.Descuento = *d.Descuento_Total;
            linea.Importe = Monedas::Redondea_Decimales((1 - linea.Descuento / 100) * linea.Precio * linea.Unidades,
                                                        d.Decimales_Articulo);
        }
    }

    // Lines by rate, in the order a rate first carries an amount.
    std::vector<GrupoTotales> grupos;
    const auto busca = [&grupos](double tasa) -> GrupoTotales* {
        for (auto& g : grupos)
            if (g.tasa == tasa)
                return &g;
        return nullptr;
    };
    for (const auto& linea : t.Lineas) {
        t.Unidades += linea.Unidades;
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
        const double tasa = grupos.empty() ? d.Tasa_Documento
            : grupos.size() == 1           ? grupos.front().tasa
                                           : d.Tasa_Defecto;
        if (auto* g = busca(tasa))
            g->obra += obra;
        else
            grupos.push_back({tasa, 0, obra});
    }

    const bool una = grupos.size() == 1;
    const bool incluido = d.Ticket || d.Iva_Incluido;
    for (const auto& g : grupos) {
        Tasa_Totales tasa;
        tasa.Tasa = una && d.Iva_Fijado != -1 ? d.Iva_Fijado : g.tasa;
        if (una && d.REq_Fijado != -1)
            tasa.Tasa_Recargo = d.REq_Fijado;
        else if (d.Recargo_Cliente)
            tasa.Tasa_Recargo = totalesRecargoSegunIva(tasa.Tasa);
        if (incluido) {
            // Labour is net: it enters with its taxes, so that it brings its own amount as base.
            totalesDesdeImporte(tasa, g.importe + g.obra * (1 + (tasa.Tasa + tasa.Tasa_Recargo) / 100),
                                d.Decimales_Totales);
        } else {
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
    t.Total = r(suma(&Tasa_Totales::Importe) - r(suma(&Tasa_Totales::Base) * d.Retencion / 100));

    // The absolute discount comes off the tax-included amounts, in proportion, the rounding
    // cents on the largest; each rate's new amount is split again into base and taxes.
    const double descuento = r(d.Descuento_Abs);
    const double importes = suma(&Tasa_Totales::Importe);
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
        partes[mayor] = r(partes[mayor] + descuento - repartidas);
        for (std::size_t i = 0; i < t.Tasas.size(); ++i)
            totalesDesdeImporte(t.Tasas[i], t.Tasas[i].Importe - partes[i], d.Decimales_Totales);
    }

    t.Base = suma(&Tasa_Totales::Base);
    t.Iva = suma(&Tasa_Totales::Iva);
    t.Recargo = suma(&Tasa_Totales::Recargo);
    t.Retencion = r(t.Base * d.Retencion / 100);
    t.A_Pagar = repartido ? r(suma(&Tasa_Totales::Importe) - t.Retencion) : r(t.Total - descuento);

    // The rate boxes.
    if (t.Tasas.size() <= 1) {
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
