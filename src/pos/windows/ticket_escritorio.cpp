#include "pos/windows/ticket_escritorio.h"

#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/windows/impresion_texto.h"
#include "masters/Fidelizacion.h"
#include "masters/Series.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/LogoTicket.h"
#include "pos/Ticket_Cliente.h"
#include "pos/windows/impresion_texto.h"

namespace Universal {

namespace {

int g_esperaCorteTicket = 3000;

void elementoEscritorio(int e)
{
    Basico::Fija_Fuente_Impresora(ConfTicket::Fuentes_Ticket_Grafico[e]);
}

double anchoEscritorio(const QString& texto)
{
    return platform::printer().textWidth(texto);
}

// Prints at x, leaving the vertical position where the line started (for a text after it).
void imprimeLineaEscritorio(double x, const QString& texto)
{
    platform::Printer& p = platform::printer();
    const double y = p.currentY();
    p.setCurrentX(x);
    p.print(texto);
    p.setCurrentY(y);
}

void imprimeEnEscritorio(double x, const QString& texto)
{
    platform::Printer& p = platform::printer();
    p.setCurrentX(x);
    p.print(texto);
}

QString cortaAnchoEscritorio(const QString& texto, double ancho)
{
    QString t = texto;
    return Basico::Ajusta_Texto_Ancho(t, qMax(0.0, ancho));
}

QString derechaAnchoEscritorio(const QString& texto, double ancho)
{
    QString t = texto;
    return Basico::Rellena_Texto_Ancho(t, qMax(0.0, ancho), 1);
}

QString articuloEscritorio(double v)
{
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, v);
}

QString finalEscritorio(double v)
{
    return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, v);
}

QString final1Escritorio(double v)
{
    return Monedas::Formato_Moneda_Final(QStringLiteral("1"), v);
}

void esperaCorteTicket()
{
    if (g_esperaCorteTicket <= 0)
        return;
    QEventLoop bucle;
    QTimer::singleShot(g_esperaCorteTicket, &bucle, &QEventLoop::quit);
    bucle.exec();
}

} // namespace

int Fija_Espera_Corte(int milisegundos)
{
    std::swap(g_esperaCorteTicket, milisegundos);
    return milisegundos;
}

void Imprime_Datos_Clientes_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub,
                                    double longMargen)
{
    Q_UNUSED(NFormSub);
    const double ancho = anchoEscritorio(QStringLiteral("A")) * Caracteres;
    const auto cabe = [ancho](const QString& s) { return anchoEscritorio(s) <= ancho; };
    const auto imprimePiezas = [&](const QString& texto) {
        for (const QString& pieza : Parte_Texto(texto, cabe))
            if (!pieza.trimmed().isEmpty())
                imprimeEnEscritorio(longMargen, pieza);
    };
    imprimePiezas(Cliente);
    const Cliente_Ticket c = Lee_Cliente_Ticket(Cliente);
    if (!c.En_Fichero || !Imprime_Datos_Cliente_Defecto())
        return;
    if (c.Dni)
        imprimeEnEscritorio(longMargen, *c.Dni);
    if (c.Calle)
        imprimePiezas(*c.Calle);
    imprimeEnEscritorio(longMargen, Linea_CPostal(c, QStringLiteral("-")));
    if (Imprime_Provincia(c))
        imprimeEnEscritorio(longMargen, *c.Provincia);
}

