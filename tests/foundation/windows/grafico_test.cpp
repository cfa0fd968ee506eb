#include <gtest/gtest.h>

#include "foundation/windows/grafico.h"
#include "platform/windows/Grid.h"

using Basico::CuadroGrafico;

namespace {

// Rows 1 to 5 of a report: column 2 holds 10, 20, 40, 20, 10; column 3 a second series.
void llenaGridGrafico(platform::Grid& grid)
{
    grid.setRows(6);
    grid.setCols(4);
    const char* valores[] = {"10", "20", "40", "20", "10"};
    for (int r = 1; r <= 5; ++r) {
        grid.setTextMatrix(r, 2, QString::fromLatin1(valores[r - 1]));
        grid.setTextMatrix(r, 3, QStringLiteral("%1,00").arg(r));
    }
}

} // namespace

TEST(Dibuja_Grafico, ColumnOfTheGridAsALine)
{
    platform::Grid grid;
    llenaGridGrafico(grid);
    grid.setRow(3);
    grid.setCol(1);
    CuadroGrafico cuadro;
    cuadro.setScale(4000, 3000);
    cuadro.line(0, 0, 10, 10, Qt::red);   // an old drawing goes

    Basico::Dibuja_Grafico(grid, cuadro, QStringLiteral("2"));
    const auto& lineas = cuadro.lineas();
    ASSERT_EQ(lineas.size(), 5u);
    const double x[] = {0, 1000, 2000, 3000, 4000};
    const double y[] = {2325, 1650, 300, 1650, 2325};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lineas[i].hasta, QPointF(x[i], y[i])) << i;
        EXPECT_EQ(lineas[i].color, QColor(Qt::black)) << i;   // plain cells draw black
    }
    EXPECT_EQ(grid.row(), 3);   // the grid's selection as it was
    EXPECT_EQ(grid.col(), 1);

    // The same column twice draws it twice; a column the grid lacks is skipped.
    Basico::Dibuja_Grafico(grid, cuadro, QStringLiteral("2-2-9"));
    ASSERT_EQ(cuadro.lineas().size(), 10u);
    EXPECT_EQ(cuadro.lineas()[5].hasta, cuadro.lineas()[0].hasta);

    // An empty list clears the picture and draws nothing.
    Basico::Dibuja_Grafico(grid, cuadro, QString());
    EXPECT_TRUE(cuadro.lineas().empty());
}

TEST(Dibuja_Grafico, CellColoursColourTheSegments)
{
    platform::Grid grid;
    llenaGridGrafico(grid);
    const struct {
        int fila;
        QColor tinta, fondo, linea;
    } casos[] = {
        {1, Qt::red, Qt::blue, Qt::blue},       // coloured cell: its back colour
        {2, Qt::white, Qt::blue, Qt::black},    // white text: black whatever the back colour
        {3, Qt::red, Qt::white, Qt::black},     // a white line would not show
        {4, QColor(), Qt::darkGreen, Qt::darkGreen},   // default text on a coloured back
    };
    for (const auto& c : casos) {
        grid.setRow(c.fila);
        grid.setCol(2);
        if (c.tinta.isValid())
            grid.setCellForeColor(c.tinta);
        grid.setCellBackColor(c.fondo);
    }
    CuadroGrafico cuadro;
    cuadro.resize(200, 100);   // its own size in twips: 3000 by 1500
    EXPECT_DOUBLE_EQ(cuadro.scaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(cuadro.scaleHeight(), 1500);
    Basico::Dibuja_Grafico(grid, cuadro, QStringLiteral("2"));
    ASSERT_EQ(cuadro.lineas().size(), 5u);
    for (const auto& c : casos)
        EXPECT_EQ(cuadro.lineas()[c.fila - 1].color, c.linea) << c.fila;
    EXPECT_EQ(cuadro.lineas()[4].color, QColor(Qt::black));

    // Two series share the scale: column 3 (1 to 5) under column 2's maximum of 40.
    Basico::Dibuja_Grafico(grid, cuadro, QStringLiteral("3-2"));
    ASSERT_EQ(cuadro.lineas().size(), 10u);
    EXPECT_DOUBLE_EQ(cuadro.lineas()[4].hasta.y(), 1500 - 5 * 1350.0 / 40);
    cuadro.show();
    cuadro.repaint();   // paints without trouble
}
