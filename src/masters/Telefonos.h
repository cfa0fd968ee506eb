#pragma once
#include <QString>
#include <optional>
#include <vector>

// The phone directory: whose number is this, and what are the numbers of this customer or
// supplier (tables Clientes and Proveedores of "Ventas.mdb").
namespace Telefonos {

struct Numero {
    QString Nombre;
    QString Telefono;   // as stored
    QString Tipo;       // "Tfno1", "Tfno2", "Móvil", "Fax"
};

// Every number of the customers and then the suppliers whose name contains `Nombre` (when not
// empty) and that have `Telefono` (when not empty) as one of their four numbers; each number
// one entry, customers first. A customer's number of blanks only is left out; a supplier's
// only when Null. Both texts empty: nullopt (nothing is searched). A table that cannot be
// read adds nothing.
std::optional<std::vector<Numero>> Localiza_Telefonos(const QString& Nombre, const QString& Telefono);

} // namespace Telefonos
