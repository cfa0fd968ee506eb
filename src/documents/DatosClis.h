#pragma once
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The party data dialog's work on the customer file: the code it proposes and the creation of
// a customer that does not exist yet.
namespace DatosClis {

// The code proposed for a new customer: the "Clientes" counter plus one in the customer code mask.
QString Codigo_Propuesto();

struct Nuevo_Cliente {
    QString codigo, nombre, calle, poblacion, provincia, cpostal, dni, tfno;
};

// Creates the customer in one unit of work. A proposed code (`propuesto`) is taken afresh from
// the counter, moving past codes already in Clientes, so that two tills never give the same
// code; a typed code raises the counter to its number. The change file follows the commit.
// Nothing is created without a name or without the customers right; then, and when the file
// cannot be written, `error` tells why. Returns the code the customer was created with.
std::optional<QString> Alta_Cliente(const Nuevo_Cliente& cliente, bool propuesto, QString* error = nullptr);
std::optional<QString> Alta_Cliente(platform::Database& ventas, const Nuevo_Cliente& cliente, bool propuesto,
                                    QString* error = nullptr);

} // namespace DatosClis
