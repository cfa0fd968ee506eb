#pragma once
#include <QString>

// The foundation's own steps of the schema upgrade run at every start (the sequence is
// Principal::Actualiza, shell/Actualiza.h): the drawer log "Cajon.mdb" and the yearly databases.
// No version is stored: every start runs them all, and a step already made fails harmlessly and
// skips its follow-up.
namespace Principal {

void Crea_Cajon();
// Main pass over the yearly databases of ten years back to ten ahead. The movements of an old
// file that lacks their series go into `Serie_Defecto`.
void Actualiza_Bases_Anuales(const QString& Serie_Defecto);
// The fixed tax amounts of the document headers (a hundred years back to five ahead).
void Actualiza_Impuestos_Fijados();
// The absolute discount: table TDescAbs of "Ventas.mdb", and its kind and amount in the document
// headers (a hundred years back to a hundred ahead).
void Actualiza_Descuentos_Absolutos();
// Last: whatever table or column of the current yearly layout a yearly file of the main pass's
// years still lacks (an older file's repair orders, say), added empty. Runs after every step
// that fills the columns it adds, so their fills of old rows stand.
void Completa_Bases_Anuales();

// Fills CodCli of the header table `Tabla` of the yearly database `BaseDatos` (a bare file name)
// from the party of the same name: a customer's Codigo when EsCliente, else a supplier's. Any
// other name than a header table of the yearly layout is left alone.
void Rellena_CodCli(const QString& Tabla, const QString& BaseDatos, bool EsCliente);

} // namespace Principal
