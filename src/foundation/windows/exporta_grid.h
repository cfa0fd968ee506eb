#pragma once
#include <QString>

#include "foundation/exportacion.h"

namespace platform {
class Grid;
}

// Export of what a grid shows (foundation/exportacion.h): the columns whose width is not 0,
// column 0 included when visible.
namespace Basico {

// Told before a list goes to comma-separated text because no program takes its workbook.
inline const QString Aviso_Sin_Hoja_Calculo = QStringLiteral(
    "No hay ningún programa de hojas de cálculo que abra el libro (.xlsx), por lo que se procede a "
    "exportar en formato de texto separado por comas. Para abrir los libros, instale uno (por "
    "ejemplo LibreOffice Calc).");

// Every row of the grid, hidden ones included (sheet row = grid row + 1), to a new workbook
// opened with the desktop's program; amounts with `Decimales` decimals (Exporta_Libro).
Resultado_Libro Exporta_Excel(const platform::Grid& Grid, int Decimales);

// The rows whose height is not 0 to the comma-separated file `Fichero` (".csv" appended when
// missing), after the title line when `Titulo` is not empty. As Basico::Exporta_CSV.
bool Exporta_CSV(const QString& Titulo, const platform::Grid& Grid, QString& Fichero);

// The cells of the visible columns, rows hidden or not as `Ocultas` says.
Tabla_Exportacion Celdas_Grid(const platform::Grid& Grid, bool Ocultas);

} // namespace Basico
