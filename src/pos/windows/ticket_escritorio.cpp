/*
 * Prints a desk document as a ticket, drawn element by element or sent as built text, and then
 * cuts the paper. The series of the document decides the route, the printer, the fonts and the
 * captions. The drawn ticket works on the one current printer, whose font, scale and position are
 * shared state: each step sets the font before it measures or prints, and the end of the job puts
 * back the twips scale and the earlier printer. Text failures stop the work before the wait and
 * the cut.
 */
#include "pos/windows/ticket_escritorio.h"

#include <QEventLoop>
#include <QTimer>

#include "foundation/globales.h"
#include "foundation/windows/impresion_texto.h"
#include "sales/Fidelizacion_Puntos.h"
#include "masters/Series.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "sales/Nombre_Impreso.h"
#include "pos/Ticket_Cliente.h"
#include "pos/windows/impresion_texto.h"
#include "pos/windows/ticket_grafico_comun.h"

namespace Universal {

namespace {

// Milliseconds between printing and cutting; zero or less means no wait at all.
int g_esperaCorteTicket = 3000;

void esperaCorteTicket()
{
    if (g_esperaCorteTicket <= 0)
        return;
    // A nested event loop and not a sleep: painting, timers and user input go on being handled, so
    // other slots can run before the paper is cut.
    QEventLoop bucle;
    QTimer::singleShot(g_esperaCorteTicket, &bucle, &QEventLoop::quit);
    bucle.exec();
}

} // namespace

int Fija_Espera_Corte(int milisegundos)
{
    // The swap leaves the old wait in the parameter, which is then returned: a first call with 0
    // gives back 3000 and turns the wait off.
    std::swap(g_esperaCorteTicket, milisegundos);
    return milisegundos;
}

void Imprime_Datos_Clientes_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub,
                                    double longMargen)
{
    Q_UNUSED(NFormSub);
    // The limit is a width and not a count of characters: as many letters A as the ticket has
    // characters, in the font the caller has set. Narrow letters therefore fit more to a line.
    const double ancho = Ancho_Impreso(QStringLiteral("A")) * Caracteres;
    const auto cabe = [ancho](const QString& s) { return Ancho_Impreso(s) <= ancho; };
    // Blank pieces are skipped, so a blank name or street leaves no empty line on the ticket.
    const auto imprimePiezas = [&](const QString& texto) {
        for (const QString& pieza : Parte_Texto(texto, cabe))
            if (!pieza.trimmed().isEmpty())
                Imprime_Desde(longMargen, pieza);
    };
    // The name prints before the lookup, so a customer who is not on file still gets this one
    // line.
    imprimePiezas(Cliente);
    const Cliente_Ticket c = Lee_Cliente_Ticket(Cliente);
    if (!c.En_Fichero || !Imprime_Datos_Cliente_Defecto())
        return;
    // The tax id and the street print only when they hold a value. Imprime_Provincia must answer
    // false when there is no province, since its yes is what allows the dereference further down.
    if (c.Dni)
        Imprime_Desde(longMargen, *c.Dni);
    if (c.Calle)
        imprimePiezas(*c.Calle);
    Imprime_Desde(longMargen, Linea_CPostal(c, QStringLiteral("-")));
    if (Imprime_Provincia(c))
        Imprime_Desde(longMargen, *c.Provincia);
}

