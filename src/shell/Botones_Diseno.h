#pragma once
#include <QString>

// How the buttons of the main window turn a click into a command code of the dispatcher.
namespace mdDiseno {

// Field `posicion` (from 1) of a "-"-separated text: a text without "-" is its own field 1,
// a position past the last field gives the last one, a position below 1 gives "".
QString Devuelve_Campo(const QString& cadena, int posicion);

// A large button's code as the dispatcher takes it: the twins on the other tabs become the
// codes of the first tab (15 is 1, 40 is 35...); any other code is kept.
int Pliega_Codigo(int codigo);

// The code a large button sends: field 3 of its tag ("frame-picture-code"), folded; 0 when the
// field is not a number.
int Codigo_Etiqueta(const QString& etiqueta);

// The picture index of a large button's tag (field 2); 0 when it is not a number.
int Imagen_Etiqueta(const QString& etiqueta);

// The code of the tool-bar picture pctMenuP(indice); 0 for 1 and for indices outside 0 to 29.
int Codigo_Menu_Imagen(int indice);

} // namespace mdDiseno
