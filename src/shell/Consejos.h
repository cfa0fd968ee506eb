#pragma once
#include <QString>
#include <optional>

// Tips of the day: "consejos.txt" (pairs of items: title, text; shipped, never written) and
// their settings "confcon.txt" (show at start, next tip, tip count).
namespace Consejos {

struct Ajustes {
    int mostrar = 0;    // 1: the tips window shows at start
    int consejo = 0;    // tip to show, 1 to 255
    int total = 0;      // tips in "consejos.txt", as the shipped settings say
};

// The settings, or nothing when "confcon.txt" cannot be read.
std::optional<Ajustes> Lee_Ajustes();
// Writes the three lines: "1" or "0", then the tip and the count as settings numbers.
bool Graba_Ajustes(bool mostrar, int consejo, int total);

struct Consejo {
    QString titulo;
    QString texto;
};
// Tip n (from 1), read from the start of "consejos.txt"; nothing when the file is missing or
// holds fewer tips, or n is below 1.
std::optional<Consejo> Lee_Consejo(int n);

// The tip after n: back to 1 past the count.
int Siguiente(int n, int total);

} // namespace Consejos
