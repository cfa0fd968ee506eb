#pragma once
#include <QString>

#include "sales/DocumentoTicket.h"
#include "pos/Ticket_Texto.h"

// The till ticket of a desk document: graphic on a printer of the system, or text to a port or a
// printer, and the customer block the graphic tickets draw.
namespace Universal {

// Prints the document as a ticket on its series' ticket printer: the graphic ticket when the
// series draws them, else the text ticket; then waits a moment and cuts the paper. False when the
// text could not reach its port or the paper could not be cut: told to the user, or put in
// `error` when one is given.
bool Imprimir_Ticket_Escritorio(const Documento_Ticket& d, bool Imprime_Totales, QString* error = nullptr);
// Installs it as the desk editor's ticket printing (main()).
void Instala_Imprimir_Ticket();

// The wait before the paper cut, in milliseconds (3000; tests shorten it). Gives the old one back.
int Fija_Espera_Corte(int milisegundos);

// The graphic ticket on the printer named `Impresora` (the current one when none has that name),
// in centimetres, each element in its font; `Impresora` holds the series' printer afterwards.
// The printer that was current before is current again at the end.
void Imprimir_Ticket_Grafico(const Documento_Ticket& d, QString& Impresora, bool EsFactura, bool Imprime_Totales);
// The text ticket sent to the series' port or printer. False with `error` set when the port
// could not be written.
bool Imprimir_Ticket_No_Grafico(const Documento_Ticket& d, bool EsFactura, bool Imprime_Totales,
                                QString* error = nullptr);
// The older text ticket layout.
bool Imprimir_Ticket_Antiguo(const Documento_Ticket& d, QString* error = nullptr);

// Sends a built text ticket to its writer.
bool Envia_Texto_Ticket(const Salida_Texto_Ticket& s, QString* error = nullptr);

// Prints the customer block on the current printer, in its current font and scale, every line
// from x = `longMargen`: the name wrapped to the width of `Caracteres` letters A and, for a
// customer on file when the default series prints customer data, the tax id, the street, the
// postcode and town, and the province when it differs from the town.
void Imprime_Datos_Clientes_Grafico(const QString& Cliente, int Caracteres, const QString& NFormSub,
                                    double longMargen);

} // namespace Universal
