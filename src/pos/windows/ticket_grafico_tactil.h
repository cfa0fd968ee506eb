#pragma once
#include <QString>

#include "pos/Tactil.h"

// Printing the till's ticket: graphic on a printer of the system or as text, by the series.
namespace Tactil {

// Prints the ticket on its series' ticket printer, graphic or text by the series' setting; the
// callers ask for the paper cut afterwards. A ticket never saved takes the time of this printing.
// False, after telling the user, when the text could not reach its port; with `error`, false
// with `error` set and nothing told.
bool Imprimir_Ticket(Ticket& t, double Entregado, bool Imprime_Totales, QString* error = nullptr);
// The graphic ticket on the printer named `Impresora` (the current one when none has that name),
// in centimetres, each element in its font. The printer current before is current again after.
void Imprimir_Ticket_Grafico(Ticket& t, double Entregado, const QString& Impresora, bool Imprime_Totales);
// The text ticket sent to the series' port or printer. False with `error` set when the port
// could not be written.
bool Imprimir_Ticket_No_Grafico(Ticket& t, double Entregado, bool Imprime_Totales, QString* error = nullptr);

} // namespace Tactil
