#pragma once

namespace platform {
class Grid;
}

// Row operations on a grid that move cell texts only: the cells' colours and fonts stay where
// they are. Row 0 is the title row.
namespace Basico {

// Adds a row at the end and moves the texts from `fila` on one row down, leaving `fila`
// empty; `fila` becomes the current row.
void Inserta_Fila_Grid(platform::Grid& grid, int fila);
// Adds a row at the end and copies the texts from `fila` on one row down: `fila` keeps its
// text, which also stands in the row after it. The current cell is the last one written.
void Desplaza_Filas_Grid(platform::Grid& grid, int fila);
// Moves the texts after `fila` one row up and removes the last row; the current cell is kept.
// A row that does not exist, or a grid holding only its title rows, is left alone.
void Elimina_Fila_Grid(platform::Grid& grid, int fila);
// As Elimina_Fila_Grid, the current cell left on the last one written.
void Borra_Fila_Grid(platform::Grid& grid, int fila);

} // namespace Basico
