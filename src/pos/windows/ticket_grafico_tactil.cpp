#include "pos/windows/ticket_grafico_tactil.h"

#include <QImage>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/impresion_texto.h"
#include "masters/Series.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/LogoTicket.h"
#include "pos/Ticket_Tactil.h"
#include "pos/windows/ticket_escritorio.h"

namespace Tactil {

namespace {

void elementoTactil(int e)
{
    Basico::Fija_Fuente_Impresora(ConfTicket::Fuentes_Ticket_Grafico[e]);
}

double anchoTactil(const QString& texto)
{
    return platform::printer().textWidth(texto);
}

// Prints from x; with `mismaLinea` the vertical position goes back to where the line started.
void imprimeTactil(double x, const QString& texto, bool mismaLinea = false)
{
    platform::Printer& p = platform::printer();
    const double y = p.currentY();
    p.setCurrentX(x);
    p.print(texto);
    if (mismaLinea)
        p.setCurrentY(y);
}

QString cortaTactil(const QString& texto, double ancho)
{
    QString t = texto;
    return Basico::Ajusta_Texto_Ancho(t, qMax(0.0, ancho));
}

QString derechaTactil(const QString& texto, double ancho)
{
    QString t = texto;
    return Basico::Rellena_Texto_Ancho(t, qMax(0.0, ancho), 1);
}

QString articuloGrafico(double v)
{
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, v);
}

} // namespace

