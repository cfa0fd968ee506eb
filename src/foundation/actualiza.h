#pragma once
#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

// The schema upgrade run at every start: the drawer log "Cajon.mdb", the master database
// "Ventas.mdb" with the rows the system expects, the yearly databases, and the schema steps of
// the other areas, in a fixed order. No version is stored: every start runs it all, and a step
// already made fails harmlessly and skips its follow-up.
//
// Every stage has a form that runs on a connection it is given (opened on the file it upgrades,
// outside a transaction: each step takes its own), and one that opens its files.
namespace Principal {

// The whole upgrade. Called once per start, before the sellers are listed; shows nothing and
// reports nothing (the caller shows the busy pointer around it).
void Actualiza();

// Its stages, in the order Actualiza runs them.
void Crea_Cajon();
// The steps of "Ventas.mdb". Some steps of other areas that it runs open their own files
// (the price levels, the tax rate of the yearly line tables).
void Actualiza_Ventas();
void Actualiza_Ventas(platform::Database& ventas);
// Main pass over the yearly databases of ten years back to ten ahead; the connection form on
// one yearly file, with the default series for its old movements. The party codes of old
// documents are read from "Ventas.mdb", attached as "ventas" for that step unless the caller
// attached it.
void Actualiza_Bases_Anuales();
void Actualiza_Base_Anual(platform::Database& ano, const QString& Serie_Defecto);
// The fixed tax amounts of the document headers (a hundred years back to five ahead); the
// connection form on one yearly file.
void Actualiza_Impuestos_Fijados();
void Actualiza_Impuestos_Fijados(platform::Database& ano);
// The absolute discount: table TDescAbs of "Ventas.mdb", and its kind and amount in the document
// headers (a hundred years back to a hundred ahead). The connection forms: the table on
// "Ventas.mdb", the columns on one yearly file.
void Actualiza_Descuentos_Absolutos();
void Actualiza_Descuentos_Absolutos(platform::Database& ventas);
void Actualiza_Descuentos_Absolutos_Ano(platform::Database& ano);
// The table Imagenes of "Ventas.mdb" (pictures attached to records).
void Crea_Tabla_Imagenes();
void Crea_Tabla_Imagenes(platform::Database& ventas);

// Fills CodCli of the header table `Tabla` of the yearly database `BaseDatos` (a bare file name)
// from the party of the same name: a customer's Codigo when EsCliente, else a supplier's. Any
// other name than a header table of the yearly layout is left alone. The connection form on the
// yearly file with "Ventas.mdb" attached as "ventas".
void Rellena_CodCli(const QString& Tabla, const QString& BaseDatos, bool EsCliente);
void Rellena_CodCli(platform::Database& ano, const QString& Tabla, bool EsCliente);

// The ticket price of a net price: Neto × Factor cut down to whole cents, computed on the
// decimals both read as (the factor as the text the statements give it), so that 0.70 at 1.1
// gives 0.77. A Null net price gives Null.
QVariant Precio_Ticket(const QVariant& Neto, float Factor);

} // namespace Principal
