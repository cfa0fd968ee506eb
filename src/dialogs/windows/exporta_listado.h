#pragma once

namespace platform {
class Grid;
}

// The export button of the search, cash and report windows.
namespace Listados {

// Exports what the grid shows to a new workbook opened with the desktop's program
// (Basico::Exporta_Excel). When no program opens workbooks it warns (unless `Avisa` is false),
// asks for a file name in the program folder (frmFileOpen) and writes the comma-separated text
// there (Basico::Exporta_CSV, no title). A cancelled name writes nothing.
void Exporta(platform::Grid& Grid, bool Avisa = true);

// The export of two lists: both to workbooks; when the desktop takes no workbook, the warning,
// then each list not yet opened to a comma-separated file named after the message "TABLA 1" or
// "TABLA 2" (a cancelled name writes nothing for that list).
void Exporta_Tablas(platform::Grid& Grid1, platform::Grid& Grid2);

} // namespace Listados