// Draws the ticket from top to bottom, each block starting at the vertical position the one before
// has left. M is the left margin and W the width of the text, both as printed widths, and the
// columns are offsets from them. Numbers arrive as text in the document and are turned into values
// only where they are calculated with.
void Imprimir_Ticket_Grafico(const Documento_Ticket& d, QString& Impresora, bool EsFactura, bool Imprime_Totales)
{
    const QString serie = d.Serie;
    const auto [ampliado, codigo] = ConfTicket::Forma_Concepto_Serie(serie);
    ConfTicket::Lee_Fuentes_Ticket(serie);

    platform::beforePrint();
    Fuente_Elemento_Ticket(6);
    platform::printer().setScaleMode(platform::PrintScale::Centimeters);
    const int caracteres = ConfTicket::Devuelve_Caracteres_Ticket(serie);
    const QString margen(qMax(0, ConfTicket::Devuelve_Margen_Ticket(serie)), u' ');
    const double M = Ancho_Impreso(margen);
    const QString anterior = Elige_Impresora_Ticket(Impresora);
    platform::Printer& p = platform::printer();
    const double W = Ancho_Impreso(QStringLiteral("A")) * caracteres;
    const ConfTicket::Conf_Ticket c = Lee_Conf_Impresion(serie);

    // Logo.
    Imprime_Logo_Ticket(serie);

    // Header.
    Fuente_Elemento_Ticket(1);
    Imprime_Desde(M, Corta_Ancho(c.Nombre_Empresa, W));
    Fuente_Elemento_Ticket(2);
    for (const QString& dato : c.Datos_Empresa)
        Imprime_Desde(M, Corta_Ancho(dato, W));
    p.print(QStringLiteral(" "));

    // A caption in bold, cut to the width, and its value after it on the same line.
    const auto resenaYDato = [&](int elemento, const QString& resena, const QString& dato) {
        // The font is set twice because bold is added for the caption alone. The start of the
        // value is measured while bold is still on, so it falls just after the caption as printed;
        // setting the element again then brings back its own weight.
        Fuente_Elemento_Ticket(elemento);
        const QString corta = Corta_Ancho(resena, W);
        p.setFontBold(true);
        Imprime_Desde(M, corta, true);
        const double x = M + Ancho_Impreso(corta + u' ');
        Fuente_Elemento_Ticket(elemento);
        Imprime_Desde(x, dato);
    };
    // An invoice takes its own title in place of the first caption of the settings.
    resenaYDato(3, EsFactura ? Devuelve_Titulo_Factura() : c.Resenas.value(0),
                d.Numero + (Series::Imprime_Serie(serie) ? u' ' + serie : QString()));
    resenaYDato(4, c.Resenas.value(1), d.Fecha + (ConfTicket::Imprime_Hora(serie) ? QStringLiteral("; ") + d.Hora : QString()));
    p.print(QStringLiteral(" "));

    // Customer.
    Fuente_Elemento_Ticket(2);
    Imprime_Datos_Clientes_Grafico(d.Cliente, caracteres, d.Nombre_Form, M);
    p.print(QStringLiteral(" "));

    // Column captions.
    Fuente_Elemento_Ticket(5);
    p.setFontBold(true);
    const QString C1 = c.Resenas.value(2), C2 = c.Resenas.value(3), C3 = c.Resenas.value(4);
    // Widths are taken in the bold caption font. The concept column A gets what the other two
    // leave, never less than zero: with W 7, c2 1, c3 1.5 and b 0.1, A is 4.4, the second caption
    // starts at M + 4.4 and the third at M + 5.5.
    const double c3 = Ancho_Impreso(C3), c2 = Ancho_Impreso(C2), b = Ancho_Impreso(QStringLiteral("|"));
    const double A = qMax(0.0, W - c2 - c3 - b);
    Imprime_Desde(M, C1, true);
    if (Imprime_Totales) {
        Imprime_Desde(M + A, QStringLiteral("|") + C2, true);
        Imprime_Desde(M + A + c2 + b, QStringLiteral("|") + C3);
    } else {
        Imprime_Desde(M + A, QStringLiteral("|") + C2);
    }

    // Lines.
    Fuente_Elemento_Ticket(6);
    // Measured again because the lines use another font than the captions, and the bar can be
    // wider or narrower in it.
    const double barra = Ancho_Impreso(QStringLiteral("|"));
    for (const Linea_Documento_Ticket& l : d.Lineas) {
        // y is the height at which the units and the amount will print. In the enlarged form the
        // concept takes a line of its own, so y is read again beneath it and the price with its "
        // x" shares the line of the units.
        double y = p.currentY();
        if (ampliado) {
            const QString concepto = (codigo ? l.Codigo + u' ' : QString()) + l.Concepto;
            Imprime_Desde(M, Corta_Ancho(concepto, A + c2 + c3 + 2 * barra));
            y = p.currentY();
            Imprime_Desde(0, Derecha_Ancho((Imprime_Totales ? l.Precio : QString()) + QStringLiteral(" x"), A), true);
        } else {
            Imprime_Desde(M, Corta_Ancho(l.Concepto, A), true);
        }
        p.setCurrentY(y);
        const QString unidades = Derecha_Ancho(l.Cantidad, c2);
        // Without totals the line ends at its units; the discount and NSerie lines below are
        // printed only on tickets with prices.
        if (!Imprime_Totales) {
            Imprime_Desde(M + A + barra, unidades);
            continue;
        }
        Imprime_Desde(M + A + barra, unidades, true);
        // The amount column shows price by quantity before any discount, and the discount line
        // shows the difference to the line's Importe. With price 10, quantity 2, discount 10 and
        // Importe 18, it prints 20 and beneath it "Dto. 10%:" with -2.
        const double bruto = Valor_Texto(l.Precio) * Valor_Texto(l.Cantidad);
        Imprime_Desde(M + A + c2 + 2 * barra, Derecha_Ancho(Importe_Articulo(bruto), barra + c3));
        if (Valor_Texto(l.Descuento) != 0)
            Imprime_Desde(0, Derecha_Ancho(QStringLiteral("Dto. ") + l.Descuento + QStringLiteral("%:"), M + A + c2 + barra)
                             + Derecha_Ancho(Importe_Articulo(Valor_Texto(l.Importe) - double(bruto)), barra + c3));
        if (!l.NSerie.isEmpty())
            Imprime_Desde(0, QStringLiteral("   Nº: ") + l.NSerie);
    }
    p.print(QStringLiteral(" "));

    // Totals, payments and change.
    if (Imprime_Totales) {
        Fuente_Elemento_Ticket(9);
        // Invoices show the tax breakdown whatever the document's own setting says; other
        // documents show it only when Desglose is 1.
        const bool desglose = EsFactura || d.Nombre_Form == QLatin1String("Fact") || d.Desglose == 1;
        for (const auto& [resena, importe] : Totales_Impresos(d, c.Resenas.value(5), desglose)) {
            Imprime_Desde(M, resena, true);
            // Padded from x = 0 to M + W, so amounts of any length end at the same right edge.
            Imprime_Desde(0, Derecha_Ancho(importe, M + W));
        }
        p.print(QStringLiteral(" "));
        const QString entregado = c.Resenas.value(6);
        const Cobro_Documento_Ticket& pago = d.Cobro;
        const std::pair<QString, double> pagos[] = {
            {pago.FPago1, pago.IPago1}, {pago.FPago2, pago.IPago2}, {pago.FPago3, pago.IPago3}};
        // Up to three payments; those of zero or less are left out. The caption prints without
        // bold and the element is set again so that the amount gets its own weight.
        for (const auto& [metodo, cantidad] : pagos) {
            if (cantidad <= 0)
                continue;
            Fuente_Elemento_Ticket(10);
            p.setFontBold(false);
            Imprime_Desde(M, metodo + u' ' + entregado, true);
            Fuente_Elemento_Ticket(10);
            Imprime_Desde(0, Derecha_Ancho(Importe_Final(cantidad), M + W));
        }
        // The change prints even when it is zero.
        Fuente_Elemento_Ticket(11);
        Imprime_Desde(M, c.Resenas.value(7), true);
        Fuente_Elemento_Ticket(11);
        Imprime_Desde(0, Derecha_Ancho(Importe_Final(Valor_Texto(pago.lblCambio)), M + W));
    }

    // Footer.
    if (!c.Pie.isEmpty()) {
        p.print(QStringLiteral(" "));
        QString pie;
        for (const QString& linea : c.Pie)
            pie += QStringLiteral("\r\n") + margen + linea;
        const QString resena = ConfTicket::Devuelve_Resena_Dependiente(pie).remove(QStringLiteral("\r\n"));
        if (!resena.trimmed().isEmpty()) {
            Fuente_Elemento_Ticket(12);
            Imprime_Desde(0, resena, true);
            const double x = Ancho_Impreso(resena);
            Fuente_Elemento_Ticket(12);
            Imprime_Desde(x, d.Dependiente);
            p.print(QStringLiteral(" "));
        }
        Fuente_Elemento_Ticket(13);
        Imprime_Desde(M, ConfTicket::Devuelve_Mensaje(pie));
    }

    // Loyalty lines inside the ticket, then the feed lines.
    for (const QString& linea :
         Fidelizacion::Calculo_Impresion_de_Fidelizacion(d.Nombre_Form, d.Cliente, Valor_Texto(d.Cobro.lblTotal)))
        Imprime_Desde(M, linea);
    // Each feed line holds a single dot; a setting of zero or less prints none.
    const int finales = Entero_Conf(c.Lineas_Finales);
    for (int i = 0; i < finales; ++i)
        Imprime_Desde(0, QStringLiteral("."));

    // The job ends while the ticket printer is still current. The scale goes back to twips next,
    // and the earlier printer is selected last.
    p.endDoc();
    p.setScaleMode(platform::PrintScale::Twips);
    Impresora = ConfTicket::Devuelve_Impresora(serie);
    platform::selectPrinter(anterior);
}

