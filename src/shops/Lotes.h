#pragma once
#include <QString>
#include <vector>

// Lots, expiry dates and serial numbers of articles: the kind an article asks for, which
// purchase lines the units in stock came from and the lot texts of the latest sales. The
// notices the saves write are in sales/Avisos_Caducidad.h.
namespace Lotes {

// Schema step of the start-up upgrade: the table Avisa_Caducidades of "Ventas.mdb" (the expiry
// notices of purchased lots) when missing, with the document's number, series and year; notices
// stored without a year take those of the purchase they name (0 when none is found); the table
// Avisa_Devoluciones of what returns took off the lots, where rows below 0 move.
void Actualiza_Avisos_Caducidad();

// The lot kind of the article of that code in "Ventas.mdb" (0 when none or unreadable).
int Devuelve_Tipo_Lote(const QString& codigo);
// The heading of the lot column for a kind ("" outside 1 to 4).
QString Titulo_Lote(int tipo);

// A row of the units in stock: the lot text and the units.
struct Fila_Stock {
    QString Lote;
    QString Unidades;
    bool operator==(const Fila_Stock&) const = default;
};
// The units in stock `Uds` matched against the article's purchase lines, newest first, over
// the year files up to this year: delivery note lines (those not passed into an invoice, which
// carries them), then invoice lines, each year by number downwards. Lines below 0 (credit
// notes, returns to the supplier) take their units off the lines of the same lot text, newest
// first, and show no row: a lot returned whole is not named. A line used in part shows the
// units left (Numero_SQL), one used whole its quantity as stored; units no line explains end
// in a row "?". Years and tables that cannot be read add nothing.
std::vector<Fila_Stock> Unidades_En_Stock(const QString& codigo, double Uds);

// A row of the sales history: the lot text, the document ("Fact.  57 A /  03/02/2009") and the
// units as stored.
struct Fila_Venta {
    QString Lote;
    QString Documento;
    QString Unidades;
    bool operator==(const Fila_Venta&) const = default;
};
// For each year from `Hasta` down to `Desde`, the article's line of the highest number among
// tickets, delivery notes and invoices, each type whose document was not passed on.
std::vector<Fila_Venta> Historial_Ventas(const QString& codigo, int Desde, int Hasta);

} // namespace Lotes