void Imprimir_Ticket_Grafico(Ticket& t, double Entregado, const QString& Impresora, bool Imprime_Totales)
{
    Q_UNUSED(Entregado);
    const QString serie = t.Serie;
    const int tipo = ConfTicket::Tipo_Concepto(serie);
    const bool ampliado = tipo != 0;
    const bool codigo = tipo == 2;
    ConfTicket::Lee_Fuentes_Ticket(serie);

    platform::beforePrint();
    const QString anterior = platform::printer().deviceName();
    if (!Impresora.isEmpty())
        platform::selectPrinter(Impresora);
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Centimeters);
    const int caracteres = ConfTicket::Devuelve_Caracteres_Ticket(serie);
    const QString margen(qMax(0, ConfTicket::Devuelve_Margen_Ticket(serie)), u' ');
    const double ancho = anchoTactil(QStringLiteral("A")) * caracteres;
    const ConfTicket::Conf_Ticket c = Universal::Lee_Conf_Impresion(serie);
    const auto derechaMargen = [&](const QString& importe) { return derechaTactil(importe, anchoTactil(margen) + ancho); };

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
    elementoTactil(1);
    imprimeTactil(0, margen + cortaTactil(c.Nombre_Empresa, ancho));
    elementoTactil(2);
    for (const QString& dato : c.Datos_Empresa)
        imprimeTactil(0, margen + cortaTactil(dato, ancho));
    p.print(QStringLiteral(" "));

    elementoTactil(3);
    const QString titulo = cortaTactil(c.Resenas.value(0), ancho);
    p.setFontBold(true);
    imprimeTactil(0, margen + titulo, true);
    const double xNumero = anchoTactil(margen + titulo + u' ');
    elementoTactil(3);
    imprimeTactil(xNumero, QString::number(t.Numero_Ticket) + (Series::Imprime_Serie(serie) ? u' ' + serie : QString()));

    elementoTactil(4);
    const QString resenaFecha = cortaTactil(c.Resenas.value(1), ancho);
    p.setFontBold(true);
    imprimeTactil(0, margen + resenaFecha, true);
    const double xFecha = anchoTactil(margen + resenaFecha + u' ');
    elementoTactil(4);
    Fija_Hora_Impresion(t);
    imprimeTactil(xFecha, t.Fecha_Ticket + (ConfTicket::Imprime_Hora(serie) ? QStringLiteral("; ") + t.Hora_Ticket : QString()));
    p.print(QStringLiteral(" "));

    // Customer.
    elementoTactil(2);
    Universal::Imprime_Datos_Clientes_Grafico(t.Cliente, caracteres, QStringLiteral("Ticket"), anchoTactil(margen));
    p.print(QStringLiteral(" "));

    // Column captions.
    elementoTactil(5);
    p.setFontBold(true);
    const QString C1 = c.Resenas.value(2), C2 = c.Resenas.value(3), C3 = Imprime_Totales ? c.Resenas.value(4) : QString();
    const double c2 = anchoTactil(C2), c3 = anchoTactil(C3);
    const double A = qMax(0.0, ancho - c2 - c3 - anchoTactil(QStringLiteral("||")));
    {
        const double M = anchoTactil(margen), b = anchoTactil(QStringLiteral("|"));
        imprimeTactil(0, margen + C1, true);
        imprimeTactil(M + A, QStringLiteral("|") + C2, true);
        imprimeTactil(M + A + c2 + b, QStringLiteral("|") + C3);
    }
    elementoTactil(5);

    // Lines.
    double total = 0;
    for (int i = 1; i <= t.Num_Lineas; ++i) {
        const double M = anchoTactil(margen), b = anchoTactil(QStringLiteral("|"));
        double y = p.currentY();
        if (ampliado) {
            const QString texto = margen + (codigo ? t.Codigos_Lineas[i] + u' ' : QString()) + t.Conceptos_Lineas[i];
            imprimeTactil(0, cortaTactil(texto, A + c2 + c3 + 2 * b));
            y = p.currentY();
            imprimeTactil(0, derechaTactil((Imprime_Totales ? articuloGrafico(t.Precios_Lineas[i]) : QString())
                                               + QStringLiteral(" x"), A), true);
        } else {
            imprimeTactil(0, cortaTactil(margen + t.Conceptos_Lineas[i], A), true);
        }
        p.setCurrentY(y);
        const QString unidades = derechaTactil(Basico::Numero_SQL(t.Unidades_Lineas[i]), c2);
        if (!Imprime_Totales) {
            imprimeTactil(M + b + A, unidades);
            continue;
        }
        imprimeTactil(M + b + A, unidades, true);
        const double importe = t.Desglose != 0 ? t.Totales_Lineas[i] / (t.Tasas_Lineas[i] * 0.01 + 1) : t.Totales_Lineas[i];
        total += t.Totales_Lineas[i];
        imprimeTactil(M + A + c2 + b, derechaTactil(articuloGrafico(importe), b + c3));
        if (t.Descuentos_Lineas[i] > 0)
            imprimeTactil(0, QStringLiteral("   (Dto.: ") + articuloGrafico(t.Unidades_Lineas[i] * t.Precios_Lineas[i])
                                 + QStringLiteral(" - ") + Basico::Numero_SQL(t.Descuentos_Lineas[i])
                                 + QStringLiteral(" % = ") + articuloGrafico(t.Totales_Lineas[i]) + u')');
    }
    p.print(QStringLiteral(" "));

    // Totals, payments and change.
    if (Imprime_Totales) {
        const QString uno = QStringLiteral("1");
        const auto lineaNegrita = [&](const QString& resena, int elemento, const QString& importe) {
            p.setFontBold(true);
            imprimeTactil(0, margen + resena, true);
            elementoTactil(elemento);
            imprimeTactil(0, derechaMargen(importe));
        };
        if (t.Desglose == 1) {
            const Universal::Totales totales = Desglose_Tactil(t);
            const size_t n = totales.Tasas.size();
            for (const Universal::Tasa_Totales& g : totales.Tasas)
                lineaNegrita(Universal::Resena_Base(g, n), 9, Monedas::Formato_Moneda_Final(uno, g.Base));
            for (const Universal::Tasa_Totales& g : totales.Tasas)
                lineaNegrita(Universal::Resena_Cuota(g), 9, Monedas::Formato_Moneda_Final(uno, g.Iva));
            lineaNegrita(c.Resenas.value(5), 9, Monedas::Formato_Moneda_Final(uno, total));
        } else {
            elementoTactil(9);
            lineaNegrita(c.Resenas.value(5), 9, t.Total_Texto);
        }
        p.setFontBold(true);
        imprimeTactil(0, margen + c.Resenas.value(6));
        for (int k = 1; k <= 3; ++k) {
            if (t.Cobro.IPago(k) <= 0)
                continue;
            elementoTactil(10);
            p.setFontBold(false);
            imprimeTactil(0, margen + t.Cobro.FPago(k), true);
            elementoTactil(10);
            imprimeTactil(0, derechaMargen(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, t.Cobro.IPago(k))));
        }
        elementoTactil(11);
        lineaNegrita(c.Resenas.value(7), 11, Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, t.Cobro.Cambio));
    }

    // Footer.
    if (!c.Pie.isEmpty()) {
        QString pie;
        for (const QString& linea : c.Pie)
            pie += QStringLiteral("\r\n") + margen + linea;
        const QString resena = ConfTicket::Devuelve_Resena_Dependiente(pie).mid(2 + margen.size());
        if (!resena.trimmed().isEmpty()) {
            elementoTactil(12);
            p.setFontBold(true);
            imprimeTactil(0, margen + resena, true);
            const double x = anchoTactil(margen + resena);
            elementoTactil(12);
            imprimeTactil(x, t.Dependiente);
            p.print(QStringLiteral(" "));
            p.print(QStringLiteral(" "));
        }
        elementoTactil(13);
        imprimeTactil(0, margen + ConfTicket::Devuelve_Mensaje(pie));
    }

    const int finales = Universal::Entero_Conf(c.Lineas_Finales);
    for (int i = 0; i < finales; ++i)
        imprimeTactil(0, QStringLiteral("."));
    p.endDoc();
    p.setScaleMode(platform::PrintScale::Twips);
    platform::selectPrinter(anterior);
}

bool Imprimir_Ticket_No_Grafico(Ticket& t, double Entregado, bool Imprime_Totales, QString* error)
{
    return Universal::Envia_Texto_Ticket(Texto_Ticket_No_Grafico(t, Entregado, Imprime_Totales), error);
}

bool Imprimir_Ticket(Ticket& t, double Entregado, bool Imprime_Totales)
{
    const QString serie = t.Serie;
    const QString impresora = ConfTicket::Devuelve_Impresora(serie);
    ConfTicket::SerieT = serie;
    if (ConfTicket::Es_Impresion_Grafica(serie)) {
        Imprimir_Ticket_Grafico(t, Entregado, impresora, Imprime_Totales);
        return true;
    }
    QString error;
    if (Imprimir_Ticket_No_Grafico(t, Entregado, Imprime_Totales, &error))
        return true;
    platform::aviso(QStringLiteral("No se ha podido imprimir el ticket: ") + error);
    return false;
}

} // namespace Tactil
