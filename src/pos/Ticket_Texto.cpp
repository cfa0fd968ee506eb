/*
 * Lays out the desk's tickets as plain text and names the printer or port they go to. Both ticket
 * builders append to one string in printing order, from the company and heading through lines,
 * totals and footer to the feed lines, so the order of the statements is the layout. Column widths
 * are measured on the finished heading and each article line is padded or cut to them. The
 * document's texts become numbers in Datos_Desglose, and the totals rule computes the breakdown
 * from those. Amounts are formatted in the active currency, a global the whole layout shares.
 */
#include "pos/Ticket_Texto.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "sales/Fidelizacion_Puntos.h"
#include "masters/Impuestos.h"
#include "masters/Series.h"
#include "platform/files.h"
#include "pos/Ticket_Cliente.h"
#include "pos/Universal.h"

namespace Universal {

namespace {

const QString kCrLfTexto = QStringLiteral("\r\n");

QString lineaConfTexto(const QStringList& l, int i)
{
    // QStringList::value gives an empty text for an index outside the list, so a missing caption
    // prints as nothing.
    return l.value(i);
}

} // namespace

int Entero_Conf(const std::optional<QString>& Linea)
{
    if (!Linea)
        return 0;
    const double v = std::rint(platform::textValue(Linea->trimmed()));
    // The limits are applied before the cast, because converting a double beyond int's range is
    // undefined: 2500000 gives 1000000.
    return v > 1e6 ? 1000000 : (v < -1e6 ? -1000000 : int(v));
}

ConfTicket::Conf_Ticket Lee_Conf_Impresion(const QString& Serie)
{
    // Must come before the read, so that a series without settings has them by then; if the read
    // still yields nothing, an empty configuration is used.
    ConfTicket::Asegura_Conf(Serie);
    ConfTicket::Conf_Ticket c = ConfTicket::Con_Identidad(ConfTicket::Lee_Conf(Serie).value_or(ConfTicket::Conf_Ticket()));
    // The layouts index captions 0 to 7, so the list leaves here with at least eight entries; a
    // longer one is kept whole.
    while (c.Resenas.size() < 8)
        c.Resenas << QString();
    return c;
}

double Valor_Texto(const QString& Texto)
{
    return platform::textValue(Texto.trimmed());
}

QString Corta_Texto(const QString& Texto, int n)
{
    // QString::left returns the whole text for a negative count, so a negative width is raised to
    // 0 and gives an empty text.
    return Texto.size() > n ? Texto.left(qMax(0, n)) : Texto;
}

QString Alinea_Izquierda(const QString& Texto, int n)
{
    return Texto.size() >= n ? Texto : Texto + QString(n - Texto.size(), u' ');
}

QString Alinea_Derecha(const QString& Texto, int n)
{
    return Texto.size() >= n ? Texto : QString(n - Texto.size(), u' ') + Texto;
}

QString Linea_Importe(const QString& Resena, const QString& Importe, int Ancho)
{
    return Basico::Linea_Importe_Ticket(Resena, Importe, Ancho);
}

QString Importe_Articulo(double v)
{
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, v);
}

QString Importe_Final(double v)
{
    return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, v);
}

QString Empresa_Texto(const ConfTicket::Conf_Ticket& c, int W)
{
    QString T = Corta_Texto(c.Nombre_Empresa, W);
    QStringList datos;
    for (const QString& l : c.Datos_Empresa)
        datos << Corta_Texto(l, W);
    // Each line was cut before joining, so the width applies per line and not to the block. No
    // data, or a single empty line, joins to an empty text and adds no break after the name.
    const QString bloque = datos.join(kCrLfTexto);
    if (!bloque.isEmpty())
        T += kCrLfTexto + bloque;
    return T;
}

QString Pie_Texto(const ConfTicket::Conf_Ticket& c, const QString& Dependiente, int W)
{
    QString T;
    const QString pie = c.Pie.join(kCrLfTexto);
    // The caption and the message are both taken out of the same joined footer. A blank caption
    // drops the clerk's line, name included, while the message still gets its two breaks.
    const QString resena = ConfTicket::Devuelve_Resena_Dependiente(pie);
    if (!resena.trimmed().isEmpty())
        T += kCrLfTexto + kCrLfTexto + Corta_Texto(resena + u' ' + Dependiente, W);
    T += kCrLfTexto + kCrLfTexto + ConfTicket::Devuelve_Mensaje(pie);
    return T;
}