void Imprimir_Ticket_Grafico(const Documento_Ticket& d, QString& Impresora, bool EsFactura, bool Imprime_Totales)
{
    const QString serie = d.Serie;
    const int tipo = ConfTicket::Tipo_Concepto(serie);
    const bool ampliado = tipo != 0;
    const bool codigo = tipo == 2;
    ConfTicket::Lee_Fuentes_Ticket(serie);

    platform::beforePrint();
    elementoEscritorio(6);
    platform::printer().setScaleMode(platform::PrintScale::Centimeters);
    const int caracteres = ConfTicket::Devuelve_Caracteres_Ticket(serie);
    const QString margen(qMax(0, ConfTicket::Devuelve_Margen_Ticket(serie)), u' ');
    const double M = anchoEscritorio(margen);
    const QString anterior = platform::printer().deviceName();
    if (!Impresora.isEmpty())
        platform::selectPrinter(Impresora);
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Centimeters);
    const double W = anchoEscritorio(QStringLiteral("A")) * caracteres;
    const ConfTicket::Conf_Ticket c = Lee_Conf_Impresion(serie);

    // Logo.
    const QString logo = LogoTicket::Ruta_Logotipo(serie);
    if (!logo.isEmpty()) {
        const QImage imagen(Basico::Ruta_Fichero(logo));
        if (!imagen.isNull())
            p.drawPicture(imagen, LogoTicket::Inicio_Logotipo(serie), 0, LogoTicket::Ancho_Logotipo(serie),
                          LogoTicket::Alto_Logotipo(serie));
    }
    p.setCurrentX(0);
    p.setCurrentY(LogoTicket::Alto_Logotipo(serie));
    p.print(QStringLiteral(" "));

    // Header.
    elementoEscritorio(1);
    imprimeEnEscritorio(M, cortaAnchoEscritorio(c.Nombre_Empresa, W));
    elementoEscritorio(2);
    for (const QString& dato : c.Datos_Empresa)
        imprimeEnEscritorio(M, cortaAnchoEscritorio(dato, W));
    p.print(QStringLiteral(" "));

    elementoEscritorio(3);
    const QString titulo = cortaAnchoEscritorio(EsFactura ? Devuelve_Titulo_Factura() : c.Resenas.value(0), W);
    p.setFontBold(true);
    imprimeLineaEscritorio(M, titulo);
    const double xNumero = M + anchoEscritorio(titulo + u' ');
    elementoEscritorio(3);
    imprimeEnEscritorio(xNumero, d.Numero + (Series::Imprime_Serie(serie) ? u' ' + serie : QString()));

    elementoEscritorio(4);
    const QString resenaFecha = cortaAnchoEscritorio(c.Resenas.value(1), W);
    p.setFontBold(true);
    imprimeLineaEscritorio(M, resenaFecha);
    const double xFecha = M + anchoEscritorio(resenaFecha + u' ');
    elementoEscritorio(4);
    imprimeEnEscritorio(xFecha, d.Fecha + (ConfTicket::Imprime_Hora(serie) ? QStringLiteral("; ") + d.Hora : QString()));
    p.print(QStringLiteral(" "));

    // Customer.
    elementoEscritorio(2);
    Imprime_Datos_Clientes_Grafico(d.Cliente, caracteres, d.Nombre_Form, M);
    p.print(QStringLiteral(" "));

    // Column captions.
    elementoEscritorio(5);
    p.setFontBold(true);
    const QString C1 = c.Resenas.value(2), C2 = c.Resenas.value(3), C3 = c.Resenas.value(4);
    const double c3 = anchoEscritorio(C3), c2 = anchoEscritorio(C2), b = anchoEscritorio(QStringLiteral("|"));
    const double A = qMax(0.0, W - c2 - c3 - b);
    imprimeLineaEscritorio(M, C1);
    if (Imprime_Totales) {
        imprimeLineaEscritorio(M + A, QStringLiteral("|") + C2);
        imprimeEnEscritorio(M + A + c2 + b, QStringLiteral("|") + C3);
    } else {
        imprimeEnEscritorio(M + A, QStringLiteral("|") + C2);
    }

    // Lines.
    elementoEscritorio(6);
    const double barra = anchoEscritorio(QStringLiteral("|"));
    for (const Linea_Documento_Ticket& l : d.Lineas) {
        double y = p.currentY();
        if (ampliado) {
            const QString concepto = (codigo ? l.Codigo + u' ' : QString()) + l.Concepto;
            imprimeEnEscritorio(M, cortaAnchoEscritorio(concepto, A + c2 + c3 + 2 * barra));
            y = p.currentY();
            imprimeLineaEscritorio(0, derechaAnchoEscritorio((Imprime_Totales ? l.Precio : QString()) + QStringLiteral(" x"), A));
        } else {
            imprimeLineaEscritorio(M, cortaAnchoEscritorio(l.Concepto, A));
        }
        p.setCurrentY(y);
        const QString unidades = derechaAnchoEscritorio(l.Cantidad, c2);
        if (!Imprime_Totales) {
            imprimeEnEscritorio(M + A + barra, unidades);
            continue;
        }
        imprimeLineaEscritorio(M + A + barra, unidades);
        const float bruto = float(Valor_Texto(l.Precio)) * float(Valor_Texto(l.Cantidad));
        imprimeEnEscritorio(M + A + c2 + 2 * barra, derechaAnchoEscritorio(articuloEscritorio(bruto), barra + c3));
        if (Valor_Texto(l.Descuento) != 0)
            imprimeEnEscritorio(0, derechaAnchoEscritorio(QStringLiteral("Dto. ") + l.Descuento + QStringLiteral("%:"), M + A + c2 + barra)
                             + derechaAnchoEscritorio(articuloEscritorio(Valor_Texto(l.Importe) - double(bruto)), barra + c3));
        if (!l.NSerie.isEmpty())
            imprimeEnEscritorio(0, QStringLiteral("   Nº: ") + l.NSerie);
    }
    p.print(QStringLiteral(" "));

    // Totals, payments and change.
    if (Imprime_Totales) {
        elementoEscritorio(9);
        const double dto = Valor_Texto(d.txtDtoAbs);
        const auto lineaTotal = [&](const QString& resena, const QString& importe) {
            imprimeLineaEscritorio(M, resena);
            imprimeEnEscritorio(0, derechaAnchoEscritorio(importe, M + W));
        };
        if (EsFactura || d.Nombre_Form == QLatin1String("Fact") || d.Desglose == 1) {
            const bool descuento = d.Descuento_Visible && dto != 0;
            const double V = Valor_Texto(descuento ? d.Total_Lineas()
                                                   : (d.Cobro.Visible ? d.Cobro.lblTotal : d.txtTotal));
            lineaTotal(c.Resenas.value(5), final1Escritorio(V));
            const double cobrado = V - dto;
            const Totales totales = Desglose_Documento(d);
            const size_t n = totales.Tasas.size();
            for (const Tasa_Totales& t : totales.Tasas)
                lineaTotal(Resena_Base(t, n), final1Escritorio(t.Base));
            for (const Tasa_Totales& t : totales.Tasas)
                lineaTotal(Resena_Cuota(t), final1Escritorio(t.Iva));
            for (const Tasa_Totales& t : totales.Tasas)
                if (t.Recargo != 0)
                    lineaTotal(Resena_Recargo(t), final1Escritorio(t.Recargo));
            if (descuento) {
                lineaTotal(QStringLiteral("Descuento ") + d.cmbTDescuento + QStringLiteral(": "), d.txtDtoAbs);
                lineaTotal(QStringLiteral("Total a pagar: "), final1Escritorio(cobrado));
            }
        } else {
            const bool descuento = d.Descuento_Visible && dto > 0;
            lineaTotal(c.Resenas.value(5),
                       descuento ? d.Total_Lineas() : (d.Cobro.Visible ? d.Cobro.lblTotal : d.txtTotal));
            if (descuento) {
                lineaTotal(QStringLiteral("Descuento ") + d.cmbTDescuento + QStringLiteral(": "), d.txtDtoAbs);
                lineaTotal(QStringLiteral("Total a pagar: "),
                           d.Cobro.Visible ? d.Cobro.lblTotal : d.Total_Con_Descuento());
            }
        }
        p.print(QStringLiteral(" "));
        const QString entregado = c.Resenas.value(6);
        const Cobro_Documento_Ticket& pago = d.Cobro;
        const std::pair<QString, float> pagos[] = {
            {pago.FPago1, pago.IPago1}, {pago.FPago2, pago.IPago2}, {pago.FPago3, pago.IPago3}};
        for (const auto& [metodo, cantidad] : pagos) {
            if (cantidad <= 0)
                continue;
            elementoEscritorio(10);
            p.setFontBold(false);
            imprimeLineaEscritorio(M, metodo + u' ' + entregado);
            elementoEscritorio(10);
            imprimeEnEscritorio(0, derechaAnchoEscritorio(finalEscritorio(cantidad), M + W));
        }
        elementoEscritorio(11);
        imprimeLineaEscritorio(M, c.Resenas.value(7));
        elementoEscritorio(11);
        imprimeEnEscritorio(0, derechaAnchoEscritorio(finalEscritorio(Valor_Texto(pago.lblCambio)), M + W));
    }

    // Footer.
    if (!c.Pie.isEmpty()) {
        p.print(QStringLiteral(" "));
        QString pie;
        for (const QString& linea : c.Pie)
            pie += QStringLiteral("\r\n") + margen + linea;
        const QString resena = ConfTicket::Devuelve_Resena_Dependiente(pie).remove(QStringLiteral("\r\n"));
        if (!resena.trimmed().isEmpty()) {
            elementoEscritorio(12);
            imprimeLineaEscritorio(0, resena);
            const double x = anchoEscritorio(resena);
            elementoEscritorio(12);
            imprimeEnEscritorio(x, d.Dependiente);
            p.print(QStringLiteral(" "));
        }
        elementoEscritorio(13);
        imprimeEnEscritorio(M, ConfTicket::Devuelve_Mensaje(pie));
    }

    // Loyalty lines inside the ticket, then the feed lines.
    for (const QString& linea :
         Fidelizacion::Calculo_Impresion_de_Fidelizacion(d.Nombre_Form, d.Cliente, Valor_Texto(d.Cobro.lblTotal)))
        imprimeEnEscritorio(M, linea);
    const int finales = Entero_Conf(c.Lineas_Finales);
    for (int i = 0; i < finales; ++i)
        imprimeEnEscritorio(0, QStringLiteral("."));

    p.endDoc();
    p.setScaleMode(platform::PrintScale::Twips);
    Impresora = ConfTicket::Devuelve_Impresora(serie);
    platform::selectPrinter(anterior);
}

