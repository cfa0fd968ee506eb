#pragma once
#include <QString>

namespace platform {
class Grid;
}

// What the two profitability windows share: their unit cells and their printed page.
namespace Informes {

class Fechas_Informe;

// A number of units or a whole percentage as the grid shows it ("4", "1.5", "-3").
QString Celda_Unidades(double valor);

// The page in landscape on the current printer: the heading with today's date, the date lines
// that are not empty, two empty lines and the grid; the orientation in force before is back after.
void Imprime_Rentabilidad(const QString& Titulo, const Fechas_Informe& fechas, platform::Grid& Grid);

} // namespace Informes
