/*
 * Gives the graphic tickets their shared drawing steps, all on the one current printer. Widths
 * depend on the font and the scale in force, so a caller selects the printer first, then sets the
 * element's font, and only then measures, cuts or pads.
 */
#include "pos/windows/ticket_grafico_comun.h"

#include <QImage>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/windows/impresion_texto.h"
#include "platform/windows/images.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/LogoTicket.h"

namespace Universal {

QString Elige_Impresora_Ticket(const QString& Impresora)
{
    const QString anterior = platform::printer().deviceName();
    if (!Impresora.isEmpty())
        platform::selectPrinter(Impresora);
    // Set even when no other printer was asked for, so the caller can count on centimetres.
    platform::printer().setScaleMode(platform::PrintScale::Centimeters);
    return anterior;
}

void Fuente_Elemento_Ticket(int e)
{
    Basico::Fija_Fuente_Impresora(ConfTicket::Fuentes_Ticket_Grafico[e]);
}

double Ancho_Impreso(const QString& Texto)
{
    return platform::printer().textWidth(Texto);
}

void Imprime_Desde(double x, const QString& Texto, bool MismaLinea)
{
    platform::Printer& p = platform::printer();
    // Printing moves the position down a line, so the height is read before it.
    const double y = p.currentY();
    p.setCurrentX(x);
    p.print(Texto);
    if (MismaLinea)
        p.setCurrentY(y);
}

QString Corta_Ancho(const QString& Texto, double Ancho)
{
    // The fitting works on a copy, and a negative width becomes zero.
    QString t = Texto;
    return Basico::Ajusta_Texto_Ancho(t, qMax(0.0, Ancho));
}

QString Derecha_Ancho(const QString& Texto, double Ancho)
{
    QString t = Texto;
    return Basico::Rellena_Texto_Ancho(t, qMax(0.0, Ancho), 1);
}

void Imprime_Logo_Ticket(const QString& Serie)
{
    platform::Printer& p = platform::printer();
    const QString logo =
        Basico::Ruta_Imagen_O_Avisa(LogoTicket::Ruta_Logotipo(Serie), QStringLiteral("del logotipo del ticket"));
    if (!logo.isEmpty()) {
        const QImage imagen = platform::imageFromFile(logo);
        if (!imagen.isNull())
            p.drawPicture(imagen, LogoTicket::Inicio_Logotipo(Serie), 0, LogoTicket::Ancho_Logotipo(Serie),
                          LogoTicket::Alto_Logotipo(Serie));
    }
    // The position depends on the configured height and not on the picture: with a height of 2 the
    // blank line starts at 2 cm whether or not a logo was drawn.
    p.setCurrentX(0);
    p.setCurrentY(LogoTicket::Alto_Logotipo(Serie));
    p.print(QStringLiteral(" "));
}

} // namespace Universal
