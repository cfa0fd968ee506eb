#pragma once
#include <QString>
#include <optional>

// The payment windows' shared settings in the data folder: "boImprimeTicket.ini" (print,
// VAT breakdown, copies; three lines) and "apertura.ini" (open the drawer when a payment window
// opens; one line). The desk payment dialog and the touch payment window read and write both.
namespace Ticket {

// True when the file is missing; else when its line 1, trimmed and read as a number, is not 0.
bool Lee_Imprimir();
// True when the file is missing or has no second line; else when line 2 is not 0.
bool Lee_Desglose();
// 1 when the file is missing; else line 3 as the nearest whole number, at least 1.
int Lee_Copias();
// Writes the three lines: the two boxes as " 1 " or " 0 ", then the copies text as shown.
// False when the file could not be written (the old one stays).
bool Graba_Opciones_Impresion(bool Imprimir, bool Desglose, const QString& Copias);

// The drawer option: line 1 as the nearest whole number; nullopt when the file is missing.
std::optional<int> Lee_Apertura();
// Writes the drawer option as " 1 " or " 0 ".
bool Graba_Apertura(bool Abrir);

} // namespace Ticket
