#pragma once
#include <QString>

namespace platform {
class Grid;
}

// Tables printed on the program's printer (platform::printer()) in its current font, from its
// current y, in twips; a table spans from x = 400 to the page width less 400. Choosing the
// printer (platform::beforePrint), the font, the first page's heading and ending the document
// are the caller's.
namespace Basico {

// Prints the rows of Filas_Listado under a header of the list's columns (foundation/listado.h).
// Columns that do not fit across the page go to further parts, one sheet each, headed by
// `Titulo` with the part's letter (".A", ".B"...) at the top right; a column wider than the
// page stands alone, clipped to it. Every part, the last included, ends with a new page, the
// next part's table at the same height. The printer is left in bold.
void Imprime_Listado(const QString& Titulo);

// Prints the grid's header row and every row from 1 that has text in one of columns 1 on
// (hidden ones included), the visible columns spread over the page width in proportion to
// their widths. Before a row that would start within 2250 twips of the page's end a new page
// begins, headed by `Titulo` followed by the new page number (`Pagina` counts it), two empty
// lines and the header row. The grid's current and selected cells are left as they were.
void Imprime_Grid(int& Pagina, platform::Grid& Grid, const QString& Titulo);
// The grid's row 0 as a row of grey boxes, in bold; leaves y under it.
void Imprime_Cabecera_Grid(platform::Grid& Grid);
// The grid's current row, each cell in bold when it shows in bold; numbers right-aligned, other
// texts wrapped within their cell; leaves y under the row.
void Imprime_Fila_Grid(platform::Grid& Grid);
// A page heading right-aligned with a rule under it, then an empty line; a heading wider than
// the rule is printed in a smaller size so that it starts on the page.
void Imprime_Cabecera_Pagina(const QString& Texto);

} // namespace Basico
