#include "pos/Ticket_Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "pos/ConfTicket.h"
#include "pos/Ticket_Cliente.h"

namespace Tactil {

namespace {

const QString kCrLfTactil = QStringLiteral("\r\n");

} // namespace

QString Texto_Descuento(const Ticket& t)
{
    return QStringLiteral("Descuento ") + t.Tipo_Descuento + u':';
}

void Fija_Hora_Impresion(Ticket& t)
{
    if (t.ID == -1)
        t.Hora_Ticket = platform::Clock::now().toString(QStringLiteral("hh:mm"));
}

Universal::Salida_Texto_Ticket Texto_Ticket_No_Grafico(Ticket& t, double Entregado, bool Imprime_Totales)
{
    using namespace Universal;
    const QString serie = t.Serie;
    const auto [ampliado, codigo] = ConfTicket::Forma_Concepto_Serie(serie);
    const int W = ConfTicket::Devuelve_Caracteres_Ticket(serie);
    const ConfTicket::Conf_Ticket c = Lee_Conf_Impresion(serie);
    // Under a footer saying the tax is included, the lines show what the customer was charged.
    const bool conIva = ConfTicket::Pie_Iva_Incluido(c);

    QString T = kCrLfTactil + kCrLfTactil + Empresa_Texto(c, W);
    T += kCrLfTactil + Corta_Texto(c.Resenas.value(0), W) + u' ' + QString::number(t.Numero_Ticket);
    if (Series::Imprime_Serie(serie))
        T += u' ' + serie;
    Fija_Hora_Impresion(t);
    T += kCrLfTactil + Corta_Texto(c.Resenas.value(1), W) + u' ' + t.Fecha_Ticket;
    if (ConfTicket::Imprime_Hora(serie))
        T += QStringLiteral("; ") + t.Hora_Ticket;
    T += kCrLfTactil + kCrLfTactil + Devuelve_Datos_Cliente_Para_Imprimir(t.Cliente, W, QStringLiteral("Ticket"));

    const Cabecera_Texto cab = Cabecera_Columnas(Corta_Texto(c.Resenas.value(2), W), Corta_Texto(c.Resenas.value(3), W),
                                                 Corta_Texto(c.Resenas.value(4), W), W);
    T += kCrLfTactil + kCrLfTactil + cab.A + cab.B + (Imprime_Totales ? cab.C : QString());
    const int wA = int(cab.A.size()), wB = int(cab.B.size()), wC = int(cab.C.size());
    for (int i = 1; i <= t.Num_Lineas; ++i) {
        const QString concepto = t.Conceptos_Lineas[i];
        // The name prints whole: broken at blanks over the ticket's width when it is longer.
        const auto entero = [&](const QString& nombre) {
            return kCrLfTactil + Parte_Texto_Caracteres(nombre, qMax(1, wA + wB + wC)).join(kCrLfTactil);
        };
        if (ampliado) {
            T += entero((codigo ? t.Codigos_Lineas[i] + u' ' : QString()) + concepto);
            T += kCrLfTactil
                + Alinea_Derecha((Imprime_Totales ? Importe_Articulo(t.Precios_Lineas[i]) : QString()) + QStringLiteral(" x"),
                                 wA);
        } else if (concepto.size() < wA) {
            T += kCrLfTactil + Alinea_Izquierda(concepto, wA);
        } else {
            // Too long for its column: on lines of its own, the units and the amount beneath.
            T += entero(concepto) + kCrLfTactil + QString(wA, u' ');
        }
        const QString unidades = Basico::Numero_SQL(t.Unidades_Lineas[i]);
        T += unidades.size() >= wB ? unidades.left(wB) : Alinea_Derecha(unidades, wB - 1);
        if (!Imprime_Totales)
            continue;
        const double importe = t.Desglose != 0 && !conIva ? t.Totales_Lineas[i] / (t.Tasas_Lineas[i] * 0.01 + 1)
                                                          : t.Totales_Lineas[i];
        T += Alinea_Derecha(Importe_Articulo(importe), wC + 1);
        if (t.Descuentos_Lineas[i] > 0)
            T += kCrLfTactil + QStringLiteral("   (Dto.: ") + Importe_Articulo(t.Unidades_Lineas[i] * t.Precios_Lineas[i])
                + QStringLiteral(" - ") + Basico::Numero_SQL(t.Descuentos_Lineas[i]) + QStringLiteral(" % = ")
                + Importe_Articulo(t.Totales_Lineas[i]) + u')';
    }
    T += kCrLfTactil;

    if (Imprime_Totales) {
        // A desk's final discount, before the total it leaves.
        if (t.Descuento_Abs != 0)
            T += kCrLfTactil + Linea_Importe(Texto_Descuento(t), Importe_Final(t.Descuento_Abs), W);
        const Totales totales = Desglose_Tactil(t);
        if (t.Desglose == 1) {
            const size_t n = totales.Tasas.size();
            for (const Tasa_Totales& g : totales.Tasas)
                T += kCrLfTactil + Linea_Importe(Resena_Base(g, n), Importe_Final(g.Base), W);
            for (const Tasa_Totales& g : totales.Tasas)
                T += kCrLfTactil + Linea_Importe(Resena_Cuota(g), Importe_Final(g.Iva), W);
            // The surcharge a desk fixed on the ticket, apart from the VAT.
            for (const Tasa_Totales& g : totales.Tasas)
                if (g.Recargo != 0)
                    T += kCrLfTactil + Linea_Importe(Resena_Recargo(g), Importe_Final(g.Recargo), W);
        }
        // The withholding of the document it was made from, off the total it leaves.
        if (totales.Retencion != 0)
            T += kCrLfTactil + Linea_Importe(Resena_Retencion(t.Retencion), Importe_Final(-totales.Retencion), W);
        T += kCrLfTactil + Linea_Importe(c.Resenas.value(5), t.Desglose == 1 ? Importe_Final(totales.A_Pagar) : t.Total_Texto, W);
        // Cash given back prints even when nothing was handed over: a return, or a stored ticket
        // paid again for less (what changed hands, `Entregado`, below zero).
        if (Entregado > 0 || (t.Cobro.Cambio > 0 && (Total_Mostrado(t) < 0 || Entregado < 0))) {
            T += kCrLfTactil + c.Resenas.value(6);
            for (int k = 1; k <= 3; ++k)
                if (t.Cobro.IPago(k) > 0)
                    T += kCrLfTactil + Linea_Importe(t.Cobro.FPago(k), Importe_Final(t.Cobro.IPago(k)), W);
            T += kCrLfTactil + Linea_Importe(c.Resenas.value(7), Importe_Final(t.Cobro.Cambio), W);
        }
    } else {
        T += kCrLfTactil;
    }

    if (!c.Pie.isEmpty())
        T += Pie_Texto(c, t.Dependiente, W);
    // Loyalty lines, as at the desk.
    T += Puntos_Texto(QStringLiteral("Ticket"), t.Cliente, Total_Mostrado(t));

    Salida_Texto_Ticket s = Salida_Texto(T, c, false, Series::Serie_Defecto());
    s.Texto += kCrLfTactil;
    return s;
}

} // namespace Tactil
