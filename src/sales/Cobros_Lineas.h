#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "sales/Cobros_Registro.h"
#include "sales/Ventas_Dia.h"

namespace platform {
class Database;
}

// What each day sold of a document, line by line ("Cobros_Lineas" of "Ventas.mdb", beside the
// record of money taken): a change of a stored document's lines on a later day adds or gives back
// its own lines and per-rate figures on the day of the change, so the earlier days keep the
// articles, units and rates they sold. A document is followed from its first save, one stored
// before (or by another program) from the first save that changes or deletes it (Completa, before
// its rows are rewritten); one not followed has no rows and its days read it as stored. A change
// another program made is told at the start that takes it. Each row is the difference the day
// made: its lines (amounts with their VAT and the cents of the payable each held, a removed line
// with units and amounts of the other sign), its rates, its base and payable.
// A row dated "" holds what a document known from before held over several days (no day of its
// own): those days take their share of it; one dated "0", what one holds on no day of sales (a
// document holding the sales of others and adding nothing to them), which no day reads.
// Written on the caller's connection and unit of work.
namespace Cobros_Lineas {

inline const QString kTabla = QStringLiteral("Cobros_Lineas");

// Before a save changes or deletes a stored sale document: what it holds now becomes its days'
// lines (on its one day of sales, else as held over several), unless they are followed already.
// One holding the sales of others (passed on, grouped, at any depth) holds what they do not: they
// are followed first, each with what it holds beyond its own sources, so that a day a group's
// documents are read on (apart, or under the one holding them) finds each one's own lines.
// `Escrito`: the document as the save just wrote it (Ventas_Dia::Lee_Escrito), its lines not read back.
// `Abono_De`: the source a new credit note was made from. One that gives back the whole of a
// document holding the sales of others gives back on its day what they booked, line by line (not
// its own lines: net prices worked back from prices with VAT cannot give back each line's
// cents); what it stores beyond that is held on no day.
bool Completa(platform::Database& db, const Cobros_Registro::Clave& Doc, const Ventas_Dia::Documento* Escrito = nullptr,
              const Cobros_Registro::Clave* Abono_De = nullptr);
// After a save of a followed document wrote its lines: what they changed, beyond what it and the
// documents whose sales it holds kept so far, on `Dia`. `Antes`, when the save re-dated it: what
// its old date held moves to `Fecha`.
bool Anota(platform::Database& db, const Cobros_Registro::Clave& Doc, const QDate& Dia, const std::optional<QDate>& Antes,
           const QDate& Fecha);
// A followed document deleted: what earlier days held is given back on `Hoy` (what `Hoy` held
// goes; what it held on no day is no day's), and its rows take the series `Serie_Retirada` the
// record's rows take.
bool Devuelve(platform::Database& db, const Cobros_Registro::Clave& Doc, const QDate& Hoy, const QString& Serie_Retirada);
// A stored document moved to another number, series or year: its rows follow it.
bool Mueve(platform::Database& db, const Cobros_Registro::Clave& Antes, const Cobros_Registro::Clave& Ahora);

// The rows of [Desde, Hasta) and those held over several days, each handed to `cada` (its day,
// invalid for one held over several days; the document; what it holds, its lines' amounts with
// their VAT); those of a document of one row passed into no other and holding no other's sale
// left out (it holds what it stores). False when they could not be read; true with none when the
// table is not there.
bool Lee(platform::Database& db, const QDate& Desde, const QDate& Hasta,
         const std::function<void(const QDate&, const Cobros_Registro::Clave&, Ventas_Dia::Documento&&)>& cada);

// Adds what `b` holds to `a`: a line cancels the same line of the other sign, each rate's figures
// add up.
void Suma(Ventas_Dia::Documento& a, const Ventas_Dia::Documento& b);

// A document's lines with their VAT (a net invoice's amounts raised by each line's rate), and back
// into the form of a document of `Tipo` with or without VAT included, each line in cents (and
// what it holds with its VAT kept, Ventas_Dia::Linea::Con_Iva).
void A_Bruto(Ventas_Dia::Documento& d);
void De_Bruto(Ventas_Dia::Documento& d, const QString& Tipo, bool Iva_Incluido);

} // namespace Cobros_Lineas
