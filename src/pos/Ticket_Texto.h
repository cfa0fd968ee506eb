#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "sales/DocumentoTicket.h"
#include "sales/Totales.h"
#include "pos/ConfTicket.h"

// Text tickets: the whole ticket as one text of lines joined by CR LF, each at most the series'
// characters per line (the writers add the margin), and where it goes.
namespace Universal {

// A text ticket ready for its writer.
struct Salida_Texto_Ticket {
    QString Texto;                  // as handed to the writer
    bool Impresora_Windows = false; // a printer of the system (else a port)
    QString Destino;                // printer name or port text
    QString Serie_Salida;           // series whose margin the writer adds
};

// The settings file of a series as the ticket printers read it (created when missing), the
// shop's identity in place of placeholders (ConfTicket::Con_Identidad); a line the file does
// not hold reads as an empty text.
ConfTicket::Conf_Ticket Lee_Conf_Impresion(const QString& Serie);
// The leading number of a settings line, to the nearest whole number (halves to even).
int Entero_Conf(const std::optional<QString>& Linea);

// Text layout helpers: cut to n characters; padded with blanks at the end or the start up to n
// characters (a longer text is left as it is).
QString Corta_Texto(const QString& Texto, int n);
QString Alinea_Izquierda(const QString& Texto, int n);
QString Alinea_Derecha(const QString& Texto, int n);
// A caption and an amount on a line of `Ancho` characters, the amount at its end, a blank at
// least between them; a caption too long is wrapped at blanks (Basico::Linea_Importe_Ticket).
QString Linea_Importe(const QString& Resena, const QString& Importe, int Ancho);

// Amounts as the tickets print them: an article's price and a final amount in the active
// currency.
QString Importe_Articulo(double v);
QString Importe_Final(double v);

// The company block of a text ticket: the name, then its data lines, each cut to `W` characters.
QString Empresa_Texto(const ConfTicket::Conf_Ticket& c, int W);
// The footer of a text ticket: the clerk's caption and name (when the footer has a caption) and
// the message, each after a blank line.
QString Pie_Texto(const ConfTicket::Conf_Ticket& c, const QString& Dependiente, int W);
// The loyalty lines a ticket of `Cliente` for `Total` prints at its end, each after CR LF ("" when
// it prints none).
QString Puntos_Texto(const QString& Nombre_Form, const QString& Cliente, double Total);
// The end of a text ticket: the feed lines (a dot on each when the writer is a printer of the
// system exactly when `puntosEnWindows`) and the writer's destination, `serieSalida`'s margin.
Salida_Texto_Ticket Salida_Texto(QString T, const ConfTicket::Conf_Ticket& c, bool puntosEnWindows,
                                 const QString& serieSalida);

// The column heading of a text ticket from the three captions (each already cut to the width):
// the first caption padded or shortened so that the line fits, bars after the first two.
struct Cabecera_Texto {
    QString A, B, C;   // A and B with their bars
};
Cabecera_Texto Cabecera_Columnas(QString A, QString B, QString C, int Ancho);

// Tax breakdown of the desk document by the documents' totals rule (sales/Totales.h): the
// lines' amounts, taxes included or net as the document's prices are (a ticket's always include
// them), per rate in order of first appearance, the surcharge when the party carries it and the
// document discount (while its panel shows) spread over the rates.
Datos_Totales Datos_Desglose(const Documento_Ticket& d);
Totales Desglose_Documento(const Documento_Ticket& d);
// The totals block of a desk ticket as captions and amounts: the total (`Resena_Total`), and with
// `Desglose` the breakdown per rate, the withholding, and, with a document discount, the discount
// and the payable of the totals rule; without it the discount and the payable as shown.
std::vector<std::pair<QString, QString>> Totales_Impresos(const Documento_Ticket& d, const QString& Resena_Total,
                                                          bool Desglose);
// Captions of the breakdown lines.
QString Resena_Base(const Tasa_Totales& t, size_t Tasas);
QString Resena_Cuota(const Tasa_Totales& t);
QString Resena_Recargo(const Tasa_Totales& t);
// The withholding's caption ("Retención(15 %):"); it prints as an amount taken off.
QString Resena_Retencion(double Porcentaje);

// The amount of a text as the tickets read it: its leading number, with a decimal point.
double Valor_Texto(const QString& Texto);

// The desk text ticket of a document. With `EsFactura` the invoice title replaces the number
// caption and the breakdown is always printed; without `Imprime_Totales` no prices, amounts,
// totals, payments or change (gift ticket). The loyalty lines go inside the ticket, before the
// feed lines.
Salida_Texto_Ticket Texto_Ticket_No_Grafico(const Documento_Ticket& d, bool EsFactura, bool Imprime_Totales);
// The older text ticket: always with totals, no customer block, the default series' width.
Salida_Texto_Ticket Texto_Ticket_Antiguo(const Documento_Ticket& d);

// Sends a text ticket to its port (the printer-of-the-system writer lives with the windows).
// False with `error` set when the port could not be written.
bool Envia_Texto_Puerto(const Salida_Texto_Ticket& s, QString* error = nullptr);

} // namespace Universal
