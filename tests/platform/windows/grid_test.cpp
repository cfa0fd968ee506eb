#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QRegularExpression>
#include <random>
#include <array>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/geometry.h"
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

// What the view is told of a cell.
Qt::ItemFlags flags(const Grid& grid, int row, int col)
{
    return grid.model()->flags(grid.model()->index(row, col));
}

bool selectable(const Grid& grid, int row, int col)
{
    return flags(grid, row, col) & Qt::ItemIsSelectable;
}

QVariant shown(const Grid& grid, int row, int col, int role)
{
    return grid.model()->data(grid.model()->index(row, col), role);
}

QColor background(const Grid& grid, int row, int col)
{
    return shown(grid, row, col, Qt::BackgroundRole).value<QBrush>().color();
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
    EXPECT_FALSE(selectable(grid, 0, 2));
    EXPECT_FALSE(selectable(grid, 2, 0));
    EXPECT_TRUE(selectable(grid, 2, 1));
    EXPECT_EQ(background(grid, 0, 2), grid.backColorFixed());
    EXPECT_FALSE(shown(grid, 2, 1, Qt::BackgroundRole).isValid());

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
    EXPECT_FALSE(selectable(grid, 5, 0));
    EXPECT_FALSE(selectable(grid, 0, 3));
    EXPECT_TRUE(selectable(grid, 5, 3));

    // Only the title row: the current row follows into range.
    grid.setRow(5);
    grid.setRows(1);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.textMatrix(0, 2), QStringLiteral("Concepto"));

    // No fixed rows any more: row 0 becomes a plain row.
    grid.setRows(3);
    grid.setFixedRows(0);
    EXPECT_TRUE(selectable(grid, 0, 2));
    EXPECT_FALSE(shown(grid, 0, 2, Qt::BackgroundRole).isValid());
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
    // The view follows at the next turn of the event loop.
    QApplication::processEvents();
    const QItemSelection ranges = grid.selectionModel()->selection();
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].top(), 1);
    EXPECT_EQ(ranges[0].bottom(), 3);
    EXPECT_EQ(ranges[0].left(), 1);
    EXPECT_EQ(ranges[0].right(), 2);

    grid.setRow(2);
    EXPECT_EQ(grid.rowSel(), 2);
    EXPECT_EQ(grid.colSel(), 1);
    EXPECT_EQ(moves, 1);
    // A key handled before that turn moves from the grid's cell.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&grid, &up);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(moves, 2);

    // A row or column the grid lacks is not selected; the current cell stays.
    EXPECT_FALSE(grid.setCol(3));
    EXPECT_FALSE(grid.setRow(-1));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
}

