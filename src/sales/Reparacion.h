#pragma once
#include <QString>

namespace Universal {

// The repair data a document carries: the device (serial number, type, brand, model), the fault
// described, the repair to carry out and the technician. Stored in the header columns NSerie,
// Tipo, Marca, Modelo, Averia, Reparacion and Tecnico.
struct Datos_Reparacion {
    QString NSerie;
    QString Tipo;
    QString marca;
    QString Modelo;
    QString Descripcion;
    QString Reparacion;
    QString Tecnico;

    bool operator==(const Datos_Reparacion&) const = default;
};

// What the repair data dialog hands back on accept: the data, and the owner of the device its
// serial number found ("" when none: the document's party stays).
struct Reparacion_Aceptada {
    Datos_Reparacion Datos;
    QString Cliente;
};

} // namespace Universal
