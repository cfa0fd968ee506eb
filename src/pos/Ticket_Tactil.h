#pragma once
#include "pos/Tactil.h"
#include "pos/Ticket_Texto.h"

// The till's ticket printed as text: the layout of the desk text ticket over the touch ticket's
// lines, labels and payments.
namespace Tactil {

// The caption of a desk's final discount on the till's reprint: "Descuento <kind>:".
QString Texto_Descuento(const Ticket& t);

// A ticket never saved takes the present time ("hh:mm") each time it prints.
void Fija_Hora_Impresion(Ticket& t);

// The text ticket and where it goes: the series' port or printer, with the default series'
// margin. Without `Imprime_Totales` no amounts, totals, payments or change (gift ticket);
// `Entregado` above 0 prints the payments and the change.
Universal::Salida_Texto_Ticket Texto_Ticket_No_Grafico(Ticket& t, double Entregado, bool Imprime_Totales);

} // namespace Tactil