TEST(Grid, UserSelectionSetsCurrentCellAndOtherCorner)
{
    Grid grid;
    fillList(grid);
    grid.setCurrentIndex(grid.model()->index(1, 1));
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
    grid.setCurrentIndex(grid.model()->index(0, 2));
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
    EXPECT_FALSE(selectable(grid, 1, 0));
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
    EXPECT_EQ(background(grid, 0, 1), grid.backColorFixed());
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
    // The view shows them.
    EXPECT_TRUE(shown(grid, 2, 1, Qt::FontRole).value<QFont>().bold());
    EXPECT_DOUBLE_EQ(shown(grid, 2, 1, Qt::FontRole).value<QFont>().pointSizeF(), 14);
    EXPECT_EQ(shown(grid, 2, 1, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(background(grid, 2, 1), QColor(224, 224, 224));
    EXPECT_FALSE(shown(grid, 2, 2, Qt::FontRole).isValid());
    // Formats stay with their cell.
    grid.setCol(2);
    EXPECT_FALSE(grid.cellFontBold());
    grid.setForeColorSel(QColor(0, 0, 255));
    EXPECT_EQ(grid.foreColorSel(), QColor(0, 0, 255));
}

TEST(Grid, RowBackColorColoursARangeOfARowInOneCall)
{
    Grid grid;
    fillList(grid);
    grid.setCols(5);
    grid.setRow(1);
    grid.setCol(2);
    grid.setCellFontBold(true);
    QApplication::processEvents();
    std::vector<std::array<int, 4>> told;
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, &grid,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         told.push_back({a.row(), a.column(), b.row(), b.column()});
                     });
    const QColor gris(224, 224, 224);
    EXPECT_TRUE(grid.setRowBackColor(1, 1, 3, gris));
    // Past the last column: the cells the grid has.
    EXPECT_TRUE(grid.setRowBackColor(3, 2, 99, QColor(0xC0, 0xC0, 0xFF)));
    // The current cell and the selection stay where they were.
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.rowSel(), 1);
    EXPECT_EQ(grid.colSel(), 2);
    // Read back cell by cell, and as the view shows them; other formats of a cell stay.
    struct Case {
        int row;
        int col;
        QColor back;
    };
    const Case cases[] = {
        {1, 0, grid.backColorFixed()}, {1, 1, gris}, {1, 2, gris}, {1, 3, gris}, {1, 4, grid.backColor()},
        {2, 2, grid.backColor()}, {3, 1, grid.backColor()}, {3, 2, QColor(0xC0, 0xC0, 0xFF)},
        {3, 4, QColor(0xC0, 0xC0, 0xFF)},
    };
    for (const Case& c : cases) {
        grid.setRow(c.row);
        grid.setCol(c.col);
        EXPECT_EQ(grid.cellBackColor(), c.back) << c.row << "," << c.col;
        if (c.back != grid.backColor())
            EXPECT_EQ(background(grid, c.row, c.col), c.back) << c.row << "," << c.col;
    }
    grid.setRow(1);
    grid.setCol(2);
    EXPECT_TRUE(grid.cellFontBold());
    // The view hears of them in one notice.
    QApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (std::array<int, 4>{1, 1, 3, 4}));

    // A row or first column the grid lacks, or an empty range: nothing coloured.
    const int bad[][3] = {{-1, 1, 2}, {4, 1, 2}, {2, -1, 2}, {2, 5, 6}, {2, 3, 2}};
    for (const auto& b : bad)
        EXPECT_FALSE(grid.setRowBackColor(b[0], b[1], b[2], gris)) << b[0] << "," << b[1] << "," << b[2];
    for (int c = 0; c < 5; ++c) {
        grid.setRow(2);
        grid.setCol(c);
        EXPECT_EQ(grid.cellBackColor(), c == 0 ? grid.backColorFixed() : grid.backColor()) << c;
    }
    // An invalid colour takes the colour away again.
    EXPECT_TRUE(grid.setRowBackColor(1, 1, 1, QColor()));
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.cellBackColor(), grid.backColor());
}

