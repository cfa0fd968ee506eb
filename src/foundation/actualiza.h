#pragma once
#include <QString>
#include <QVariant>

// The schema upgrade run at every start: the drawer log "Cajon.mdb", the master database
// "Ventas.mdb" with the rows the system expects, the yearly databases, and the schema steps of
// the other areas, in a fixed order. No version is stored: every start runs it all, and a step
// already made fails harmlessly and skips its follow-up.
namespace Principal {

// The whole upgrade. Called once per start, before the sellers are listed; shows nothing and
// reports nothing (the caller shows the busy pointer around it).
void Actualiza();

// Its stages, in the order Actualiza runs them.
void Crea_Cajon();
void Actualiza_Ventas();
// Main pass over the yearly databases of ten years back to ten ahead.
void Actualiza_Bases_Anuales();
// The fixed tax amounts of the document headers (a hundred years back to five ahead).
void Actualiza_Impuestos_Fijados();
// The absolute discount: table TDescAbs of "Ventas.mdb", and its kind and amount in the document
// headers (a hundred years back to a hundred ahead).
void Actualiza_Descuentos_Absolutos();
// The table Imagenes of "Ventas.mdb" (pictures attached to records).
void Crea_Tabla_Imagenes();
// Last: whatever table or column of the current yearly layout a yearly file of the main pass's
// years still lacks (an older file's repair orders, say), added empty. Runs after every step
// that fills the columns it adds, so their fills of old rows stand.
void Completa_Bases_Anuales();

// Fills CodCli of the header table `Tabla` of the yearly database `BaseDatos` (a bare file name)
// from the party of the same name: a customer's Codigo when EsCliente, else a supplier's. Any
// other name than a header table of the yearly layout is left alone.
void Rellena_CodCli(const QString& Tabla, const QString& BaseDatos, bool EsCliente);

// The ticket price of a net price: Neto × Factor cut down to whole cents, computed on the
// decimals both read as (the factor as the text the statements give it), so that 0.70 at 1.1
// gives 0.77. A Null net price gives Null.
QVariant Precio_Ticket(const QVariant& Neto, float Factor);

} // namespace Principal
