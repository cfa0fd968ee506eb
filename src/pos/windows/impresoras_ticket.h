#pragma once

// Gives the ticket settings the installed printers of the system (the built-in PDF target not
// counted); each program's main() calls it once.
namespace ConfTicket {
void Instala_Impresoras_Ticket();
}