TEST(Grid, NumbersGoRightUnlessTheColumnSaysOtherwise)
{
    Grid grid;
    fillList(grid);
    grid.setTextMatrix(1, 2, QStringLiteral("1.234,56"));
    grid.setTextMatrix(2, 2, QStringLiteral("-12.5"));
    auto horizontal = [&](int r, int c) {
        return Qt::Alignment(shown(grid, r, c, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(horizontal(1, 2), Qt::AlignRight);
    EXPECT_EQ(horizontal(2, 2), Qt::AlignRight);
    EXPECT_EQ(horizontal(3, 2), Qt::AlignLeft);
    grid.setColAlignment(2, Qt::AlignLeft);
    EXPECT_EQ(horizontal(1, 2), Qt::AlignLeft);
    EXPECT_EQ(horizontal(3, 2), Qt::AlignLeft);
}

// Every text a cell may hold goes right exactly when it reads as a number of the lists' forms.
TEST(Grid, NumberFormsAsThePatternReadsThem)
{
    const QRegularExpression patron(QStringLiteral("^[+-]?(\\d+(\\.\\d+)?|\\d{1,3}(\\.\\d{3})*(,\\d+)?|\\d+,\\d+)$"));
    // Every text of up to five signs of a small alphabet, and random longer ones of a wider one
    // (digits of other scripts, one beyond 16 bits, spaces of several kinds, a lone surrogate).
    const QStringList pocos {QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("."), QStringLiteral(","),
                             QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("\u0663")};
    const QStringList muchos = pocos + QStringList {QStringLiteral("+"), QStringLiteral("\t"), QStringLiteral("\u00a0"),
                                                    QStringLiteral("\n"), QString(QChar(0xd835)) + QChar(0xdfce),
                                                    QString(QChar(0xd835)), QStringLiteral("\u0966"), QStringLiteral("e")};
    QStringList textos {QString()};
    for (int largo = 1, desde = 0; largo <= 5; ++largo) {
        const qsizetype hasta = textos.size();
        for (qsizetype i = desde; i < hasta; ++i)
            for (const QString& s : pocos)
                textos << textos[i] + s;
        desde = int(hasta);
    }
    // Forms near the edges of each reading.
    textos << QStringList {QStringLiteral("1.234.567,89"), QStringLiteral("1234.567,8"), QStringLiteral("1234.567.890"),
                           QStringLiteral("12.345.678"), QStringLiteral("1.234.56"), QStringLiteral("1.2345"),
                           QStringLiteral("123.456,"), QStringLiteral(",5"), QStringLiteral("5,"), QStringLiteral("+-5"),
                           QStringLiteral(" -12,50\t"), QStringLiteral("1.234,5,6"), QStringLiteral("12,345.678"),
                           QStringLiteral("0.000.000,01"), QStringLiteral("+1.000")};
    std::mt19937 azar(61);
    for (int i = 0; i < 30000; ++i) {
        QString t;
        const int largo = int(azar() % 14);
        for (int k = 0; k < largo; ++k)
            t += muchos[int(azar() % muchos.size())];
        textos << t;
    }
    Grid grid;
    grid.setCols(1);
    grid.setRows(int(textos.size()));
    int numeros = 0;
    for (int r = 0; r < textos.size(); ++r) {
        grid.setTextMatrix(r, 0, textos[r]);
        const bool numero = patron.match(textos[r].trimmed()).hasMatch();
        numeros += numero;
        const auto alineado = Qt::Alignment(shown(grid, r, 0, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        ASSERT_EQ(alineado, numero ? Qt::AlignRight : Qt::AlignLeft) << textos[r].toStdString();
    }
    EXPECT_GT(numeros, 1000);
}

TEST(Grid, WrittenCellsReachTheViewInOneNotice)
{
    Grid grid;
    fillList(grid);
    QApplication::processEvents();
    // Each notice as top, left, bottom, right and the rows the grid had when it came.
    std::vector<std::array<int, 5>> told;
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, &grid,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         told.push_back({a.row(), a.column(), b.row(), b.column(), grid.rows()});
                     });
    grid.setTextMatrix(1, 2, QStringLiteral("x"));
    grid.setTextMatrix(3, 1, QStringLiteral("y"));
    grid.setRowTexts(2, {QStringLiteral("a"), QStringLiteral("b")}, 1);
    EXPECT_TRUE(told.empty());
    QApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (std::array<int, 5>{1, 1, 3, 2, 4}));
    EXPECT_EQ(shown(grid, 2, 2, Qt::DisplayRole).toString(), QStringLiteral("b"));

    // Rows removed or added before the notice: it comes first, about the rows as they were.
    for (const int rows : {2, 9}) {
        told.clear();
        grid.setRows(4);
        QApplication::processEvents();
        told.clear();
        grid.setTextMatrix(3, 2, QStringLiteral("z"));
        grid.setRows(rows);
        QApplication::processEvents();
        ASSERT_EQ(told.size(), 1u) << rows;
        EXPECT_EQ(told[0], (std::array<int, 5>{3, 2, 3, 2, 4})) << rows;
    }
}

TEST(Grid, RowTextsAndRowsAddedAtTheEnd)
{
    Grid grid;
    fillList(grid);
    ASSERT_TRUE(grid.setRowTexts(2, {QStringLiteral("B2"), QStringLiteral("Otro"), QStringLiteral("sobra")}, 1));
    EXPECT_EQ(grid.textMatrix(2, 0), QString());
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("B2"));
    EXPECT_EQ(grid.textMatrix(2, 2), QStringLiteral("Otro"));
    EXPECT_FALSE(grid.setRowTexts(4, {QStringLiteral("x")}));
    EXPECT_FALSE(grid.setRowTexts(1, {QStringLiteral("x")}, 3));

    grid.addRow({QString(), QStringLiteral("A4"), QStringLiteral("Cuarto"), QStringLiteral("sobra")}, 44);
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.textMatrix(4, 1), QStringLiteral("A4"));
    EXPECT_EQ(grid.textMatrix(4, 2), QStringLiteral("Cuarto"));
    EXPECT_EQ(grid.rowData(4), 44);
    // Texts written past the columns do not come back when columns are added.
    grid.setCols(4);
    EXPECT_EQ(grid.textMatrix(4, 3), QString());
}