QString Puntos_Texto(const QString& Nombre_Form, const QString& Cliente, double Total)
{
    const QStringList puntos = Fidelizacion::Calculo_Impresion_de_Fidelizacion(Nombre_Form, Cliente, Total);
    return puntos.isEmpty() ? QString() : kCrLfTexto + puntos.join(kCrLfTexto);
}

Cabecera_Texto Cabecera_Columnas(QString A, QString B, QString C, int Ancho)
{
    // The 2 stands for the bars added on return. With width 40 and captions of 8, 3 and 7
    // characters the sum is 20, so A is padded to 28; with the bars the columns measure 29, 4 and
    // 7, which make 40. An exact fit is left alone. A heading too wide loses characters from A
    // until it is one under the width: 12, 5 and 6 at width 20 leave A with 6. A keeps at least
    // one character, so wide B and C can still overrun.
    const auto suma = [&] { return int(A.size() + B.size() + C.size()) + 2; };
    if (suma() < Ancho)
        A = Alinea_Izquierda(A, Ancho - int(B.size() + C.size()) - 2);
    else if (suma() > Ancho)
        while (suma() >= Ancho && A.size() > 1)
            A.chop(1);
    return {A + u'|', B + u'|', C};
}

Datos_Totales Datos_Desglose(const Documento_Ticket& d)
{
    // The line fields are read with a decimal point by Valor_Texto, but the discount box goes
    // through Numero_Tecleado because it holds what was typed. With its panel hidden, the discount
    // keeps its default.
    Datos_Totales datos;
    for (const Linea_Documento_Ticket& l : d.Lineas) {
        Linea_Totales linea;
        linea.Unidades = Valor_Texto(l.Cantidad);
        linea.Precio = Valor_Texto(l.Precio);
        linea.Descuento = Valor_Texto(l.Descuento);
        linea.Importe = Valor_Texto(l.Importe);
        linea.Tasa = Valor_Texto(l.Tasa);
        datos.Lineas.push_back(linea);
    }
    // A ticket's amounts always include the taxes; another document's as it says.
    datos.Ticket = d.Nombre_Form == QLatin1String("Ticket");
    datos.Iva_Incluido = d.Iva_Incluido;
    datos.Recargo_Cliente = d.Recargo_Cliente;
    datos.Retencion = d.Retencion;
    datos.Iva_Fijado = d.Iva_Fijado;
    datos.REq_Fijado = d.REq_Fijado;
    datos.Tasa_Documento = d.Tasa_Documento;
    datos.Tasa_Defecto = d.Tasa_Defecto;
    datos.Obra = d.Obra;
    // The discount box as typed ("2,10"): read as the editor reads it.
    if (d.Descuento_Visible)
        datos.Descuento_Abs = Basico::Numero_Tecleado(d.txtDtoAbs);
    // The rounding follows the active currency, and two decimals serve when it gives none.
    datos.Decimales_Totales = Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2);
    datos.Decimales_Articulo = Monedas::Decimales_Articulo(Basico::Moneda_Activa).value_or(2);
    return datos;
}

Totales Desglose_Documento(const Documento_Ticket& d)
{
    return Calcula_Totales(Datos_Desglose(d));
}

