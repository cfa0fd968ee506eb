#include "foundation/windows/filas_grid.h"

#include "platform/windows/Grid.h"

namespace Basico {

namespace {

void haceActual(platform::Grid& grid, int fila, int columna)
{
    grid.setRow(fila);
    grid.setCol(columna);
}

// Copies every row from the last down to fila + 1 from the row above it; with `vacia` the row
// above is emptied as it goes. Returns the last row written (-1 when none).
int bajaFilas(platform::Grid& grid, int fila, bool vacia)
{
    grid.setRows(grid.rows() + 1);
    int escrita = -1;
    for (int r = grid.rows() - 1; r >= fila + 1; --r) {
        for (int c = 0; c < grid.cols(); ++c) {
            grid.setTextMatrix(r, c, grid.textMatrix(r - 1, c));
            if (vacia)
                grid.setTextMatrix(r - 1, c, QString());
        }
        escrita = r;
    }
    return escrita;
}

// Copies every row after `fila` one row up and removes the last row. Returns the last row
// written (-1 when none). A row that does not exist, or a grid of title rows only, stays as it is.
int subeFilas(platform::Grid& grid, int fila)
{
    int escrita = -1;
    if (fila < 0 || fila >= grid.rows() || grid.rows() <= grid.fixedRows())
        return escrita;
    for (int r = fila; r < grid.rows() - 1; ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            grid.setTextMatrix(r, c, grid.textMatrix(r + 1, c));
        escrita = r;
    }
    grid.setRows(grid.rows() - 1);
    return escrita;
}

} // namespace

void Inserta_Fila_Grid(platform::Grid& grid, int fila)
{
    bajaFilas(grid, fila, true);
    grid.setRow(fila);
}

void Desplaza_Filas_Grid(platform::Grid& grid, int fila)
{
    const int escrita = bajaFilas(grid, fila, false);
    if (escrita >= 0)
        haceActual(grid, escrita, grid.cols() - 1);
}

void Elimina_Fila_Grid(platform::Grid& grid, int fila)
{
    const int filaActual = grid.row();
    const int columnaActual = grid.col();
    subeFilas(grid, fila);
    haceActual(grid, filaActual, columnaActual);
}

void Borra_Fila_Grid(platform::Grid& grid, int fila)
{
    const int escrita = subeFilas(grid, fila);
    if (escrita >= 0 && escrita < grid.rows())
        haceActual(grid, escrita, grid.cols() - 1);
}

} // namespace Basico