TEST(Grid, RowKeysMoveWithTheirRows)
{
    Grid grid;
    fillList(grid);
    for (int r = 1; r <= 3; ++r)
        ASSERT_TRUE(grid.setRowData(r, 100 + r));
    EXPECT_EQ(grid.rowData(0), 0);
    EXPECT_FALSE(grid.setRowData(4, 1));
    EXPECT_FALSE(grid.setRowData(-1, 1));
    EXPECT_EQ(grid.rowData(4), 0);

    auto keys = [&grid] {
        std::vector<qint64> k;
        for (int r = 0; r < grid.rows(); ++r)
            k.push_back(grid.rowData(r));
        return k;
    };
    grid.addItem(QStringLiteral("\tA0"), 1);
    EXPECT_EQ(keys(), (std::vector<qint64>{0, 0, 101, 102, 103}));
    grid.removeItem(3);
    EXPECT_EQ(keys(), (std::vector<qint64>{0, 0, 101, 103}));
    EXPECT_EQ(grid.textMatrix(3, 1), QStringLiteral("A3"));
    grid.setRowData(1, 7);

    // Rows cut off and added again start without a key; clear drops every key.
    grid.setRows(2);
    grid.setRows(4);
    EXPECT_EQ(keys(), (std::vector<qint64>{0, 7, 0, 0}));
    grid.clear();
    EXPECT_EQ(keys(), (std::vector<qint64>{0, 0, 0, 0}));
}

namespace {

// A shown grid of 200 rows (row 0 the titles) and 3 columns, small enough to scroll.
void showLong(Grid& grid)
{
    fillList(grid);
    grid.setRows(200);
    for (int r = 1; r < 200; ++r)
        grid.setTextMatrix(r, 1, QString::number(r));
    grid.resize(400, 300);
    grid.show();
    QApplication::processEvents();
}

// The cell the view finds at a point of the grid.
QPoint cellAt(Grid& grid, const QPoint& inGrid)
{
    const QModelIndex index = grid.indexAt(grid.viewport()->mapFrom(&grid, inGrid));
    return {index.row(), index.column()};
}

} // namespace

// Keys past 32 bits and the cells' formats move with their rows as well.
TEST(Grid, WideKeysAndFormatsMoveWithTheirRows)
{
    Grid grid;
    grid.setCols(2);
    grid.setRows(1);
    const qint64 big = qint64(1) << 40;
    const qint64 least = std::numeric_limits<qint64>::min();
    for (const qint64 key : {qint64(5), big, qint64(-7), least})
        grid.addRow({QString(), QString::number(key)}, key);
    grid.setRow(3);
    grid.setCol(1);
    grid.setCellFontBold(true);
    const auto state = [&grid] {
        std::vector<std::pair<qint64, bool>> rows;
        for (int r = 0; r < grid.rows(); ++r) {
            grid.setRow(r);
            grid.setCol(1);
            rows.emplace_back(grid.rowData(r), grid.cellFontBold());
        }
        return rows;
    };
    using Rows = std::vector<std::pair<qint64, bool>>;
    ASSERT_TRUE(grid.addItem(QStringLiteral("\tn"), 2));
    EXPECT_EQ(state(), (Rows {{0, false}, {5, false}, {0, false}, {big, false}, {-7, true}, {least, false}}));
    ASSERT_TRUE(grid.removeItem(1));
    grid.addRow({QString(), QStringLiteral("9")}, 9);
    EXPECT_EQ(state(), (Rows {{0, false}, {0, false}, {big, false}, {-7, true}, {least, false}, {9, false}}));
    EXPECT_EQ(grid.textMatrix(3, 1), QStringLiteral("-7"));
    grid.setRows(3);
    grid.setRows(5);
    EXPECT_EQ(state(), (Rows {{0, false}, {0, false}, {big, false}, {0, false}, {0, false}}));
}

