#pragma once
#include <QString>

namespace platform {
class Database;
}

// The foundation's own steps of the schema upgrade run at every start (the sequence is
// Principal::Actualiza, shell/Actualiza.h): the drawer log "Cajon.mdb" and the yearly databases.
// No version is stored: every start runs them all, and a step already made fails harmlessly and
// skips its follow-up. Every stage has a form that runs on a connection it is given (opened on
// the file it upgrades, outside a transaction: each step takes its own), and one that opens its
// files.
namespace Principal {

void Crea_Cajon();
// The indexes of "Ventas.mdb" and the small databases that a file lacks (those of the yearly
// files come with Completa_Bases_Anuales). Cheap when they are all there.
void Crea_Indices();
// Main pass over the yearly databases of ten years back to ten ahead; the connection form on
// one yearly file. The movements of an old file that lacks their series go into `Serie_Defecto`.
// The party codes of old documents are read from "Ventas.mdb", attached as "ventas" for that
// step unless the caller attached it.
void Actualiza_Bases_Anuales(const QString& Serie_Defecto);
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
// Last: whatever table or column of the current yearly layout a yearly file of the main pass's
// years still lacks (an older file's repair orders, say), added empty. Runs after every step
// that fills the columns it adds, so their fills of old rows stand.
void Completa_Bases_Anuales();
// Gives the repeated movement IDs of one yearly file new ones past the highest (the first row
// of each ID, in date and number order, keeps it), so that the unique index on them can be
// made; IDs that do not repeat stay. On the caller's connection to that file.
bool Renumera_ID_Movimientos(platform::Database& ano);

// Fills CodCli of the header table `Tabla` of the yearly database `BaseDatos` (a bare file name)
// from the party of the same name: a customer's Codigo when EsCliente, else a supplier's. Any
// other name than a header table of the yearly layout is left alone. The connection form on the
// yearly file with "Ventas.mdb" attached as "ventas".
void Rellena_CodCli(const QString& Tabla, const QString& BaseDatos, bool EsCliente);
void Rellena_CodCli(platform::Database& ano, const QString& Tabla, bool EsCliente);

} // namespace Principal
