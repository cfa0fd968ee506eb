#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "sales/Totales.h"

namespace platform {
class Database;
}

// What the sale documents of a day (or of a range of days) sold and took, read once for every
// figure that adds a day up: the closings, the cash count, the sales reports and the profit. It
// is read from the record the saves write (sales/Cobros_Registro.h): each sale once, on the day
// it was made, whichever document holds it now; money on the day and by the method it was
// taken; the change out of the drawer in cash. Amounts are whole cents of the active currency.
namespace Ventas_Dia {

// What one payment method took of a document, net of the change given back.
struct Parte {
    QString Forma;           // the method's name ("" when the document names none)
    QString Banco;           // its bank ("Caja" for the cash box; "Vales" for a voucher)
    qint64 Centimos = 0;
    // Cash by its method: "Efectivo", or (a shop without it) the method the payment windows take
    // notes and coins to when its bank is the cash box; never a card or a voucher, whatever bank
    // each is booked to.
    bool Efectivo = false;
    bool Vale = false;       // paid by a voucher
    // Taken: not a "Pendiente" part, of a document whose payment was taken.
    bool Cobrado = true;
    // The closing's line it goes on: its bank when taken, else "Pendiente".
    QString Cuenta() const;
};

inline const QString kCuentaPendiente = QStringLiteral("Pendiente");

// A stored line, kept when asked (Opciones::Lineas).
struct Linea {
    QString Codigo;              // CBarras ("" when Null)
    QString Cantidad;            // as stored
    std::optional<double> Tasa;  // unset when Null
    double Importe = 0;          // its amount as stored (TotalMon of the active currency)
    // A day read line by line from the record: what it booked of the line with its VAT (a net
    // line's raised by its rate), unrounded; a credit note of a till's sale at net prices gives
    // back what the till booked, which no net amount in cents may give back.
    std::optional<double> Con_Iva {};
    // A day read line by line from the record: the cents of the document's payable the line held
    // (its taxes, final discount and withholding taken) as its save booked them; a line given back
    // gives back what it held then.
    std::optional<qint64> Del_Pagable {};
};

struct Documento {
    QString Tipo;            // "Ticket", "Alb" or "Fact"
    qint64 Numero = 0;
    QString Serie;
    QDate Fecha;
    // Its own date as stored (a deleted one's as kept), when the record read it: a day other than
    // Fecha holds a later change of it (an edit, a deletion's give-back), no sale made then.
    QDate Fecha_Documento;
    QString Hora;            // as stored ("" when none)
    QString Cliente;
    QString Pago;            // the stored payment text
    qint64 A_Pagar = 0;      // the stored total (payable)
    // Collected: its payment was taken (the till took it, its slots hold what was handed over,
    // or its state digit is "1") and not all of it is "Pendiente". What was not taken is not in
    // the drawer.
    bool Cobrado = true;
    bool Iva_Incluido = false;
    qint64 Cambio = 0;       // change given back (in cash)
    std::vector<Parte> Pagos; // add up to A_Pagar
    // The totals the document's stored lines, labour and header give (Universal::Calcula_Totales,
    // as the VAT report takes them), per rate.
    Universal::Totales Totales;
    qint64 Efectivo() const;   // cash kept in the drawer (0 when not collected)
    int Ano = 0;             // the yearly file it was read from
    QString Vendedor;
    qint64 Base = 0;         // the stored base (Importe), as the save wrote it from the totals
    double Iva = 0;          // the header's rate as stored
    // Counted by another document: a source carried by the document it was passed into, or a
    // document made on a later day from sources that stay on their own days. Read only when
    // asked (Opciones::Llevados).
    bool Llevado = false;
    // The day holds only money taken for it (a later payment, or a change undone the same day that
    // moved money between methods): no sale of that day, which the figures by sale (hours, profit)
    // leave out.
    bool Solo_Cobro = false;
    // The day a deleted document was deleted: it holds what the deletion gave back of earlier days
    // (what that day held went with it), no sale made then, also on its own date.
    bool Dia_Del_Borrado = false;
    // Deleted since: its rows, on every day, are kept under a key of their own; a document given
    // its number later is another one (no step of its chain is this one's).
    bool Borrado = false;
    // The payable the document stores now; A_Pagar is what the day holds of it (the record's),
    // Base and the lines are taken in that proportion, Totales are the stored document's. For a
    // document followed line by line, the day's own: its payable and rates of that day.
    qint64 Pagable = 0;
    // Then the stored document's own per-rate totals and payable (else empty and 0: Totales and
    // Pagable are those): what money taken that day for a sale of another day spreads over.
    std::vector<Universal::Tasa_Totales> Tasas_Guardadas;
    qint64 Pagable_Guardado = 0;
    // Its stored TotalMon1 and TotalMon2 in cents, as the file holds them (a Null as 0), when
    // asked (Opciones::Dos_Totales); nullopt when either is out of the money range.
    std::optional<std::pair<qint64, qint64>> Totales_Monedas;
    std::vector<Linea> Lineas;   // only when asked (Opciones::Lineas)
    bool Con_Obra = false;       // the stored document holds labour (read with Opciones::Totales)
    double Horas_Obra = 0;       // the hours of its labour lines, as stored (the same)
    bool Lineas_Leidas = true;   // false when the file has no line table for its type
};

struct Opciones {
    bool Tickets = true;
    bool Albaranes = true;
    bool Facturas = true;
    // Delivery notes only when collected (the others are counted by the invoice they go into):
    // documents the record does not know only; the record counts a sale on the day it was made.
    bool Albaranes_Cobrados = false;
    // The delivery notes left owed that the record knows only as nothing (the upgrade left them
    // out where the closing's settings said so, "Cierre albaranes"), each a sale of its day, owed,
    // as stored (Lee, Suma_Dias): for the readers that count every delivery note on its day.
    bool Albaranes_Debidos = false;
    // Also the documents carried by the one they were passed into, marked Llevado (for a
    // figure of one type alone, as the tickets of an hour); Total and Efectivo leave them out.
    bool Llevados = false;
    // Each sale under the document that holds it now (passed on, grouped), on the day it was
    // made: for the figures by document type and customer. Else under the one that made it.
    bool Titular = false;
    bool Lineas = false;    // keep each document's lines
    // The per-rate totals worked out from the lines (false: the headers alone, Totales empty).
    bool Totales = true;
    // The payment split. False (the figures by sale: hours, customers, profit): only the record's
    // sale rows are read: Pagos empty, Cambio and Efectivo 0, Cobrado false for what the record
    // holds (Pago kept). A day that only took money for a document (Solo_Cobro) is left out: a day
    // with no sale row of it reads as nothing, as does one whose sale rows and lines add up to
    // nothing (the whole reading gives it as Solo_Cobro). One whose sale rows add up to nothing but
    // whose lines do not is kept when that day's payments of it do not, as the whole reading keeps it.
    bool Pagos = true;
    // The header's texts a report may leave unread (left empty, also a deleted document's): each
    // read costs on a year. Without these, Totales and Lineas, only the payables and payments are
    // read (Base and the header's texts left empty).
    bool Hora = true;
    bool Cliente = true;
    bool Vendedor = true;
    // Both stored totals of each stored document (Documento::Totales_Monedas).
    bool Dos_Totales = false;
    // When set, each document is handed to it as it is read and none is kept (Documentos stays
    // empty): a long range summed without holding it.
    std::function<void(const Documento&)> Cada;
};

// Where a stored amount outside the money range lies: the document and the column.
struct Importe_Danado {
    int Ano = 0;
    QString Tipo;       // "Ticket", "Alb" or "Fact"
    qint64 Numero = 0;
    QString Serie;
    QString Campo;      // the column, "TotalMon1" or a line's "TotalMon1 de una línea"
    double Valor = 0;
};
// "La factura 12 de la serie A de 2026.mdb guarda un importe no válido (1E+20) en TotalMon1"
QString Texto_Importe_Danado(const Importe_Danado& d);

struct Resultado {
    std::vector<Documento> Documentos;   // by type (tickets, delivery notes, invoices), then by year, as stored
    QList<int> No_Leidos;                 // yearly files that could not be read
    // The first amount outside the money range that left its file unread, when that is why.
    std::optional<Importe_Danado> Danado;
    qint64 Total() const;                 // the payables (carried documents left out)
    qint64 Efectivo() const;              // cash kept of the collected documents (the same)
    // What each closing line took (Parte::Cuenta), of the counted documents.
    QHash<QString, qint64> Cuentas() const;
    // What parts paid by methods that are not cash took while booked to the cash box: not in the
    // drawer.
    qint64 No_Efectivo_En_Caja() const;
};

// Whether the day sold the document, for the figures of sales made (tickets by hour): not a day
// of money alone, on its own date (a later change sells none) and not the day it was deleted.
bool Vendido_Ese_Dia(const Documento& d);

// What a day sold of a document by rate, as it takes its base (Documento::Base): the day's own
// rates (a document followed line by line), else the stored document's, in the proportion of what
// the day sold to its payable.
std::vector<Universal::Tasa_Totales> Tasas_Vendidas(const Documento& d);

// What each of the documents `Numeros` of type `Tipo`, series `Serie` and year `Ano` sold of its
// own, by rate, over every day the record holds of it: each day read as Lee reads it for the
// figures by sale (Tasas_Vendidas), so a document holding the sales of others (a ticket made from
// a quote that holds a ticket's sale) keeps only what it added to them; with the days of the
// delivery notes whose sales it holds through quotes and notes (no ticket or invoice between),
// which no other declares. By number; a document with no day of sales is left out. Nullopt when
// the record could not be read.
std::optional<QHash<qint64, std::vector<Universal::Tasa_Totales>>> Ventas_Propias(platform::Database& db, int Ano, const QString& Tipo,
                                                                                  const QString& Serie, const QList<qint64>& Numeros);

// The documents of [Desde, Hasta) of `Serie` (every series when unset), on the caller's
// connection ("Ventas.mdb" main; each yearly file reached as Cierres::Alias_Ano gives it): one
// per document and day the record holds, dated that day; a deleted one as the record names it.
Resultado Lee(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
              const Opciones& o = {});
// What the payment parts of [Desde, Hasta) add up to, grouped by method, bank and state (a Parte
// each, Cuenta() as for a document's): the bank sums of the closings, of the types `o` asks. One
// grouped pass over the record when it knows every document of the range; else the documents
// read as Lee reads them.
struct Partes_Sumadas {
    std::vector<Parte> Partes;
    QList<int> No_Leidos;
};
Partes_Sumadas Suma_Partes(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                           const Opciones& o = {});

// What the parts of a document's day that `Cuales` picks took, by rate (Base, Recargo and Importe
// in the active currency, unrounded, the surcharge's rate; Iva left 0): what they paid of the day's own sale on the
// day's rates, the rest (money for a sale of another day, or given back for one) on the stored
// document's. The parts of the sign of the day's sale pay it, each in proportion. They add up to
// what the parts took whenever the document has rates.
std::vector<Universal::Tasa_Totales> Tasas_Tomadas(const Documento& d, const std::function<bool(const Parte&)>& Cuales);

// What the stored document's withholding (Totales.Retencion, on its stored percent) kept of
// `Tomado`, a part of its payable, in cents: the withholding in the proportion `Tomado` bears to
// the payable after it. 0 without a withholding.
qint64 Retencion_Tomada(const Documento& d, qint64 Tomado);

// Amounts in the active currency as whole cents (Centimos) that add up to `Total` when they round
// to within a cent each of it: the cents the rounding leaves over go to the largest remainders
// (the first of equals). Farther off, each as it rounds.
std::vector<qint64> Centimos_Sumando(const std::vector<double>& Importes, qint64 Total);

// What each of a document's lines (Opciones::Lineas, with Opciones::Totales) sold of its day, in
// cents and in their order: its amount with its taxes (a net line raised by its rate and the
// surcharge the document charges at that rate; a ticket's and a VAT-included one's as they are;
// a day read from the record, from what it booked, Linea::Con_Iva),
// in the proportion of what the day sold to what its lines hold (that day's discount and
// withholding); a day read from the record whose lines each kept what they held of the payable
// (Linea::Del_Pagable), adding up to what it sold, takes those; the cents the rounding leaves go
// on the last line with an article, so that the lines add up to what the day sold of them. Labour is no line's: with labour, the stored
// document's absolute discount comes off in proportion.
std::vector<qint64> Importes_Lineas(const Documento& d);

// One stored sale document of year `Ano` with its lines and per-rate totals, as Lee reads it
// (nullopt when it is not there or cannot be read); and the text that keeps it once deleted, and
// back, so that the days that counted it keep their articles and rates.
std::optional<Documento> Lee_Documento(platform::Database& db, int Ano, const QString& Tipo, qint64 Numero, const QString& Serie);
QString Texto_Documento(const Documento& d);
std::optional<Documento> Documento_De_Texto(const QString& Texto);

// What each day of [Desde, Hasta) sold (the payables) and took (its payment parts grouped by
// method, bank and state), of the types `o` asks, each sale under the document that made it: the
// figures by day. One grouped pass over the record when it knows every document of the range;
// else the documents read as Lee reads them.
struct Dia_Sumado {
    QDate Fecha;
    qint64 Venta = 0;
    std::vector<Parte> Partes;
};
struct Dias_Sumados {
    std::vector<Dia_Sumado> Dias;   // in date order
    QList<int> No_Leidos;
};
Dias_Sumados Suma_Dias(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                       const Opciones& o = {});

// The same worked out from the stored headers, payments and links, the change out of the cash
// as Reparte_Pagos reads it: what the upgrade records for the documents stored before it, and
// what a file without the record reads.
Resultado Lee_Guardados(platform::Database& db, const QDate& Desde, const QDate& Hasta, const std::optional<QString>& Serie,
                        const Opciones& o = {});

// The payments of a stored header: its slots (amounts handed over) less the change, which goes
// out of the drawer in cash (off the last cash slot, else a cash part of its own); without slots the whole payable under the method Pago names
// (the shop's cash when Cobrado_Sin_Forma). `bancos`
// gives the bank of a method name; `Forma_Efectivo` is the shop's cash method when it has none
// named "Efectivo" (Forma_Efectivo below).
std::vector<Parte> Reparte_Pagos(const QString& Pago, const std::vector<std::pair<QString, qint64>>& Huecos, qint64 A_Pagar,
                                const std::function<QString(const QString&)>& bancos, qint64* Cambio = nullptr,
                                const QString& Forma_Efectivo = {}, const QString& Tipo = QStringLiteral("Fact"));

// A stored amount in whole cents, rounded to the cent (Monedas); nullopt outside the money range
// (a damaged or foreign file's amount), never wrapped. The one conversion the day's figures, the
// closings and the reports use.
std::optional<qint64> Centimos(double Importe);
// What a save refuses so that the day's figures can read the document back: a total, payment or
// line amount outside the money range.
bool Importes_En_Rango(const std::vector<double>& Importes);
inline const QString kMsgImporteFueraDeRango = QStringLiteral(
    "El importe del documento o el de alguna de sus líneas pasa de 999.999,99. No se ha guardado el documento.");

// The method the payment windows take notes and coins to, when its bank is the cash box ("" else).
QString Forma_Efectivo(platform::Database& db);
// The shop's cash: Forma_Efectivo (else "Efectivo") and its bank (else "Caja").
struct Lugar_Efectivo {
    QString Forma, Banco;
};
Lugar_Efectivo Efectivo_De(platform::Database& db);
// Money taken under a method no reader lists (a document stored collected with a method the list
// lacks, or one without a bank) is the shop's cash. Every other part as it is, one naming no
// method too: a held ticket's, which took nothing yet (another sale collected naming none is
// recorded as cash, Cobrado_Sin_Forma).
Parte Sin_Lugar_En_Efectivo(const Parte& p, const Lugar_Efectivo& Efectivo);

// Whether a sale document of `Tipo` ("Ticket", "Alb", "Fact") with link `Envio` is carried by the
// document it was passed into: a ticket passed into an invoice, a delivery note passed into an
// invoice or a ticket; an invoice never.
bool Llevado(const QString& Tipo, const QString& Envio);
// The same by the two types: a sale of `Origen` passed into a document of `Destino`.
bool Lleva(const QString& Origen, const QString& Destino);

// The method name of a payment text without its state digit ("1Efectivo" is "Efectivo").
QString Nombre_Forma(const QString& Pago);
// Whether a document's payment text says collected: not "Pendiente", and no state digit "0"
// (but on a ticket, which is paid at once, or when its slots hold what was handed over:
// `Huecos_Tomados`, a slot with an amount under a method other than "Pendiente").
bool Cobrado(const QString& Tipo, const QString& Pago, bool Huecos_Tomados = false);
// Whether a sale other than a ticket is stored collected (state digit "1") naming no method, as
// older saves let it be: it took cash, wherever it is read (Reparte_Pagos gives its untaken
// slots' part to the shop's cash). A ticket stored so is held (En_Espera): it took nothing yet.
bool Cobrado_Sin_Forma(const QString& Tipo, const QString& Pago);
// Whether a document is a ticket held at the desk ("Venta en espera"): stored with the state digit
// "0" and no slot holding an amount. It took no money: it reads as one held at the till, a sale
// under no method, until it is paid.
bool En_Espera(const QString& Tipo, const QString& Pago, bool Huecos_Con_Importe);

// A header's stored single-precision rate as the number of its text (5.2, not 5.19999).
double Tasa_Guardada(double valor);

// The figures of one stored document for Universal::Calcula_Totales: its header, its lines
// (amount, rate) and its labour totals.
struct Cabecera_Guardada {
    QString Tipo;
    bool Iva_Incluido = false;
    double RecEq = 0;          // the header's surcharge rate (a ticket carries none here)
    double Iva_Fijado = -1;
    double REq_Fijado = -1;
    double Tasa_Documento = 0;
    double Descuento_Abs = 0;
    double Retencion = 0;      // withholding in percent (Null as 0)
};
struct Contexto_Totales {
    double Tasa_Defecto = 21;
    double Decimales_Totales = 2;
    double Decimales_Articulo = 2;
};
Contexto_Totales Lee_Contexto(platform::Database& db);
void Datos_Guardados(const Cabecera_Guardada& c, const Contexto_Totales& x, Universal::Datos_Totales& d);

// A sale document as its save just wrote it, read as Lee_Documento reads it back (its payable,
// base, lines and per-rate totals) without reading it: its header's figures and each line's
// columns as they were bound (a column left unbound as Null: a rate -1, an amount 0), its labour's
// totals. Nullopt where that reading leaves it unread (an amount outside the money range).
struct Linea_Escrita {
    QString Codigo;     // "" for Null
    QString Cantidad;   // "" for Null
    double Tasa = 0;
    QString Importe;    // TotalMon of the active currency, as bound
};
struct Escrito {
    Cabecera_Guardada Cabecera;   // the rates as bound (as stored: Tasa_Guardada is taken here)
    double A_Pagar = 0;           // TotalMon of the active currency
    double Base = 0;              // Importe
    std::vector<Linea_Escrita> Lineas;
    std::vector<double> Obra;     // each labour line's Total
    double Horas_Obra = 0;        // its labour lines' hours as stored (Tasa_Guardada), added up
};
std::optional<Documento> Lee_Escrito(platform::Database& db, const Escrito& e);

} // namespace Ventas_Dia
