#pragma once
#include <QString>
#include <array>
#include <vector>

namespace Basico {

// The text of a list of documents for the ticket printer: `Cabecera` (when not empty) as its
// first line, then "Fecha Inicio: ", "Fecha Fin: " and "Cliente: " lines for the filters given
// (the customer cut to `W` characters), an empty line, and one line per row: its number (five
// characters), "| ", its date, " |" and its amount pushed to the right edge of `W` characters.
// Lines are joined by CR LF.
QString Texto_Lista_Ticket(const QString& Cabecera, const QString& FechaIni, const QString& FechaFin,
                           const QString& Cliente, const std::vector<std::array<QString, 3>>& filas, int W);

} // namespace Basico
