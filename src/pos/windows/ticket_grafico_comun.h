#pragma once
#include <QString>

// Drawing helpers the graphic tickets share, all on the current printer in its current scale.
namespace Universal {

// Makes the printer named `Impresora` current (the current one stays when the name is empty or
// no printer has it), in centimetres. Gives the name of the printer current before.
QString Elige_Impresora_Ticket(const QString& Impresora);
// Sets the font of the ticket element `e` (ConfTicket::Fuentes_Ticket_Grafico).
void Fuente_Elemento_Ticket(int e);
// The width of a text in the printer's current font.
double Ancho_Impreso(const QString& Texto);
// Prints from x; with `MismaLinea` the vertical position goes back to where the line started
// (for a text after it on the same line).
void Imprime_Desde(double x, const QString& Texto, bool MismaLinea = false);
// A text cut to fit `Ancho`, and a text padded at its start to fill `Ancho` (a negative width
// counts as none).
QString Corta_Ancho(const QString& Texto, double Ancho);
QString Derecha_Ancho(const QString& Texto, double Ancho);
// The series' logo at the top of the page when its picture loads, then a blank line under the
// logo's height.
void Imprime_Logo_Ticket(const QString& Serie);

} // namespace Universal
