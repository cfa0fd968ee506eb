#pragma once
#include <QString>

namespace Basico {

// The font of a printed element wherever one is stored.
struct Registro_Fuente {
    QString Nombre;          // face name
    bool Negrita = false;
    bool Cursiva = false;
    bool Subrayada = false;
    float Tamano = 0;        // size in points
};

inline bool operator==(const Registro_Fuente& a, const Registro_Fuente& b)
{
    return a.Nombre == b.Nombre && a.Negrita == b.Negrita && a.Cursiva == b.Cursiva
        && a.Subrayada == b.Subrayada && a.Tamano == b.Tamano;
}

// The working font of the font dialog: preset by Elige_Fuente, changed by the dialog's controls.
extern Registro_Fuente Fuente_Dialogo;

} // namespace Basico
