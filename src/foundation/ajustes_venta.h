#pragma once
#include <QString>

// Settings of the sales screens kept by the main window's settings services, read by the
// document editor and the touch till.
namespace Principal {

// True when the returned lines of a new ticket become a voucher: "Devoluciones.ini" holds
// anything but 1. Missing or unreadable: false (returns are refunded).
bool Usa_Vales();
// Writes "Devoluciones.ini": 0 for vouchers, 1 for refunds. False when it cannot be written.
bool Graba_Devoluciones(bool Vales);

// "SalidaFact.ini": whether invoices are printed on the ticket printer (a missing file: no).
bool Imprime_Factura_Por_Ticket();
void Graba_Imprime_Factura_Tickets(int Valor);

// The default line discount as typed by the user (a decimal point or comma: "7,5" is 7.5;
// no number is 0), written to "Descuento.ini" with a point. False, writing nothing, for a
// percentage outside 0-100, and when it cannot be written.
bool Graba_Descuento_Defecto(const QString& Tecleado);
// The stored discount as text with a point, for the input box ("0" without a file).
QString Texto_Descuento_Defecto();

} // namespace Principal

namespace Universal {

// The default line discount in percent from "Descuento.ini", single precision; 0 without it.
double Descuento_Defecto();

} // namespace Universal
