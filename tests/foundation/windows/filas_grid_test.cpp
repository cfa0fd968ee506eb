/*
 * Checks the functions that insert, shift and remove rows of a grid by moving the texts between
 * rows. Each test fills a small grid whose cells name their own first position, so a row read
 * afterwards tells where it came from. Besides the texts, the tests fix where the current cell
 * ends, which differs between functions that otherwise do the same.
 */
#include <gtest/gtest.h>

#include "foundation/windows/filas_grid.h"
#include "platform/windows/Grid.h"

namespace {

// A grid of rows 0 to 3 (row 0 the titles) and two columns: cell (r, c) reads "r.c".
void llena(platform::Grid& grid)
{
    // The size is set first, as the loop writes only to cells that exist.
    grid.setRows(4);
    grid.setCols(2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}

QStringList fila(const platform::Grid& grid, int r)
{
    return {grid.textMatrix(r, 0), grid.textMatrix(r, 1)};
}

} // namespace

TEST(Filas_Grid, InsertaLeavesTheRowEmpty)
{
    platform::Grid grid;
    llena(grid);
    grid.setRow(1);
    grid.setCol(1);
    grid.setCellBackColor(Qt::red);   // formats stay in their cell
    // Rows 2 and 3 move down to 3 and 4, and the new empty row becomes the current one.
    Basico::Inserta_Fila_Grid(grid, 2);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(fila(grid, 1), QStringList({"1.0", "1.1"}));
    EXPECT_EQ(fila(grid, 2), QStringList({"", ""}));
    EXPECT_EQ(fila(grid, 3), QStringList({"2.0", "2.1"}));
    EXPECT_EQ(fila(grid, 4), QStringList({"3.0", "3.1"}));
    EXPECT_EQ(grid.row(), 2);
    // The colour is read from the current cell, and the insertion left the current row at 2, so
    // the coloured cell is selected again.
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.cellBackColor(), QColor(Qt::red));
}

TEST(Filas_Grid, DesplazaCopiesTheRowDown)
{
    platform::Grid grid;
    llena(grid);
    // Unlike an insertion, this leaves the old text in row 2, so it appears twice. The current
    // cell ends on the copy, in the last column.
    Basico::Desplaza_Filas_Grid(grid, 2);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(fila(grid, 2), QStringList({"2.0", "2.1"}));
    EXPECT_EQ(fila(grid, 3), QStringList({"2.0", "2.1"}));
    EXPECT_EQ(fila(grid, 4), QStringList({"3.0", "3.1"}));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);
}

TEST(Filas_Grid, EliminaAndBorraMoveTheRowsUp)
{
    for (bool conserva : {true, false}) {
        platform::Grid grid;
        llena(grid);
        // The current row is the last one, which no longer exists after a removal.
        grid.setRow(3);
        grid.setCol(0);
        conserva ? Basico::Elimina_Fila_Grid(grid, 1) : Basico::Borra_Fila_Grid(grid, 1);
        EXPECT_EQ(grid.rows(), 3);
        EXPECT_EQ(fila(grid, 0), QStringList({"0.0", "0.1"}));
        EXPECT_EQ(fila(grid, 1), QStringList({"2.0", "2.1"}));
        EXPECT_EQ(fila(grid, 2), QStringList({"3.0", "3.1"}));
        if (conserva) {
            // The current row was the removed last row: it stays on a row that exists.
            EXPECT_LT(grid.row(), 3);
        } else {
            // Borra_Fila_Grid does not keep the current cell: it ends in the last row and last
            // column, although column 0 was selected.
            EXPECT_EQ(grid.row(), 2);
            EXPECT_EQ(grid.col(), 1);
        }
    }
}

TEST(Filas_Grid, EliminaTheLastRowCopiesNothing)
{
    platform::Grid grid;
    llena(grid);
    grid.setRow(1);
    grid.setCol(1);
    // There is no row below to move up, so the rows above and the current cell stay as they were.
    Basico::Elimina_Fila_Grid(grid, 3);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(fila(grid, 1), QStringList({"1.0", "1.1"}));
    EXPECT_EQ(fila(grid, 2), QStringList({"2.0", "2.1"}));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
}

TEST(Filas_Grid, NoRowToRemoveLeavesTheGrid)
{
    platform::Grid grid;
    llena(grid);
    // Row 4 is one past the last and -1 lies before the first: both requests are ignored.
    Basico::Elimina_Fila_Grid(grid, 4);
    Basico::Borra_Fila_Grid(grid, -1);
    EXPECT_EQ(grid.rows(), 4);
    grid.setRows(1);
    // A grid with a single row keeps it, so the titles are not lost.
    Basico::Elimina_Fila_Grid(grid, 0);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 0), "0.0");
}