TEST(Grid, CellRectanglesInTheGridsCoordinates)
{
    Grid grid;
    showLong(grid);
    // Each column starts where the one before it ends; the rectangle's middle is that cell.
    const QRect a = grid.cellRect(2, 1);
    const QRect b = grid.cellRect(2, 2);
    EXPECT_EQ(b.left() - a.left(), grid.columnWidth(1));
    EXPECT_EQ(grid.cellRect(3, 1).top() - a.top(), grid.QTableView::rowHeight(2));
    EXPECT_TRUE(grid.rect().contains(a));
    for (const QPoint cell : {QPoint(0, 0), QPoint(2, 1), QPoint(5, 2)})
        EXPECT_EQ(cellAt(grid, grid.cellRect(cell.x(), cell.y()).center()), cell);

    // The current cell in twips.
    grid.setRow(2);
    grid.setCol(2);
    EXPECT_EQ(grid.cellLeft(), platform::pixelsToTwips(b.left()));
    EXPECT_EQ(grid.cellTop(), platform::pixelsToTwips(b.top()));
    EXPECT_EQ(grid.cellWidth(), platform::pixelsToTwips(b.width()));
    EXPECT_EQ(grid.cellHeight(), platform::pixelsToTwips(b.height()));
    EXPECT_GT(grid.cellWidth(), 0);

    // Scrolled: the same cell is found at its new place.
    ASSERT_TRUE(grid.setTopRow(100));
    EXPECT_LT(grid.cellRect(2, 1).bottom(), 0);
    EXPECT_EQ(cellAt(grid, grid.cellRect(101, 2).center()), QPoint(101, 2));

    // Hidden or missing cells have no rectangle.
    grid.setColWidth(1, 0);
    EXPECT_TRUE(grid.cellRect(101, 1).isEmpty());
    EXPECT_TRUE(grid.cellRect(200, 2).isEmpty());
    EXPECT_TRUE(grid.cellRect(-1, 2).isEmpty());
    grid.setCol(1);
    EXPECT_EQ(grid.cellWidth(), 0);
}

TEST(Grid, TopRowAndShowingARow)
{
    Grid grid;
    showLong(grid);
    EXPECT_EQ(grid.topRow(), 1);
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_FALSE(grid.rowIsVisible(150));

    ASSERT_TRUE(grid.setTopRow(50));
    EXPECT_EQ(grid.topRow(), 50);
    EXPECT_TRUE(grid.rowIsVisible(50));
    EXPECT_FALSE(grid.rowIsVisible(49));
    // The first row after the titles brings the titles back.
    ASSERT_TRUE(grid.setTopRow(1));
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_EQ(grid.topRow(), 1);
    EXPECT_FALSE(grid.setTopRow(0));
    EXPECT_FALSE(grid.setTopRow(200));

    // Down: the row comes in as the last one shown; up: as the first.
    ASSERT_TRUE(grid.showRow(150));
    EXPECT_TRUE(grid.rowIsVisible(150));
    EXPECT_FALSE(grid.rowIsVisible(151));
    const int top = grid.topRow();
    EXPECT_GT(top, 100);
    ASSERT_TRUE(grid.showRow(top + 1));   // already shown: nothing moves
    EXPECT_EQ(grid.topRow(), top);
    ASSERT_TRUE(grid.showRow(20));
    EXPECT_EQ(grid.topRow(), 20);
    ASSERT_TRUE(grid.showRow(199));
    EXPECT_TRUE(grid.rowIsVisible(199));

    grid.setRowHeight(30, 0);
    EXPECT_FALSE(grid.showRow(30));
    EXPECT_FALSE(grid.showRow(200));
    EXPECT_FALSE(grid.rowIsVisible(-1));
}

