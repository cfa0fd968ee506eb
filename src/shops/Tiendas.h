#pragma once
#include <QString>

// Shops of "Ventas.mdb" (table Tiendas).
namespace Tiendas {

// The code of the first shop named `tienda`, as "0000"; "" when there is none or it has no code.
QString Devuelve_Codigo_Tienda(const QString& tienda);
// The name of the shop marked as this one (TiendaAct = 1); "" when none is marked.
QString Devuelve_Tienda_Actual();

// Schema step of the start-up upgrade: the tables Tiendas (with TiendaAct, 0 on the shops that
// existed before the column) and Tiendas_Stock in "Ventas.mdb", and the six transfer tables in
// every yearly database from twenty years back to twenty ahead, each when missing.
void Actualiza_MultiTienda();

} // namespace Tiendas