bool Envia_Texto_Ticket(const Salida_Texto_Ticket& s, QString* error)
{
    // A Windows printer always counts as a success here, since its writer returns nothing; only
    // the port can give an error.
    if (s.Impresora_Windows) {
        Imprime_Printer_Windows(s.Texto, s.Destino, s.Serie_Salida);
        return true;
    }
    return Envia_Texto_Puerto(s, error);
}

bool Imprimir_Ticket_No_Grafico(const Documento_Ticket& d, bool EsFactura, bool Imprime_Totales, QString* error)
{
    return Envia_Texto_Ticket(Texto_Ticket_No_Grafico(d, EsFactura, Imprime_Totales), error);
}

bool Imprimir_Ticket_Antiguo(const Documento_Ticket& d, QString* error)
{
    return Envia_Texto_Ticket(Texto_Ticket_Antiguo(d), error);
}

bool Imprimir_Ticket_Escritorio(const Documento_Ticket& d, bool Imprime_Totales, QString* fallo)
{
    const QString serie = d.Serie;
    QString impresora = ConfTicket::Devuelve_Impresora(serie);
    const bool esFactura = d.Nombre_Form == QLatin1String("Fact");
    // A number that is not numeric goes into the job name as 0, which is what toInt gives.
    const platform::PrintJobName trabajo(Nombre_Impreso(d.Nombre_Form, serie, d.Numero.trimmed().toInt()));
    // Shared by the whole program and not put back afterwards: it keeps the series of the last
    // ticket printed.
    ConfTicket::SerieT = serie;
    bool bien = true;
    QString error;
    // The graphic route gives no result, so bien stays true and the ticket goes on to the wait and
    // the cut.
    if (ConfTicket::Es_Impresion_Grafica(serie))
        Imprimir_Ticket_Grafico(d, impresora, esFactura, Imprime_Totales);
    else
        bien = Imprimir_Ticket_No_Grafico(d, esFactura, Imprime_Totales, &error);
    // Returns false in both cases so that callers can return it directly. A caller who passes a
    // string gets the text and no message is shown; without one the user is told.
    const auto falla = [fallo](const QString& texto) {
        if (fallo)
            *fallo = texto;
        else
            platform::aviso(texto);
        return false;
    };
    if (!bien)
        return falla(QStringLiteral("No se ha podido imprimir el ticket: ") + error);
    // Reached by both routes, and only after the ticket has been sent; a cut that fails makes the
    // whole call false although the ticket was printed.
    esperaCorteTicket();
    QString errorCorte;
    if (!ConfTicket::Corta_Papel(serie, &errorCorte))
        return falla(QStringLiteral("No se ha podido cortar el papel: ") + errorCorte);
    return true;
}

void Instala_Imprimir_Ticket()
{
    Fija_Imprimir_Ticket(&Imprimir_Ticket_Escritorio);
}

} // namespace Universal
