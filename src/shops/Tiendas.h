#pragma once
#include <QString>

// Shops of "Ventas.mdb" (table Tiendas); the lookups the change files need are in
// foundation/Tiendas_consulta.h.
namespace Tiendas {

// Schema step of the start-up upgrade: the tables Tiendas (with TiendaAct, 0 on the shops that
// existed before the column) and Tiendas_Stock in "Ventas.mdb", and the six transfer tables in
// every yearly database from twenty years back to twenty ahead, each when missing.
void Actualiza_MultiTienda();

} // namespace Tiendas
