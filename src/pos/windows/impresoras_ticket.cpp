/*
 * Hands the ticket settings a function that lists the printers anew each time it is called, not
 * once at start.
 */
#include "pos/windows/impresoras_ticket.h"

#include "platform/windows/printer.h"
#include "pos/ConfTicket.h"

namespace ConfTicket {

void Instala_Impresoras_Ticket()
{
    Fija_Lista_Impresoras([] {
        QStringList impresoras = platform::installedPrinters();
        impresoras.removeAll(platform::Printer::pdfPrinterName());
        return impresoras;
    });
}

} // namespace ConfTicket