bool Envia_Texto_Ticket(const Salida_Texto_Ticket& s, QString* error)
{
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

bool Imprimir_Ticket_Escritorio(const Documento_Ticket& d, bool Imprime_Totales)
{
    const QString serie = d.Serie;
    QString impresora = ConfTicket::Devuelve_Impresora(serie);
    const bool esFactura = d.Nombre_Form == QLatin1String("Fact");
    ConfTicket::SerieT = serie;
    bool bien = true;
    QString error;
    if (ConfTicket::Es_Impresion_Grafica(serie))
        Imprimir_Ticket_Grafico(d, impresora, esFactura, Imprime_Totales);
    else
        bien = Imprimir_Ticket_No_Grafico(d, esFactura, Imprime_Totales, &error);
    if (!bien) {
        platform::aviso(QStringLiteral("No se ha podido imprimir el ticket: ") + error);
        return false;
    }
    esperaCorteTicket();
    QString errorCorte;
    if (!ConfTicket::Corta_Papel(serie, &errorCorte)) {
        platform::aviso(QStringLiteral("No se ha podido cortar el papel: ") + errorCorte);
        return false;
    }
    return true;
}

void Instala_Imprimir_Ticket()
{
    Fija_Imprimir_Ticket(&Imprimir_Ticket_Escritorio);
}

} // namespace Universal
