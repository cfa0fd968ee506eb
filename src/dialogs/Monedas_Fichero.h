#pragma once
// The currency settings as the file holds them now, whatever the running program loaded.
#include <QString>
#include <optional>
#include <utility>

namespace Monedas {

// The same as Importes_Dos_Monedas through the factor `Cambio` (as the file gives it).
std::pair<double, double> Importes_Dos_Monedas(double Importe, bool Primera, double Cambio);

// The active currency ("1" or "2") and the exchange factor as the file holds them now, read
// without loading them: nullopt when the file is missing or damaged.
struct Valores {
    QString Activa;
    double Cambio = 0;
};
std::optional<Valores> Lee_Valores();

} // namespace Monedas
