#pragma once
#include <QString>

// Lookups in the shops of "Ventas.mdb" (table Tiendas) that the change files need; the shops'
// own procedures are in shops/Tiendas.h.
namespace Tiendas {

// The code of the first shop named `tienda`, as "0000"; "" when there is none or it has no code.
QString Devuelve_Codigo_Tienda(const QString& tienda);
// The name of the shop marked as this one (TiendaAct = 1); "" when none is marked.
QString Devuelve_Tienda_Actual();

} // namespace Tiendas
