/*
 * Writes a text printout line by line on a named Windows printer, or gathers the same lines into
 * one buffer for the special output. The chosen printer is current only for the length of the
 * call.
 */
#include "pos/windows/impresion_texto.h"

#include "masters/Series.h"
#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"
#include "pos/Universal.h"

namespace Universal {

void Imprime_Printer_Windows(const QString& Cadena, const QString& Impresora, const QString& Serie)
{
    const int margen = ConfTicket::Devuelve_Margen_Ticket(Serie);
    platform::beforePrint();
    const QString anterior = platform::printer().deviceName();
    platform::selectPrinter(Impresora);
    ConfTicket::Lee_Fuentes_Ticket(Series::Serie_Defecto());
    const Basico::Registro_Fuente& f = ConfTicket::Fuentes_Ticket_Grafico[6];
    platform::Printer& p = platform::printer();
    p.setFont(platform::PrintFont {f.Nombre, f.Tamano, f.Negrita, f.Cursiva, f.Subrayada});
    // Asked once before the loop, so a printout goes whole to one output; on the special one
    // nothing is printed and endDoc is not called.
    const bool especial = ConfTicket::Hay_Especiales();
    QString buffer;
    for (const QString& linea : Lineas_Impresion(Cadena, margen)) {
        if (especial)
            buffer += linea + QStringLiteral("\r\n");
        else
            p.print(linea);
    }
    if (especial)
        ConfTicket::Impresion_Especial(buffer, Serie);
    else
        p.endDoc();
    platform::selectPrinter(anterior);
}

} // namespace Universal