std::vector<std::pair<QString, QString>> Totales_Impresos(const Documento_Ticket& d, const QString& Resena_Total,
                                                          bool Desglose)
{
    const Totales totales = Desglose_Documento(d);
    const double dto = Basico::Numero_Tecleado(d.txtDtoAbs);
    // Datos_Desglose also takes the discount just while its panel shows. Both tests must stay
    // alike, or the discount line would not match the payable computed there.
    const bool descuento = d.Descuento_Visible && dto != 0;
    // With a discount the total before it, the discount and the payable are the computation's.
    const QString importe = descuento ? Importe_Final(totales.Total) : (d.Cobro.Visible ? d.Cobro.lblTotal : d.txtTotal);
    const QString textoDto = Importe_Final(dto);
    std::vector<std::pair<QString, QString>> l;
    if (!Desglose) {
        l.push_back({Resena_Total, importe});
        if (descuento) {
            l.push_back({QStringLiteral("Descuento ") + d.cmbTDescuento + u':', textoDto});
            l.push_back({QStringLiteral("Total a pagar: "), Importe_Final(totales.A_Pagar)});
        }
        return l;
    }
    // The total is read back and formatted as a final amount like the lines below it, whereas
    // without the breakdown it goes out as the text shown.
    l.push_back({Resena_Total, Importe_Final(Valor_Texto(importe))});
    const size_t n = totales.Tasas.size();
    // Separate passes group the lines by kind: with two rates, both bases print first, then both
    // taxes, then the surcharges that are not zero.
    for (const Tasa_Totales& t : totales.Tasas)
        l.push_back({Resena_Base(t, n), Importe_Final(t.Base)});
    for (const Tasa_Totales& t : totales.Tasas)
        l.push_back({Resena_Cuota(t), Importe_Final(t.Iva)});
    for (const Tasa_Totales& t : totales.Tasas)
        if (t.Recargo != 0)
            l.push_back({Resena_Recargo(t), Importe_Final(t.Recargo)});
    // The withholding comes off what the lines above add up to.
    if (totales.Retencion != 0)
        l.push_back({Resena_Retencion(d.Retencion), Importe_Final(-totales.Retencion)});
    if (descuento) {
        l.push_back({QStringLiteral("Descuento ") + d.cmbTDescuento + QStringLiteral(": "), textoDto});
        l.push_back({QStringLiteral("Total a pagar: "), Importe_Final(totales.A_Pagar)});
    }
    return l;
}

QString Resena_Base(const Tasa_Totales& t, size_t Tasas)
{
    // A single base needs no rate, since the tax line that follows names it; with several, each
    // base has to say which it belongs to.
    if (Tasas == 1)
        return QStringLiteral("BASE:");
    return QStringLiteral("BASE (") + Basico::Numero_SQL(t.Tasa) + QStringLiteral("%): ");
}

QString Resena_Cuota(const Tasa_Totales& t)
{
    return Impuestos::Devuelve_Nombre_Impuesto1() + u'(' + Basico::Numero_SQL(t.Tasa) + QStringLiteral(" %):");
}

QString Resena_Recargo(const Tasa_Totales& t)
{
    return QStringLiteral("R.E.(") + Basico::Numero_SQL(t.Tasa_Recargo) + QStringLiteral(" %):");
}

QString Resena_Retencion(double Porcentaje)
{
    return QStringLiteral("Retención(") + Basico::Numero_SQL(Porcentaje) + QStringLiteral(" %):");
}

Salida_Texto_Ticket Salida_Texto(QString T, const ConfTicket::Conf_Ticket& c, bool puntosEnWindows,
                                 const QString& serieSalida)
{
    Salida_Texto_Ticket s;
    // A value that rounds to 1 selects a printer of the system; any other number means a port.
    s.Impresora_Windows = Entero_Conf(c.Opcion) == 1;
    s.Destino = c.Impresora.value_or(QString());
    s.Serie_Salida = serieSalida;
    const int finales = qMax(0, Entero_Conf(c.Lineas_Finales));
    // Dots appear when the two flags agree. With `puntosEnWindows` true, a system printer and 3
    // feed lines add three lines of "." each, and a port gets three empty ones; with false it is
    // the other way round.
    const bool puntos = s.Impresora_Windows == puntosEnWindows;
    for (int i = 0; i < finales; ++i)
        T += (puntos ? QStringLiteral(".") : QString()) + kCrLfTexto;
    s.Texto = T;
    return s;
}

