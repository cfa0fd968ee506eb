#pragma once
#include "documents/Graba_Documento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Grouping one party's pending delivery notes or tickets (or purchase delivery notes) into one
// invoice: the pending list and the invoice's rows. The sources are stamped by the invoice's
// save (Documento_Grabar::Origenes), only while still pending.
namespace FactSer {

// A pending document as the lists show it; number, series and kind travel with the row.
struct Pendiente {
    qint32 Numero = 0;
    QString Serie;
    QString Letra;                 // "A" delivery note, "T" ticket, "" purchase delivery note
    QString Fecha;                 // "dd/mm/yyyy"
    QString Cliente;
    QString FacturarA;             // its FacturarA, else its Cliente
    QString CodFacturarA;          // the code beside that name ("" when none is stored)
    QString Total;                 // "0.00", "" when Null
    // "15-B", or "15" without series.
    QString Texto() const;
};

// The kind code listed: "Alb" or "Ticket" on the sales side (`iCorrector` 1), "ACompra" else.
QString Tipo_Listado(int iCorrector, bool Tickets);

// The pending documents of a kind in the yearly file of `Ano`, of the party when not empty (its
// own with no other party to invoice, or those invoiced to it), in the file's order; nullopt
// when the year has no file or it cannot be read. The first leaves out a sale an invoice holds
// (an invoice passed into it, Cobros_Registro::Factura_Llevada), and of customers of one name
// keeps those of the customer of `Codigo` (the first of the name when none bears it): a
// document names its customer by the code beside the name, else it is the first's
// (Clientes::Codigo_Nombrado).
std::optional<std::vector<Pendiente>> Acota(int Ano, const QString& Tipo, const QString& Parte,
                                            const QString& Codigo = QString());
std::optional<std::vector<Pendiente>> Acota(platform::Database& ano, const QString& Tipo, const QString& Parte);

// What grouped tickets were paid with: the method text (the one method, or "Mixto") and the
// slots summed per method (amounts handed over, change included).
struct Pago_Agrupado {
    QString Forma;
    std::array<QString, 3> FPago;
    std::array<double, 3> IPago{0, 0, 0};
};

// The invoice being built: its rows, its VAT-included box and the sources it stamps.
struct Factura_Agrupada {
    std::vector<Universal::Linea> Lineas;
    std::vector<Universal::Linea_Obra> Obra;   // the sources' labour lines, in their order
    bool Iva_Incluido = false;
    std::vector<Universal::Origen_Grabar> Origenes;
    // The tickets' payment, offered as the invoice's, collected. Unset (the desk chooses) when a
    // delivery note is grouped, a ticket left something owed or the methods need more than three
    // slots.
    std::optional<Pago_Agrupado> Pago;
    bool Sin_Pago = false;   // a source whose payment the invoice cannot carry was grouped
    double Cobrado = 0;      // what the grouped tickets asked (their payables)
};

// Adds one pending document to the invoice: a description row, then its lines priced by the
// rule (tickets and VAT-included delivery notes net, unless `Con_Iva`: "Facturar Iva Incluido"
// ticked while tickets are listed), its labour lines as stored (labour is always net), and the
// source to stamp. False when the year's file or the
// document is missing (nothing added).
bool Pasa_Documento_A_Factura(int Ano, int iCorrector, const Pendiente& p, bool Con_Iva, Factura_Agrupada& f);
// Whether the tickets' payment it carries adds up to the invoice's payable (true when it
// carries none): net prices can round the sum away from what was charged.
bool Pago_Cuadra(const Factura_Agrupada& f);
bool Pasa_Documento_A_Factura(platform::Database& ano, int Ano, int iCorrector, const Pendiente& p, bool Con_Iva,
                              Factura_Agrupada& f);

// The invoice the window makes of the documents chosen, in their order: prices with VAT when
// `Con_Iva`, or when net prices would round the tickets' payment away. `perdidos` gets the ones
// no longer found (nothing added for them).
Factura_Agrupada Agrupa(int Ano, int iCorrector, const std::vector<Pendiente>& elegidos, bool Con_Iva,
                        QStringList* perdidos = nullptr);
// How the desk editor opens for it: a new invoice (a purchase one when `iCorrector` is not 1)
// whose sources hold its stock (sign 0), so that its save moves only what its lines change.
Universal::Apertura Apertura_Factura(int iCorrector);

} // namespace FactSer