TEST(Grid, MouseRowAndColumnFollowMovesAndClicks)
{
    Grid grid;
    showLong(grid);
    EXPECT_EQ(grid.mouseRow(), -1);
    EXPECT_EQ(grid.mouseCol(), -1);
    auto send = [&grid](QEvent::Type type, const QPoint& inGrid) {
        const QPointF at = grid.viewport()->mapFrom(&grid, inGrid);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    const struct {
        QEvent::Type type;
        int row;
        int col;
    } casos[] = {
        {QEvent::MouseMove, 3, 2}, {QEvent::MouseMove, 0, 1}, {QEvent::MouseButtonPress, 4, 1},
        {QEvent::MouseButtonDblClick, 6, 2},
    };
    for (const auto& caso : casos) {
        send(caso.type, grid.cellRect(caso.row, caso.col).center());
        EXPECT_EQ(grid.mouseRow(), caso.row) << caso.type;
        EXPECT_EQ(grid.mouseCol(), caso.col) << caso.type;
        if (caso.type == QEvent::MouseButtonPress)
            send(QEvent::MouseButtonRelease, grid.cellRect(caso.row, caso.col).center());
    }
    // The click made its cell current.
    EXPECT_EQ(grid.row(), 6);
    EXPECT_EQ(grid.col(), 2);

    // Past the last column: no column under the mouse.
    grid.setRows(3);
    QApplication::processEvents();
    const QRect last = grid.cellRect(2, 2);
    send(QEvent::MouseMove, QPoint(last.right() + 20, last.center().y()));
    EXPECT_EQ(grid.mouseRow(), 2);
    EXPECT_EQ(grid.mouseCol(), -1);
    send(QEvent::MouseMove, QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(grid.mouseRow(), -1);
    EXPECT_EQ(grid.mouseCol(), 2);
}

// Any text comes back as written, whatever its length or characters, and writing one cell of a
// row leaves the others as they were.
TEST(Grid, CellsKeepAnyText)
{
    const QString textos[] = {
        QString(),
        QStringLiteral("Año ñandú €"),
        QStringLiteral("emoji \U0001F600 fin"),
        QString(127, u'a'),
        QString(128, u'b'),
        QString(20000, u'é'),
        QString::fromUtf16(u"con\0nulo", 8),
    };
    const int n = int(std::size(textos));
    Grid grid;
    grid.setRows(2);
    grid.setCols(n);
    for (int c = 0; c < n; ++c)
        grid.setTextMatrix(1, c, textos[c]);
    for (int c = 0; c < n; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid.textMatrix(1, c), textos[c]);
    }
    grid.setTextMatrix(1, 3, QStringLiteral("otro"));
    for (int c = 0; c < n; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid.textMatrix(1, c), c == 3 ? QStringLiteral("otro") : textos[c]);
    }
    grid.addRow({textos[5], textos[2]}, 7);
    EXPECT_EQ(grid.textMatrix(2, 0), textos[5]);
    EXPECT_EQ(grid.textMatrix(2, 1), textos[2]);
    EXPECT_EQ(grid.textMatrix(2, 2), QString());
    grid.setCols(3);
    grid.setCols(n);
    EXPECT_EQ(grid.textMatrix(1, 2), textos[2]);
    EXPECT_EQ(grid.textMatrix(1, 5), QString());
}

// Cells written in any order, over and over, read back as last written before and after the
// notice: column by column across more rows than are kept open at once, a row's texts over a
// row half written, wide and narrow characters in one row, a lone surrogate kept as it is.
TEST(Grid, CellsWrittenInAnyOrderReadBackAsLastWritten)
{
    const int rows = 41;
    const int cols = 4;
    Grid grid;
    grid.setRows(rows);
    grid.setCols(cols);
    const auto expected = [](int r, int c) {
        switch ((r + c) % 4) {
        case 0: return QStringLiteral("Fila %1 columna %2").arg(r).arg(c);
        case 1: return QStringLiteral("%1 €").arg(r * 10 + c);
        case 2: return QString();
        default: return QString(QChar(0xD800)) + QString::number(r);
        }
    };
    const QString long1000(1000, u'x');
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            grid.setTextMatrix(r, c, QStringLiteral("antes"));
            grid.setTextMatrix(r, c, expected(r, c));
        }
    // One cell written over many times.
    for (int i = 0; i < 50; ++i)
        grid.setTextMatrix(7, 1, long1000 + QString::number(i));
    // A row's texts over a row written cell by cell and not told yet, from its second column.
    grid.setTextMatrix(9, 0, QStringLiteral("queda"));
    ASSERT_TRUE(grid.setRowTexts(9, {QStringLiteral("ñ"), QString()}, 1));
    const auto check = [&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                SCOPED_TRACE(QStringLiteral("%1,%2").arg(r).arg(c).toStdString());
                QString want = expected(r, c);
                if (r == 7 && c == 1)
                    want = long1000 + QStringLiteral("49");
                if (r == 9)
                    want = c == 0 ? QStringLiteral("queda") : c == 1 ? QStringLiteral("ñ") : c == 2 ? QString() : want;
                EXPECT_EQ(grid.textMatrix(r, c), want);
            }
    };
    check();
    QApplication::processEvents();
    check();
    // Written again after the notice, a cell at a time.
    grid.setTextMatrix(9, 2, QStringLiteral("después"));
    EXPECT_EQ(grid.textMatrix(9, 1), QStringLiteral("ñ"));
    EXPECT_EQ(grid.textMatrix(9, 2), QStringLiteral("después"));
    EXPECT_EQ(shown(grid, 9, 2, Qt::DisplayRole).toString(), QStringLiteral("después"));
}

