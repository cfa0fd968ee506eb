#pragma once
#include <QString>
#include <QVariant>

// The start-up upgrade's steps on the master database "Ventas.mdb": its columns and tables, the
// rows the system expects, and the master files' own steps in their fixed order.
namespace Principal {

void Actualiza_Ventas();
// The table Imagenes of "Ventas.mdb" (pictures attached to records).
void Crea_Tabla_Imagenes();

// The ticket price of a net price: Neto × Factor cut down to whole cents, computed on the
// decimals both read as (the factor as the text the statements give it), so that 0.70 at 1.1
// gives 0.77. A Null net price gives Null.
QVariant Precio_Ticket(const QVariant& Neto, float Factor);

} // namespace Principal
