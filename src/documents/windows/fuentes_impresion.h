#pragma once
#include <QString>

#include "documents/Fuentes.h"

// The printer's font and text colour for a printed element of an A4 layout.
namespace Fuentes {

// Makes the element's font (Devuelve_Letra_Impresion) and colour the printer's: Arial 8 black
// first, then the element's. A size outside 1 to 1000 points is not applied.
void Fija_Letra_Impresion(const QString& Seccion, const QString& Elemento, const QString& Formulario,
                          const QString& Serie);
// The same from a fonts file already read.
void Fija_Letra_Impresion(const Tabla_Fuentes& Tabla, const QString& Seccion, const QString& Elemento);

} // namespace Fuentes
