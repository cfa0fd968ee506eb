#include <gtest/gtest.h>

#include "platform/windows/Grid.h"

using platform::Grid;

namespace {

// A list as the search windows lay it out: a title row, a narrow fixed column, 3 data rows.
void fillList(Grid& grid)
{
    grid.setRows(4);
    grid.setCols(3);
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 1000);
    grid.setColWidth(2, 3500);
    grid.setTextMatrix(0, 1, QStringLiteral("Código"));
    grid.setTextMatrix(0, 2, QStringLiteral("Concepto"));
    for (int r = 1; r <= 3; ++r) {
        grid.setTextMatrix(r, 1, QStringLiteral("A%1").arg(r));
        grid.setTextMatrix(r, 2, QStringLiteral("Artículo %1").arg(r));
    }
}

QStringList column(const Grid& grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.rows(); ++r)
        texts << grid.textMatrix(r, col);
    return texts;
}

} // namespace

TEST(Grid, StartsAsANewGrid)
{
    Grid grid;
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cols(), 2);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
}

TEST(Grid, TextByRowAndColumnKeepsFixedRowsAsRealRows)
{
    Grid grid;
    fillList(grid);
    EXPECT_EQ(grid.textMatrix(0, 2), QStringLiteral("Concepto"));
    EXPECT_EQ(grid.textMatrix(3, 1), QStringLiteral("A3"));
    // Fixed cells are shown apart and never selectable.
    ASSERT_NE(grid.item(0, 2), nullptr);
    EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid.item(2, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid.item(2, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(grid.item(0, 2)->background().color(), grid.backColorFixed());

    // Out of range: reads nothing, writes nothing.
    EXPECT_EQ(grid.textMatrix(4, 1), QString());
    EXPECT_EQ(grid.textMatrix(-1, 0), QString());
    EXPECT_FALSE(grid.setTextMatrix(1, 3, QStringLiteral("x")));

    // The current cell's text, a fixed one included.
    ASSERT_TRUE(grid.setRow(0));
    EXPECT_EQ(grid.text(), QStringLiteral("Código"));
    grid.setRow(2);
    grid.setCol(2);
    grid.setText(QStringLiteral("Otro"));
    EXPECT_EQ(grid.textMatrix(2, 2), QStringLiteral("Otro"));
}

TEST(Grid, ResizingKeepsTextsAndFixedStyle)
{
    Grid grid;
    fillList(grid);
    grid.setRows(6);
    grid.setCols(4);
    EXPECT_EQ(column(grid, 1), QStringList({"Código", "A1", "A2", "A3", "", ""}));
    EXPECT_FALSE(grid.item(5, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid.item(0, 3)->flags() & Qt::ItemIsSelectable);

    // Only the title row: the current row follows into range.
    grid.setRow(5);
    grid.setRows(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.textMatrix(0, 2), QStringLiteral("Concepto"));

    // No fixed rows any more: row 0 becomes a plain row.
    grid.setRows(3);
    grid.setFixedRows(0);
    EXPECT_TRUE(grid.item(0, 2)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(grid.item(0, 2)->background().style(), Qt::NoBrush);
}

TEST(Grid, ColumnWidthsAndRowHeightsInTwips)
{
    Grid grid;
    fillList(grid);
    EXPECT_EQ(grid.colWidth(1), 1000);   // as set, not rounded through pixels
    EXPECT_EQ(grid.columnWidth(1), 67);
    grid.setColWidth(0, 0);
    EXPECT_EQ(grid.colWidth(0), 0);
    EXPECT_TRUE(grid.isColumnHidden(0));
    grid.setColWidth(0, 300);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.colWidth(0), 300);
    EXPECT_EQ(grid.colWidth(7), 0);

    grid.setRowHeight(2, 0);
    EXPECT_EQ(grid.rowHeight(2), 0);
    EXPECT_TRUE(grid.isRowHidden(2));
    grid.setRowHeight(2, 450);
    EXPECT_EQ(grid.rowHeight(2), 450);
    EXPECT_GT(grid.rowHeight(1), 0);
}

TEST(Grid, SettingRowOrColumnResetsTheSelection)
{
    Grid grid;
    fillList(grid);
    int moves = 0;
    QObject::connect(&grid, &Grid::rowColChange, [&] { ++moves; });

    grid.setRow(1);
    grid.setCol(1);
    ASSERT_TRUE(grid.setRowSel(3));
    ASSERT_TRUE(grid.setColSel(2));
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_EQ(grid.colSel(), 2);
    const auto ranges = grid.selectedRanges();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].topRow(), 1);
    EXPECT_EQ(ranges[0].bottomRow(), 3);
    EXPECT_EQ(ranges[0].leftColumn(), 1);
    EXPECT_EQ(ranges[0].rightColumn(), 2);

    grid.setRow(2);
    EXPECT_EQ(grid.rowSel(), 2);
    EXPECT_EQ(grid.colSel(), 1);
    EXPECT_EQ(moves, 1);

    // A row or column the grid lacks is not selected; the current cell stays.
    EXPECT_FALSE(grid.setCol(3));
    EXPECT_FALSE(grid.setRow(-1));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
}

TEST(Grid, UserSelectionSetsCurrentCellAndOtherCorner)
{
    Grid grid;
    fillList(grid);
    grid.setCurrentCell(1, 1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);

    // Drag from (1, 1) to (3, 2): the anchor stays current, the end is rowSel/colSel.
    const QItemSelection dragged(grid.model()->index(1, 1), grid.model()->index(3, 2));
    grid.selectionModel()->select(dragged, QItemSelectionModel::ClearAndSelect);
    grid.selectionModel()->setCurrentIndex(grid.model()->index(3, 2), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_EQ(grid.colSel(), 2);

    // A click on a fixed cell leaves the current cell where it was.
    grid.setCurrentCell(0, 2);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
}

TEST(Grid, AddAndRemoveRows)
{
    Grid grid;
    fillList(grid);
    ASSERT_TRUE(grid.addItem(QStringLiteral("\tA9\tÚltimo")));
    ASSERT_TRUE(grid.addItem(QStringLiteral("x\tA0"), 1));
    EXPECT_EQ(column(grid, 1), QStringList({"Código", "A0", "A1", "A2", "A3", "A9"}));
    EXPECT_EQ(grid.textMatrix(5, 2), QStringLiteral("Último"));
    EXPECT_EQ(grid.textMatrix(1, 0), QStringLiteral("x"));
    EXPECT_FALSE(grid.item(1, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid.addItem(QStringLiteral("cabecera"), 0));
    EXPECT_FALSE(grid.addItem(QStringLiteral("lejos"), 9));

    EXPECT_FALSE(grid.removeItem(0));
    EXPECT_FALSE(grid.removeItem(6));
    grid.setRow(5);
    ASSERT_TRUE(grid.removeItem(5));
    EXPECT_EQ(grid.row(), 4);
    ASSERT_TRUE(grid.removeItem(1));
    EXPECT_EQ(column(grid, 1), QStringList({"Código", "A1", "A2", "A3"}));
    EXPECT_EQ(grid.row(), 3);
}

TEST(Grid, ClearEmptiesCellsAndFormatsKeepsShape)
{
    Grid grid;
    fillList(grid);
    grid.setRow(2);
    grid.setCol(2);
    grid.setCellFontBold(true);
    grid.clear();
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(column(grid, 2), QStringList({"", "", "", ""}));
    EXPECT_FALSE(grid.cellFontBold());
    EXPECT_EQ(grid.item(0, 1)->background().color(), grid.backColorFixed());
    EXPECT_EQ(grid.colWidth(2), 3500);
}

TEST(Grid, CurrentCellFormats)
{
    Grid grid;
    fillList(grid);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_FALSE(grid.cellFontBold());
    EXPECT_EQ(grid.cellBackColor(), grid.backColor());
    grid.setCellFontBold(true);
    grid.setCellFontSize(14);
    grid.setCellForeColor(QColor(255, 0, 0));
    grid.setCellBackColor(QColor(224, 224, 224));
    EXPECT_TRUE(grid.cellFontBold());
    EXPECT_DOUBLE_EQ(grid.cellFontSize(), 14);
    EXPECT_EQ(grid.cellForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(grid.cellBackColor(), QColor(224, 224, 224));
    // Formats stay with their cell.
    grid.setCol(2);
    EXPECT_FALSE(grid.cellFontBold());
    grid.setForeColorSel(QColor(0, 0, 255));
    EXPECT_EQ(grid.foreColorSel(), QColor(0, 0, 255));
}

TEST(Grid, NumbersGoRightUnlessTheColumnSaysOtherwise)
{
    Grid grid;
    fillList(grid);
    grid.setTextMatrix(1, 2, QStringLiteral("1.234,56"));
    grid.setTextMatrix(2, 2, QStringLiteral("-12.5"));
    auto horizontal = [&](int r, int c) {
        return Qt::Alignment(grid.item(r, c)->textAlignment()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(horizontal(1, 2), Qt::AlignRight);
    EXPECT_EQ(horizontal(2, 2), Qt::AlignRight);
    EXPECT_EQ(horizontal(3, 2), Qt::AlignLeft);
    grid.setColAlignment(2, Qt::AlignLeft);
    EXPECT_EQ(horizontal(1, 2), Qt::AlignLeft);
    EXPECT_EQ(horizontal(3, 2), Qt::AlignLeft);
}
