#pragma once
#include <QString>

// Shops of "Ventas.mdb" (table Tiendas).
namespace Tiendas {

// The code of the first shop named `tienda`, as "0000"; "" when there is none or it has no code.
QString Devuelve_Codigo_Tienda(const QString& tienda);
// The name of the shop marked as this one (TiendaAct = 1); "" when none is marked.
QString Devuelve_Tienda_Actual();

} // namespace Tiendas
