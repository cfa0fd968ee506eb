/*
 * Prints a voucher through the hook of the voucher window: the text is composed once for the
 * default series and then goes either to a port or to a Windows printer, as the composed text
 * itself says. The Windows route draws the logo and then places each line by hand at the margin.
 */
#include "pos/windows/impresion_vale.h"

#include <QImage>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/LogoTicket.h"
#include "pos/Vale_Ticket.h"
#include "pos/windows/ticket_grafico_comun.h"

namespace Universal {

namespace {

// The voucher on a printer of the system: the logo, one blank line, then the text at the margin.
bool impresionValeSistema(const ValeTicket::Texto_Vale& t, const QString& serie, QString* error)
{
    platform::beforePrint();
    const QString anterior = platform::printer().deviceName();
    platform::selectPrinter(ConfTicket::Devuelve_Impresora(serie));
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Centimeters);
    Imprime_Logo_Ticket(serie);
    ConfTicket::Lee_Fuentes_Ticket(serie);
    const Basico::Registro_Fuente& f = ConfTicket::Fuentes_Ticket_Grafico[6];
    p.setFont(platform::PrintFont {f.Nombre, f.Tamano, f.Negrita, f.Cursiva, f.Subrayada});
    // The margin setting is a number of blanks, so it is measured after setFont, in the font the
    // text will use; a negative setting counts as none.
    const double margen = p.textWidth(QString(qMax(0, int(ConfTicket::Devuelve_Margen_Ticket(serie))), u' '));
    QString texto = t.Texto;
    for (int i = 0; i < t.Finales; ++i)
        texto += QStringLiteral("\r\n");
    QString linea;
    // CR is dropped and LF prints the line gathered so far, even an empty one. The last character
    // also prints, so a text without a final line break loses nothing: "A" with Finales 2 prints
    // "A" and one blank line, as the first break only ends "A".
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            linea += c;
        if (c == u'\n' || i == texto.size() - 1) {
            p.setCurrentX(margen);
            p.print(linea);
            linea.clear();
        }
    }
    const bool ok = p.endDoc();
    if (!ok && error)
        *error = QStringLiteral("No se pudo imprimir el vale en ") + p.deviceName() + u'.';
    p.setScaleMode(platform::PrintScale::Twips);
    platform::selectPrinter(anterior);
    return ok;
}

} // namespace

void Instala_Impresion_Vale()
{
    Vales::Instala_Impresion_Vale([](const Vales::Vale_Impreso& v, QString* error) {
        const QString serie = Series::Serie_Defecto();
        const platform::PrintJobName trabajo(QStringLiteral("Vale ") + v.Numero.trimmed());
        const ValeTicket::Texto_Vale t = ValeTicket::Compone(v, serie, Basico::Vendedor_Actual, platform::Clock::now().time());
        if (t.Impresora_Sistema)
            return impresionValeSistema(t, serie, error);
        return ValeTicket::Imprime_Puerto(t, serie, error);
    });
}

} // namespace Universal