// Many rows' texts, long ones among them, written over again and again (what they leave behind
// packed away now and then), rows added and removed among them, columns dropped: every cell
// reads back as last written and every row keeps its key.
TEST(Grid, ManyRowsWrittenOverReadBackAsLastWritten)
{
    const int cols = 3;
    Grid grid;
    grid.setCols(cols);
    grid.setRows(1);
    std::vector<QStringList> want {{QString(), QString(), QString()}};
    for (int r = 1; r < 3000; ++r) {
        const QString longOne = r == 1000 ? QString(700000, u'€') : QString(9000 * (r / 500), u'z');
        const QStringList texts {QString::number(r), QStringLiteral("Artículo %1").arg(r),
                                 r % 500 == 0 ? longOne : QStringLiteral("%1 €").arg(r)};
        grid.addRow(texts, r);
        want.push_back(texts);
    }
    EXPECT_EQ(grid.textMatrix(1000, 2), want[1000][2]);
    for (int round = 0; round < 4; ++round)
        for (int r = 1; r < int(want.size()); ++r) {
            const QString text = QStringLiteral("vuelta %1 fila %2 ").arg(round).arg(r) + QString(100, QChar(u'a' + round));
            ASSERT_TRUE(grid.setTextMatrix(r, round % 2 ? 2 : 1, text));
            want[size_t(r)][round % 2 ? 2 : 1] = text;
        }
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(grid.rows(), int(want.size()));
        int wrong = 0;
        for (int r = 0; r < int(want.size()); ++r)
            for (int c = 0; c < cols; ++c)
                if (grid.textMatrix(r, c) != want[size_t(r)][c] && wrong++ == 0)
                    ADD_FAILURE() << "cell " << r << "," << c;
        EXPECT_EQ(wrong, 0);
        for (int r = 1; r < int(want.size()); ++r)
            if (grid.rowData(r) != want[size_t(r)][0].toLongLong() && wrong++ == 0)
                ADD_FAILURE() << "key of row " << r;
    };
    check("written over");
    ASSERT_TRUE(grid.removeItem(1500));
    want.erase(want.begin() + 1500);
    ASSERT_TRUE(grid.addItem(QStringLiteral("\tmedio\té"), 700));
    want.insert(want.begin() + 700, {QString(), QStringLiteral("medio"), QStringLiteral("é")});
    QApplication::processEvents();
    check("rows added and removed");
    grid.setCols(2);
    grid.setCols(cols);
    for (QStringList& row : want)
        row[2].clear();
    check("a column dropped");
    grid.clear();
    for (QStringList& row : want)
        row = QStringList {QString(), QString(), QString()};
    EXPECT_EQ(grid.textMatrix(2500, 1), QString());
    grid.setTextMatrix(2500, 1, QStringLiteral("nuevo"));
    EXPECT_EQ(grid.textMatrix(2500, 1), QStringLiteral("nuevo"));
}

// Merged column: equal neighbouring texts span one cell, in every view; empty texts and the
// fixed rows apart; a changed text splits the run at the next turn of the event loop.
TEST(Grid, MergeColSpansEqualNeighbours)
{
    Grid grid;
    grid.setRows(9);
    grid.setCols(3);
    const QStringList col0 {"Hora", "8:00", "8:00", "8:00", "9:00", "9:00", "", "", "10:00"};
    for (int r = 0; r < 9; ++r) {
        grid.setTextMatrix(r, 0, col0[r]);
        grid.setTextMatrix(r, 1, QStringLiteral("x"));
    }
    grid.setMergeCol(0, true);
    EXPECT_TRUE(grid.mergeCol(0));
    EXPECT_FALSE(grid.mergeCol(1));
    EXPECT_EQ(grid.rowSpan(1, 0), 3);
    EXPECT_EQ(grid.rowSpan(4, 0), 2);
    EXPECT_EQ(grid.rowSpan(6, 0), 1);
    EXPECT_EQ(grid.rowSpan(0, 0), 1);
    EXPECT_EQ(grid.rowSpan(1, 1), 1);
    grid.setTextMatrix(2, 0, QStringLiteral("8:30"));
    QApplication::processEvents();
    EXPECT_EQ(grid.rowSpan(1, 0), 1);
    EXPECT_EQ(grid.rowSpan(3, 0), 1);
    EXPECT_EQ(grid.textMatrix(3, 0), QStringLiteral("8:00"));
    grid.setMergeCol(0, false);
    EXPECT_EQ(grid.rowSpan(4, 0), 1);
}
