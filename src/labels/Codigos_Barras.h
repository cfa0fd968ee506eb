#pragma once
#include <QString>
#include <vector>

// The barcodes of article labels, as bars and spaces: the picture is drawn by the window.
namespace Etiquetas {

// True for a valid EAN-13 or EAN-8 code: 13 or 8 digits whose last is the check digit
// (modulo 10, weights 1 and 3 from the right of the check digit).
bool Comprueba_EAN(const QString& codigo);

// Code 39: the pattern of a character code 0 to 90 as three symbols, "1" a narrow space and a
// narrow bar, "2" a narrow space and a wide bar, " " one more narrow space (which makes the next
// space wide). Codes 1 and 2 are the start and stop markers. "" for a character without one.
QString Patron_Code39(int codigo);
// The unit in pixels of a surface `alto` pixels high: alto / 40, nearest whole (half to even), >= 1.
int Unidad_Code39(int alto);
// One run of the symbol: black or white, in units.
struct Tramo {
    bool negro;
    int unidades;
};
// The runs of `texto` (upper-cased) between its start and stop markers, the one-unit quiet zone
// before the start and the two units after the stop included. Characters without a pattern
// draw nothing.
std::vector<Tramo> Tramos_Code39(const QString& texto);
// The width in units of those runs.
int Unidades(const std::vector<Tramo>& tramos);

// EAN-13 / EAN-8: the modules of the symbol from the first guard bar to the last (95 or 67),
// true for a dark one; empty when the code does not pass Comprueba_EAN.
std::vector<bool> Modulos_EAN(const QString& codigo);
// Whether module `i` of the symbol is part of a guard pattern (drawn longer).
bool Es_Guarda_EAN(int modulos, int i);
// The digits read back from the modules (the first digit of EAN-13 from the number sets of the
// left half); "" when the modules are not a symbol.
QString Lee_Modulos_EAN(const std::vector<bool>& modulos);

} // namespace Etiquetas
