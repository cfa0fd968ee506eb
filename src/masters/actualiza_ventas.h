#pragma once
#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

// The start-up upgrade's steps on the master database "Ventas.mdb": its columns and tables, the
// rows the system expects, and the master files' own steps in their fixed order.
namespace Principal {

// Each step has a form on a connection it is given ("Ventas.mdb", outside a transaction: each
// step takes its own). Some steps of other areas that it runs open their own files (the price
// levels, the tax rate of the yearly line tables).
void Actualiza_Ventas();
void Actualiza_Ventas(platform::Database& ventas);
// The table Imagenes of "Ventas.mdb" (pictures attached to records).
void Crea_Tabla_Imagenes();
void Crea_Tabla_Imagenes(platform::Database& ventas);

// The ticket price of a net price: Neto × Factor cut down to whole cents, computed on the
// decimals both read as (the factor as the text the statements give it), so that 0.70 at 1.1
// gives 0.77. A Null net price gives Null.
QVariant Precio_Ticket(const QVariant& Neto, double Factor);

} // namespace Principal