Salida_Texto_Ticket Texto_Ticket_No_Grafico(const Documento_Ticket& d, bool EsFactura, bool Imprime_Totales)
{
    const QString serie = d.Serie;
    const auto [ampliado, codigo] = ConfTicket::Forma_Concepto_Serie(serie);
    const int W = ConfTicket::Devuelve_Caracteres_Ticket(serie);
    const ConfTicket::Conf_Ticket c = Lee_Conf_Impresion(serie);

    // Header.
    QString T = Empresa_Texto(c, W);
    // The invoice title goes in whole, while the series' caption is cut to the width.
    const QString resenaNumero = EsFactura ? Devuelve_Titulo_Factura() : Corta_Texto(lineaConfTexto(c.Resenas, 0), W);
    T += kCrLfTexto + resenaNumero + u' ' + d.Numero;
    if (Series::Imprime_Serie(serie))
        T += u' ' + serie;
    T += kCrLfTexto + Corta_Texto(lineaConfTexto(c.Resenas, 1), W) + u' ' + d.Fecha;
    if (ConfTicket::Imprime_Hora(serie))
        T += QStringLiteral("; ") + d.Hora;
    T += kCrLfTexto + kCrLfTexto;

    if (!d.Cliente.trimmed().isEmpty())
        T += Devuelve_Datos_Cliente_Para_Imprimir(d.Cliente, W, d.Nombre_Form) + kCrLfTexto + kCrLfTexto;

    // Column heading and lines.
    const Cabecera_Texto cab = Cabecera_Columnas(Corta_Texto(lineaConfTexto(c.Resenas, 2), W),
                                                 Corta_Texto(lineaConfTexto(c.Resenas, 3), W),
                                                 Corta_Texto(lineaConfTexto(c.Resenas, 4), W), W);
    T += cab.A + cab.B + (Imprime_Totales ? cab.C : QString());
    // The widths of A and B include their bars. wC is measured even when the amounts are left out,
    // because the long concept below still spans all three columns.
    const int wA = int(cab.A.size()), wB = int(cab.B.size()), wC = int(cab.C.size());
    // Net prices print with their taxes under a footer saying the tax is included.
    const bool conImpuestos = ConfTicket::Pie_Iva_Incluido(c) && d.Nombre_Form != QLatin1String("Ticket") && !d.Iva_Incluido;
    const auto factor = [&d, conImpuestos](const Linea_Documento_Ticket& l) {
        if (!conImpuestos)
            return 1.0;
        // A line without a rate of its own is charged at the document's.
        const double tasa = l.Tasa.trimmed().isEmpty() ? d.Tasa_Documento : Valor_Texto(l.Tasa);
        const double recargo = d.Recargo_Cliente ? Impuestos::Devuelve_Recargo_Segun_Iva(tasa) : 0;
        // A rate of 21 with a surcharge of 5.2 gives 1.262, so a net 10 prints as 12.62.
        return 1 + (tasa + recargo) * 0.01;
    };
    for (const Linea_Documento_Ticket& l : d.Lineas) {
        const double f = factor(l);
        if (ampliado) {
            const QString concepto = (codigo ? l.Codigo + u' ' : QString()) + l.Concepto;
            // The concept may take the full line here because the price, units and amount go on
            // the next one.
            T += kCrLfTexto + Corta_Texto(concepto, wA + wB + wC);
            // A factor of exactly 1 means there is nothing to add, and the price then prints as
            // the document's own text instead of being formatted again.
            const QString precio = f == 1 ? l.Precio : Importe_Articulo(Valor_Texto(l.Precio) * f);
            T += kCrLfTexto + Alinea_Derecha((Imprime_Totales ? precio : QString()) + QStringLiteral(" x"), wA);
        } else {
            T += kCrLfTexto + (l.Concepto.size() >= wA ? l.Concepto.left(wA) : Alinea_Izquierda(l.Concepto, wA));
        }
        // Units shorter than their column are padded to one less than wB, and the amount is padded
        // to wC + 1 to make up for it. With columns of 29, 4 and 7, the fields are 29, 3 and 8,
        // still 40 in all.
        T += l.Cantidad.size() >= wB ? l.Cantidad.left(wB) : Alinea_Derecha(l.Cantidad, wB - 1);
        // Leaving the line here also skips its discount and serial number, not just the amount.
        if (!Imprime_Totales)
            continue;
        // This is the amount before the line's discount, which gets a line of its own below. Price
        // 10, quantity 3 and an amount of 27 print 30 here.
        const double bruto = Valor_Texto(l.Precio) * Valor_Texto(l.Cantidad);
        T += Alinea_Derecha(Importe_Articulo(bruto * f), wC + 1);
        // The difference between the net and the gross amount prints, so a reduction shows as
        // negative: 27 less 30 gives -3. The same factor applies to both, which keeps the two
        // printed figures consistent.
        if (Valor_Texto(l.Descuento) != 0)
            T += kCrLfTexto + Alinea_Izquierda(QStringLiteral("Dto. ") + l.Descuento + QStringLiteral("%:"), wA + wB)
                + Alinea_Derecha(Importe_Articulo((Valor_Texto(l.Importe) - double(bruto)) * f), wC);
        if (!l.NSerie.isEmpty())
            T += kCrLfTexto + QStringLiteral("Nº: ") + l.NSerie;
    }
    T += kCrLfTexto;

    // Totals, payments and change.
    if (Imprime_Totales) {
        // The form "Fact" forces the breakdown; another form needs Desglose equal to 1.
        const bool desglose = d.Nombre_Form == QLatin1String("Fact") || d.Desglose == 1;
        for (const auto& [resena, importe] : Totales_Impresos(d, lineaConfTexto(c.Resenas, 5), desglose))
            T += kCrLfTexto + Linea_Importe(resena, importe, W);
        const Cobro_Documento_Ticket& p = d.Cobro;
        // A return (nothing handed over, money handed back) prints what was given back.
        if (p.Entregado != 0) {
            T += kCrLfTexto;
            const QString entregado = lineaConfTexto(c.Resenas, 6);
            // Methods with no positive amount are passed over, so a return shows just the change
            // line that follows.
            const std::pair<QString, double> pagos[] = {{p.FPago1, p.IPago1}, {p.FPago2, p.IPago2}, {p.FPago3, p.IPago3}};
            for (const auto& [metodo, cantidad] : pagos)
                if (cantidad > 0)
                    T += kCrLfTexto + Linea_Importe(metodo + u' ' + entregado, Importe_Final(cantidad), W);
            T += kCrLfTexto + Linea_Importe(lineaConfTexto(c.Resenas, 7), Importe_Final(Valor_Texto(p.lblCambio)), W);
        }
    }

    // Footer.
    if (!c.Pie.isEmpty()) {
        // Unlike Pie_Texto, this prints the clerk's name even when the footer has no caption.
        const QString pie = c.Pie.join(kCrLfTexto);
        T += kCrLfTexto + kCrLfTexto
            + Corta_Texto(ConfTicket::Devuelve_Resena_Dependiente(pie) + u' ' + d.Dependiente, W);
        T += kCrLfTexto + kCrLfTexto + ConfTicket::Devuelve_Mensaje(pie);
    }

    // Loyalty lines, inside the ticket.
    T += Puntos_Texto(d.Nombre_Form, d.Cliente, Valor_Texto(d.Cobro.lblTotal));

    // The feed lines are added in this call, so all that belongs inside the ticket, the loyalty
    // lines included, must already be in T.
    Salida_Texto_Ticket s = Salida_Texto(T, c, true, serie);
    // The closing line is the reverse of the feed lines: dotted feeds for a system printer end in
    // a plain break, and the plain ones for a port end in a dot.
    s.Texto += s.Impresora_Windows ? kCrLfTexto : QStringLiteral(".") + kCrLfTexto;
    return s;
}

