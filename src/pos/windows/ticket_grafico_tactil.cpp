/*
 * Prints the ticket of the touch till, either drawn on a Windows printer or as built text. The
 * drawn one follows the desk ticket's order of blocks and uses the same drawing helpers, but reads
 * numbers and one-based line arrays straight from the till's ticket. Most texts carry the margin
 * as leading blanks and start at x = 0, so the margin's width follows the font in use. Printer,
 * font, scale and position are shared state, and the scale and the printer are put back only after
 * the job has ended.
 */
#include "pos/windows/ticket_grafico_tactil.h"

#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/impresion_texto.h"
#include "masters/Series.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "sales/Nombre_Impreso.h"
#include "pos/Ticket_Cliente.h"
#include "pos/Ticket_Tactil.h"
#include "pos/windows/ticket_escritorio.h"
#include "pos/windows/ticket_grafico_comun.h"

namespace Tactil {

void Imprimir_Ticket_Grafico(Ticket& t, double Entregado, const QString& Impresora, bool Imprime_Totales)
{
    Q_UNUSED(Entregado);
    const QString serie = t.Serie;
    const auto [ampliado, codigo] = ConfTicket::Forma_Concepto_Serie(serie);
    ConfTicket::Lee_Fuentes_Ticket(serie);

    platform::beforePrint();
    // Selected before anything is measured, because text widths depend on the printer.
    const QString anterior = Universal::Elige_Impresora_Ticket(Impresora);
    platform::Printer& p = platform::printer();
    const int caracteres = ConfTicket::Devuelve_Caracteres_Ticket(serie);
    const QString margen(qMax(0, ConfTicket::Devuelve_Margen_Ticket(serie)), u' ');
    const double ancho = Universal::Ancho_Impreso(QStringLiteral("A")) * caracteres;
    const ConfTicket::Conf_Ticket c = Universal::Lee_Conf_Impresion(serie);
    const bool conIva = ConfTicket::Pie_Iva_Incluido(c);
    // Measures the margin at each call, since its blanks change width with the font, while ancho
    // keeps the value measured above. Amounts are padded from x = 0 to the sum of both.
    const auto derechaMargen = [&](const QString& importe) { return Universal::Derecha_Ancho(importe, Universal::Ancho_Impreso(margen) + ancho); };

    // Logo.
    Universal::Imprime_Logo_Ticket(serie);

    // Header.
    Universal::Fuente_Elemento_Ticket(1);
    Universal::Imprime_Desde(0, margen + Universal::Corta_Ancho(c.Nombre_Empresa, ancho));
    Universal::Fuente_Elemento_Ticket(2);
    for (const QString& dato : c.Datos_Empresa)
        Universal::Imprime_Desde(0, margen + Universal::Corta_Ancho(dato, ancho));
    p.print(QStringLiteral(" "));

    // A caption in bold, cut to the width, and its value after it on the same line.
    const auto resenaYDato = [&](int elemento, const QString& resena, const QString& dato) {
        Universal::Fuente_Elemento_Ticket(elemento);
        const QString corta = Universal::Corta_Ancho(resena, ancho);
        p.setFontBold(true);
        Universal::Imprime_Desde(0, margen + corta, true);
        // Measured while bold is still on and with the margin included, so the value starts one
        // blank after the caption; the element is then set again to drop the bold.
        const double x = Universal::Ancho_Impreso(margen + corta + u' ');
        Universal::Fuente_Elemento_Ticket(elemento);
        Universal::Imprime_Desde(x, dato);
    };
    resenaYDato(3, c.Resenas.value(0),
                QString::number(t.Numero_Ticket) + (Series::Imprime_Serie(serie) ? u' ' + serie : QString()));
    // Must come before Hora_Ticket is read, so that the line shows the hour this call leaves in
    // the ticket.
    Fija_Hora_Impresion(t);
    resenaYDato(4, c.Resenas.value(1),
                t.Fecha_Ticket + (ConfTicket::Imprime_Hora(serie) ? QStringLiteral("; ") + t.Hora_Ticket : QString()));
    p.print(QStringLiteral(" "));

    // Customer.
    Universal::Fuente_Elemento_Ticket(2);
    Universal::Imprime_Datos_Clientes_Grafico(t.Cliente, caracteres, QStringLiteral("Ticket"), Universal::Ancho_Impreso(margen));
    p.print(QStringLiteral(" "));

    // Column captions.
    Universal::Fuente_Elemento_Ticket(5);
    p.setFontBold(true);
    // Without totals the third caption is empty and its width zero, which gives its room to the
    // concept column. With ancho 7, c2 1, c3 1.5 and 0.2 for the two bars, A is 4.3 with totals
    // and 5.8 without.
    const QString C1 = c.Resenas.value(2), C2 = c.Resenas.value(3), C3 = Imprime_Totales ? c.Resenas.value(4) : QString();
    const double c2 = Universal::Ancho_Impreso(C2), c3 = Universal::Ancho_Impreso(C3);
    const double A = qMax(0.0, ancho - c2 - c3 - Universal::Ancho_Impreso(QStringLiteral("||")));
    {
        const double M = Universal::Ancho_Impreso(margen), b = Universal::Ancho_Impreso(QStringLiteral("|"));
        Universal::Imprime_Desde(0, margen + C1, true);
        Universal::Imprime_Desde(M + A, QStringLiteral("|") + C2, true);
        Universal::Imprime_Desde(M + A + c2 + b, QStringLiteral("|") + C3);
    }
    // Sets the element again to drop the bold of the captions; the lines print in this same font.
    Universal::Fuente_Elemento_Ticket(5);

    // Lines.
    for (int i = 1; i <= t.Num_Lineas; ++i) {
        const double M = Universal::Ancho_Impreso(margen), b = Universal::Ancho_Impreso(QStringLiteral("|"));
        double y = p.currentY();
        // The name prints whole: broken at blanks over the ticket's width when it is longer.
        const auto entero = [&](const QString& nombre) {
            const double todo = A + c2 + c3 + 2 * b;
            for (const QString& parte : Universal::Parte_Texto(nombre, [&](const QString& s) { return Universal::Ancho_Impreso(margen + s) <= todo; }))
                Universal::Imprime_Desde(0, margen + parte);
            y = p.currentY();
        };
        // Three layouts: the enlarged form puts the name above and the price with " x" beneath it;
        // a name that fits column A shares its line with the units; a longer one is wrapped over
        // the full width.
        if (ampliado) {
            entero((codigo ? t.Codigos_Lineas[i] + u' ' : QString()) + t.Conceptos_Lineas[i]);
            Universal::Imprime_Desde(0, Universal::Derecha_Ancho((Imprime_Totales ? Universal::Importe_Articulo(t.Precios_Lineas[i]) : QString())
                                               + QStringLiteral(" x"), A), true);
        } else if (Universal::Ancho_Impreso(margen + t.Conceptos_Lineas[i]) <= A) {
            Universal::Imprime_Desde(0, margen + t.Conceptos_Lineas[i], true);
        } else {
            // Too long for its column: on lines of its own, the units and the amount beneath.
            entero(t.Conceptos_Lineas[i]);
        }
        // Back to the height chosen above, so units and amount share one line whichever layout was
        // used.
        p.setCurrentY(y);
        const QString unidades = Universal::Derecha_Ancho(Basico::Numero_SQL(t.Unidades_Lineas[i]), c2);
        if (!Imprime_Totales) {
            Universal::Imprime_Desde(M + b + A, unidades);
            continue;
        }
        Universal::Imprime_Desde(M + b + A, unidades, true);
        // Under a footer saying the tax is included, the lines show what the customer was charged.
        const double importe = t.Desglose != 0 && !conIva ? t.Totales_Lineas[i] / (t.Tasas_Lineas[i] * 0.01 + 1)
                                                          : t.Totales_Lineas[i];
        Universal::Imprime_Desde(M + A + c2 + b, Universal::Derecha_Ancho(Universal::Importe_Articulo(importe), b + c3));
        // Spells out the discount from the stored values: 2 units at 10 with 10 % and a total of
        // 18 read as 20 - 10 % = 18. The total here is the stored one, even where the column above
        // shows it without tax.
        if (t.Descuentos_Lineas[i] > 0)
            Universal::Imprime_Desde(0, QStringLiteral("   (Dto.: ") + Universal::Importe_Articulo(t.Unidades_Lineas[i] * t.Precios_Lineas[i])
                                 + QStringLiteral(" - ") + Basico::Numero_SQL(t.Descuentos_Lineas[i])
                                 + QStringLiteral(" % = ") + Universal::Importe_Articulo(t.Totales_Lineas[i]) + u')');
    }
    p.print(QStringLiteral(" "));

    // Totals, payments and change.
    if (Imprime_Totales) {
        // The caption prints in bold in the font already current; elemento is set after it, for
        // the amount, and stays current for the next call. A caption that needs a certain font
        // must have it set beforehand.
        const auto lineaNegrita = [&](const QString& resena, int elemento, const QString& importe) {
            p.setFontBold(true);
            Universal::Imprime_Desde(0, margen + resena, true);
            Universal::Fuente_Elemento_Ticket(elemento);
            Universal::Imprime_Desde(0, derechaMargen(importe));
        };
        // A desk's final discount, before the total it leaves.
        if (t.Descuento_Abs != 0)
            lineaNegrita(Texto_Descuento(t), 9, Universal::Importe_Final(t.Descuento_Abs));
        const Universal::Totales totales = Desglose_Tactil(t);
        // Printed in groups over all the rates: first the bases, then the tax amounts, then the
        // surcharges that are not zero. The number of rates goes to the base caption as well.
        if (t.Desglose == 1) {
            const size_t n = totales.Tasas.size();
            for (const Universal::Tasa_Totales& g : totales.Tasas)
                lineaNegrita(Universal::Resena_Base(g, n), 9, Universal::Importe_Final(g.Base));
            for (const Universal::Tasa_Totales& g : totales.Tasas)
                lineaNegrita(Universal::Resena_Cuota(g), 9, Universal::Importe_Final(g.Iva));
            for (const Universal::Tasa_Totales& g : totales.Tasas)
                if (g.Recargo != 0)
                    lineaNegrita(Universal::Resena_Recargo(g), 9, Universal::Importe_Final(g.Recargo));
        }
        // The withholding of the document it was made from, off the total it leaves.
        if (totales.Retencion != 0)
            lineaNegrita(Universal::Resena_Retencion(t.Retencion), 9, Universal::Importe_Final(-totales.Retencion));
        // With a breakdown the total comes from the same calculation as the rows above it; without
        // one the ticket's own total text is printed unchanged.
        if (t.Desglose == 1) {
            lineaNegrita(c.Resenas.value(5), 9, Universal::Importe_Final(totales.A_Pagar));
        } else {
            Universal::Fuente_Elemento_Ticket(9);
            lineaNegrita(c.Resenas.value(5), 9, t.Total_Texto);
        }
        // One heading for all payments, on a line of its own; it prints even when no payment
        // follows.
        p.setFontBold(true);
        Universal::Imprime_Desde(0, margen + c.Resenas.value(6));
        // The payment slots count from 1 to 3, and those of zero or less are left out.
        for (int k = 1; k <= 3; ++k) {
            if (t.Cobro.IPago(k) <= 0)
                continue;
            Universal::Fuente_Elemento_Ticket(10);
            p.setFontBold(false);
            Universal::Imprime_Desde(0, margen + t.Cobro.FPago(k), true);
            Universal::Fuente_Elemento_Ticket(10);
            Universal::Imprime_Desde(0, derechaMargen(Universal::Importe_Final(t.Cobro.IPago(k))));
        }
        // Set before the call because lineaNegrita prints its caption in the current font.
        Universal::Fuente_Elemento_Ticket(11);
        lineaNegrita(c.Resenas.value(7), 11, Universal::Importe_Final(t.Cobro.Cambio));
    }

    // Footer.
    if (!c.Pie.isEmpty()) {
        QString pie;
        for (const QString& linea : c.Pie)
            pie += QStringLiteral("\r\n") + margen + linea;
        // Drops the CR LF and the margin that were put before each footer line: with a margin of 3
        // blanks, the first 5 characters. The margin is added again when printing, and a text
        // shorter than that becomes empty and skips the block.
        const QString resena = ConfTicket::Devuelve_Resena_Dependiente(pie).mid(2 + margen.size());
        if (!resena.trimmed().isEmpty()) {
            Universal::Fuente_Elemento_Ticket(12);
            p.setFontBold(true);
            Universal::Imprime_Desde(0, margen + resena, true);
            const double x = Universal::Ancho_Impreso(margen + resena);
            Universal::Fuente_Elemento_Ticket(12);
            Universal::Imprime_Desde(x, t.Dependiente);
            p.print(QStringLiteral(" "));
            p.print(QStringLiteral(" "));
        }
        Universal::Fuente_Elemento_Ticket(13);
        Universal::Imprime_Desde(0, margen + ConfTicket::Devuelve_Mensaje(pie));
    }

    // Dots on lines of their own feed the paper; zero or less prints none.
    const int finales = Universal::Entero_Conf(c.Lineas_Finales);
    for (int i = 0; i < finales; ++i)
        Universal::Imprime_Desde(0, QStringLiteral("."));
    // The job must end before the scale and the printer change, as both belong to the ticket until
    // then.
    p.endDoc();
    p.setScaleMode(platform::PrintScale::Twips);
    platform::selectPrinter(anterior);
}

bool Imprimir_Ticket_No_Grafico(Ticket& t, double Entregado, bool Imprime_Totales, QString* error)
{
    return Universal::Envia_Texto_Ticket(Texto_Ticket_No_Grafico(t, Entregado, Imprime_Totales), error);
}

// Prints one copy and reports the result; unlike the desk ticket it neither waits nor cuts the
// paper. Entregado is used only by the text route, as the drawn ticket takes payments and change
// from the ticket itself.
bool Imprimir_Ticket(Ticket& t, double Entregado, bool Imprime_Totales, QString* errorDado)
{
    const QString serie = t.Serie;
    const QString impresora = ConfTicket::Devuelve_Impresora(serie);
    const platform::PrintJobName trabajo(Universal::Nombre_Impreso(QStringLiteral("Ticket"), serie, t.Numero_Ticket));
    // Stays set after the call, as with the desk ticket.
    ConfTicket::SerieT = serie;
    // The drawn route gives no result, so it always counts as printed.
    if (ConfTicket::Es_Impresion_Grafica(serie)) {
        Imprimir_Ticket_Grafico(t, Entregado, impresora, Imprime_Totales);
        return true;
    }
    QString error;
    if (Imprimir_Ticket_No_Grafico(t, Entregado, Imprime_Totales, &error))
        return true;
    // A caller who passes a string receives the bare reason and no message appears; otherwise the
    // user is told here.
    if (errorDado) {
        *errorDado = error;
        return false;
    }
    platform::aviso(QStringLiteral("No se ha podido imprimir el ticket: ") + error);
    return false;
}

} // namespace Tactil
