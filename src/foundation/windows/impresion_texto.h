#pragma once
#include <QColor>
#include <QString>

#include "foundation/Registro_Fuente.h"

// Text laid out on the program's printer (platform::printer()), in its current font and scale.
// Each routine prints from the printer's current y; a printed line moves y one line down.
namespace Basico {

// Prints the text wrapped to `Ancho`, every line from x = `X` (Maquetacion::Lineas_Ajustadas);
// `Lineas` receives the number of lines printed.
void Imprime_Texto_Ajustado(const QString& Texto, double Ancho, double X, int& Lineas);
// The same with the lines the wrap ends spread to the full width; the last line and the lines
// a line feed ends print as they are. With `Maximo` 0 or more, only that many first lines.
void Imprime_Texto_Justificado(const QString& Texto, double Ancho, double X, int& Lineas, int Maximo = -1);
// The lines Imprime_Texto_Justificado prints, in the printer's current font; prints nothing.
int Cuenta_Lineas_Justificadas(const QString& Texto, double Ancho);
// Prints one line from the current x with its words spread so that it ends at `Ancho` from it.
void Imprime_Linea_Justificada(const QString& Linea, double Ancho);
// The lines Imprime_Texto_Ajustado would print; prints nothing, sets the current x to `X`.
int Cuenta_Lineas_Texto(const QString& Texto, double Ancho, double X);

// Prints the text at y, centred in a box `Ancho` wide from x (from x when it is as wide or
// wider), in that font and colour; the fore colour is given back, the font stays. Double
// quotes are removed from the caller's text.
void Imprime_Texto_Caja(QString& Texto, double X, double Y, double Ancho, const QString& Fuente, double Tamano,
                        bool Negrita, bool Cursiva, const QColor& Color);
// Prints the text at (x, y) in that font and colour; as Imprime_Texto_Caja otherwise.
void Imprime_Texto_Fuente(QString& Texto, double X, double Y, const QString& Fuente, double Tamano, bool Negrita,
                          bool Cursiva, const QColor& Color);
// Prints each line of a multi-line text at x, from y down (Maquetacion::Lineas_Multilinea).
void Imprime_Multilinea(double X, double Y, const QString& Texto);

// Makes the font record the printer's font.
void Fija_Fuente_Impresora(const Registro_Fuente& Fuente);

// The text cut at its end until it fits the width in the printer's font; the caller's text too.
QString Ajusta_Texto_Ancho(QString& Texto, double Ancho);
// The text cut to the width, or padded with spaces to it (at its start when `Derecha` is not
// 0); the caller's text too.
QString Rellena_Texto_Ancho(QString& Texto, double Ancho, int Derecha);

} // namespace Basico