Salida_Texto_Ticket Texto_Ticket_Antiguo(const Documento_Ticket& d)
{
    const QString serie = d.Serie;
    // The width comes from the default series, while the captions, the destination and the margin
    // come from the document's own.
    const int W = ConfTicket::Devuelve_Caracteres_Ticket(Series::Serie_Defecto());
    const ConfTicket::Conf_Ticket c = Lee_Conf_Impresion(serie);

    QString T = kCrLfTexto + kCrLfTexto + Empresa_Texto(c, W);
    T += kCrLfTexto + Corta_Texto(lineaConfTexto(c.Resenas, 0), W) + u' ' + d.Numero;
    if (Series::Imprime_Serie(serie))
        T += u' ' + serie;
    T += kCrLfTexto + Corta_Texto(lineaConfTexto(c.Resenas, 1), W) + u' ' + d.Fecha + QStringLiteral("; ") + d.Hora;

    const Cabecera_Texto cab = Cabecera_Columnas(Corta_Texto(lineaConfTexto(c.Resenas, 2), W),
                                                 Corta_Texto(lineaConfTexto(c.Resenas, 3), W),
                                                 Corta_Texto(lineaConfTexto(c.Resenas, 4), W), W);
    T += kCrLfTexto + kCrLfTexto + cab.A + cab.B + cab.C;
    const int wA = int(cab.A.size()), wB = int(cab.B.size()), wC = int(cab.C.size());
    const double tasa1 = Basico::Tasas_Impuestos[1];
    for (const Linea_Documento_Ticket& l : d.Lineas) {
        T += kCrLfTexto + (l.Concepto.size() >= wA ? l.Concepto.left(wA) : Alinea_Izquierda(l.Concepto, wA));
        // Units and amount are padded to their full columns here, wB and wC, without the one-blank
        // shift that Texto_Ticket_No_Grafico makes.
        T += l.Cantidad.size() >= wB ? l.Cantidad.left(wB) : Alinea_Derecha(l.Cantidad, wB);
        bool numero = false;
        // The conversion must accept the whole text, with a decimal point. "12.50" is formatted as
        // an amount, while "12,50" fails and prints as it stands.
        const double importe = l.Importe.trimmed().toDouble(&numero);
        QString texto = l.Importe;
        // With a breakdown, and a footer that does not say the tax is included, the line shows its
        // net amount. The first rate serves for each line: 12.10 at 21 prints as 10.
        if (numero)
            texto = Importe_Articulo(d.Desglose != 0 && !ConfTicket::Pie_Iva_Incluido(c)
                                         ? importe / (double(tasa1) * 0.01 + 1)
                                         : importe);
        T += Alinea_Derecha(texto, wC);
        if (!l.NSerie.trimmed().isEmpty())
            T += kCrLfTexto + QStringLiteral("  ") + l.NSerie;
        if (!l.Descuento.trimmed().isEmpty())
            T += kCrLfTexto + u'(' + l.Descuento + QStringLiteral(" % dto.)");
    }

    const double T0 = Valor_Texto(d.Cobro.lblTotal);
    if (d.Desglose == 1) {
        // The whole amount charged at the first rate, split by the totals rule.
        Datos_Totales datos;
        Linea_Totales linea;
        linea.Unidades = 1;
        linea.Precio = linea.Importe = T0;
        linea.Tasa = Valor_Texto(Basico::Numero_SQL(tasa1)); // the rate of its text, not the single
        datos.Lineas = {linea};
        // Marks the amount as including the tax, so the totals rule takes the base out of it: 121
        // at 21 % gives 100 and 21.
        datos.Ticket = true;
        datos.Decimales_Totales = Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2);
        const Totales totales = Calcula_Totales(datos);
        // Calling front() on an empty vector is undefined, so a result without rates falls back to
        // a default entry.
        const Tasa_Totales tasa = totales.Tasas.empty() ? Tasa_Totales() : totales.Tasas.front();
        T += kCrLfTexto + Linea_Importe(QStringLiteral("BASE: "), Importe_Final(tasa.Base), W);
        T += kCrLfTexto
            + Linea_Importe(Impuestos::Devuelve_Nombre_Impuesto1() + u'(' + Basico::Numero_SQL(tasa1).replace(u'.', u',')
                                + QStringLiteral(" %):"),
                            Importe_Final(tasa.Iva), W);
    }
    T += kCrLfTexto + Linea_Importe(lineaConfTexto(c.Resenas, 5), d.Cobro.lblTotal, W);
    if (d.txtFPago == QLatin1String("Efectivo")) {
        if (d.Cobro.Entregado > 0)
            T += kCrLfTexto + Linea_Importe(lineaConfTexto(c.Resenas, 6), Importe_Final(d.Cobro.Entregado), W);
        // The tests differ on purpose of sign: a negative amount handed over, as in a return,
        // prints the change without the line above. Nothing handed over prints neither.
        if (d.Cobro.Entregado != 0)
            T += kCrLfTexto + Linea_Importe(lineaConfTexto(c.Resenas, 7), Importe_Final(Valor_Texto(d.Cobro.lblCambio)), W);
    } else {
        T += kCrLfTexto + QStringLiteral("F.Pago: ") + d.txtFPago;
    }

    if (!c.Pie.isEmpty())
        T += Pie_Texto(c, d.Dependiente, W);
    // The feed lines are built here without dots, whichever the destination, so Salida_Texto is
    // not used.
    const int finales = qMax(0, Entero_Conf(c.Lineas_Finales));
    for (int i = 0; i < finales; ++i)
        T += kCrLfTexto;
    Salida_Texto_Ticket s;
    s.Impresora_Windows = Entero_Conf(c.Opcion) == 1;
    s.Destino = c.Impresora.value_or(QString());
    s.Serie_Salida = serie;
    s.Texto = T + kCrLfTexto;
    return s;
}

bool Envia_Texto_Puerto(const Salida_Texto_Ticket& s, QString* error)
{
    // The writer works on copies, so nothing it does to them reaches the caller's ticket, which
    // can be sent again as it was.
    QString texto = s.Texto;
    QString puerto = s.Destino;
    return Imprime_LPT1(texto, puerto, s.Serie_Salida, error);
}

} // namespace Universal
