#pragma once
#include <QString>
#include <vector>

// Custom customer fields: their settings file "ConfClientes.ini" (four lines per field: name,
// date flag, warn flag, days ahead; up to ten fields) and the table of values ConfClientes.
// Each item is a whole line, so a name holding commas or quotes reads back whole.
namespace ConfClientes {

struct Campo {
    QString nombre;
    bool fecha = false;
    bool avisar = false;
    QString dias;
};

// The ten records of the file (missing ones empty).
std::vector<Campo> Lee_Campos();
// Writes one record per field given, in order. False when the file could not be written.
bool Graba_Campos(const std::vector<Campo>& campos);
// Creates the table of values in "Ventas.mdb" when missing.
bool Crea_Tabla();

// Records with a name among the first ten.
int NumCamposPersonalizables();
// Whether the field at `indice` is a date field.
bool EsCampoFecha(int indice);

} // namespace ConfClientes
