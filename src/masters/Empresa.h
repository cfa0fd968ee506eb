#pragma once
#include <QString>
#include <QStringList>

// The shop's identity: name, tax number, address and phone, asked once at the first start and
// changed in the general settings. Kept in "Empresa.ini" of the data folder, one value a line in
// this order. Printouts (ticket header, A4 layouts, labels) print it where a layout holds no
// identity of its own.
namespace Empresa {

struct Datos {
    QString Nombre, NIF, Direccion, CP, Poblacion, Telefono;
    // True when no value holds more than blanks.
    bool Vacia() const;
    bool operator==(const Datos&) const = default;
};

// The stored identity; empty values when the file is missing. Read again only when the file
// changed (a printout asks for it at every page).
Datos Lee();
// Stores the identity (values trimmed, line breaks turned into blanks). False when the file
// could not be written: the old one is left as it was and platform::lastWriteError() tells why.
bool Graba(const Datos& datos);

// The identity's lines under the name, as printed: "NIF: ...", the address, the postcode and
// town on one line, "Tel.: ..."; a line whose values are empty is left out.
QStringList Lineas_Datos(const Datos& datos);

} // namespace Empresa
