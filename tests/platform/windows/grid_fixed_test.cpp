#include <gtest/gtest.h>

#include <QApplication>
#include <array>
#include <ostream>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/geometry.h"
#include "platform/windows/Grid.h"

using platform::Grid;

namespace {

constexpr int kRows = 1000;

// A shown list of 1,000 rows (row 0 the titles) and 6 columns (column 0 fixed), too long and
// too wide for the grid: it scrolls both ways.
void showWide(Grid& grid)
{
    grid.setCols(6);
    grid.setRows(kRows);
    grid.setColWidth(0, 600);
    grid.setTextMatrix(0, 0, QStringLiteral("Nº"));
    for (int c = 1; c < 6; ++c) {
        grid.setColWidth(c, 1500);
        grid.setTextMatrix(0, c, QStringLiteral("Titulo %1").arg(c));
    }
    for (int r = 1; r < kRows; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c < 6; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
    grid.resize(400, 300);
    grid.show();
    QApplication::processEvents();
}

// What the user sees at a point of the grid: the cell of whichever view is drawn there.
struct Seen {
    int row = -1;
    int col = -1;
    QString text;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "(" << seen.row << ", " << seen.col << ", \"" << seen.text.toStdString() << "\")";
}

Seen seenAt(Grid& grid, const QPoint& inGrid)
{
    QWidget* drawn = grid.childAt(inGrid);
    auto* view = drawn ? qobject_cast<QTableView*>(drawn->parentWidget()) : nullptr;
    if (!view || drawn != view->viewport())
        return {};
    const QModelIndex index = view->indexAt(drawn->mapFrom(&grid, inGrid));
    if (!index.isValid())
        return {};
    // A view of some of the grid's rows numbers its rows as the grid's.
    const int row = view->model()->headerData(index.row(), Qt::Vertical).toInt() - 1;
    return {row, index.column(), index.data().toString()};
}

Seen cellOf(const Grid& grid, int row, int col)
{
    return {row, col, grid.textMatrix(row, col)};
}

// A mouse event where the user points: to the widget drawn there, or to the one holding the mouse.
void mouse(Grid& grid, QEvent::Type type, const QPoint& inGrid, Qt::MouseButtons buttons = Qt::LeftButton,
           QWidget* to = nullptr)
{
    if (!to)
        to = grid.childAt(inGrid);
    ASSERT_NE(to, nullptr);
    const QPointF at = to->mapFrom(&grid, inGrid);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, to->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

void click(Grid& grid, const QPoint& inGrid)
{
    QWidget* to = grid.childAt(inGrid);
    mouse(grid, QEvent::MouseButtonPress, inGrid, Qt::LeftButton, to);
    mouse(grid, QEvent::MouseButtonRelease, inGrid, Qt::NoButton, to);
}

void key(Grid& grid, int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, keyCode, modifiers);
    QApplication::sendEvent(&grid, &press);
    QKeyEvent release(QEvent::KeyRelease, keyCode, modifiers);
    QApplication::sendEvent(&grid, &release);
}

// The selection as the view shows it: top, left, bottom, right.
std::array<int, 4> viewSelection(const Grid& grid)
{
    const QItemSelection ranges = grid.selectionModel()->selection();
    if (ranges.isEmpty())
        return {-1, -1, -1, -1};
    std::array<int, 4> box{ranges[0].top(), ranges[0].left(), ranges[0].bottom(), ranges[0].right()};
    for (const QItemSelectionRange& range : ranges) {
        box[0] = qMin(box[0], range.top());
        box[1] = qMin(box[1], range.left());
        box[2] = qMax(box[2], range.bottom());
        box[3] = qMax(box[3], range.right());
    }
    return box;
}

} // namespace

TEST(GridFixed, FixedRowAndColumnStayInPlaceWhileTheCellsScroll)
{
    Grid grid;
    showWide(grid);
    const QRect corner = grid.cellRect(0, 0);
    const QRect title = grid.cellRect(0, 2);
    const QRect side = grid.cellRect(1, 0);
    const QRect cells = grid.viewport()->geometry();
    // The scrolling cells start below and right of the fixed ones.
    EXPECT_EQ(grid.cellRect(1, 1).topLeft(), cells.topLeft());
    EXPECT_EQ(cells.top(), title.bottom() + 2);
    EXPECT_EQ(cells.left(), side.right() + 2);
    const QRect stripRect(corner.topLeft(), QPoint(cells.right(), title.bottom()));
    const QImage strip = grid.grab(stripRect).toImage();

    ASSERT_TRUE(grid.setTopRow(500));
    QApplication::processEvents();
    EXPECT_EQ(grid.topRow(), 500);
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_TRUE(grid.rowIsVisible(500));
    EXPECT_FALSE(grid.rowIsVisible(499));
    EXPECT_EQ(grid.cellRect(0, 2), title);
    EXPECT_EQ(grid.cellRect(500, 2).top(), cells.top());
    EXPECT_EQ(grid.cellRect(500, 0).top(), cells.top());
    EXPECT_EQ(grid.cellRect(500, 0).left(), side.left());
    EXPECT_LT(grid.cellRect(499, 2).bottom(), cells.top());
    // What is drawn where: the titles and the fixed column over the scrolled rows.
    for (const QPoint cell : {QPoint(0, 0), QPoint(0, 2), QPoint(500, 0), QPoint(500, 2), QPoint(503, 1)})
        EXPECT_EQ(seenAt(grid, grid.cellRect(cell.x(), cell.y()).center()), cellOf(grid, cell.x(), cell.y()));
    EXPECT_EQ(grid.grab(stripRect).toImage(), strip);

    // Across: the titles follow the columns, the fixed column stays.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(grid.cellRect(500, 0).left(), side.left());
    EXPECT_EQ(grid.cellRect(0, 0), corner);
    EXPECT_LT(grid.cellRect(500, 1).right(), cells.left());
    EXPECT_LT(grid.cellRect(0, 1).right(), cells.left());
    EXPECT_EQ(grid.cellRect(0, 5).left(), grid.cellRect(500, 5).left());
    for (const QPoint cell : {QPoint(0, 0), QPoint(0, 5), QPoint(501, 0), QPoint(501, 5)})
        EXPECT_EQ(seenAt(grid, grid.cellRect(cell.x(), cell.y()).center()), cellOf(grid, cell.x(), cell.y()));
    EXPECT_NE(seenAt(grid, title.center()).col, 2);

    // Back to the top: the first row after the titles is right under them.
    ASSERT_TRUE(grid.setTopRow(1));
    grid.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(seenAt(grid, cells.topLeft() + QPoint(2, 2)), cellOf(grid, 1, 1));
    EXPECT_EQ(grid.grab(stripRect).toImage(), strip);
}

TEST(GridFixed, ClicksOnFixedCellsSelectNothing)
{
    Grid grid;
    showWide(grid);
    grid.setTopRow(600);
    QApplication::processEvents();
    grid.setRow(601);
    grid.setCol(2);
    grid.setRowSel(603);
    std::vector<QModelIndex> clicked;
    QObject::connect(&grid, &QAbstractItemView::clicked, [&](const QModelIndex& index) { clicked.push_back(index); });
    int doubleClicks = 0;
    QObject::connect(&grid, &QAbstractItemView::doubleClicked, [&] { ++doubleClicks; });

    for (const QPoint cell : {QPoint(0, 3), QPoint(610, 0), QPoint(0, 0)}) {
        clicked.clear();
        click(grid, grid.cellRect(cell.x(), cell.y()).center());
        EXPECT_EQ(grid.mouseRow(), cell.x());
        EXPECT_EQ(grid.mouseCol(), cell.y());
        ASSERT_EQ(clicked.size(), 1u) << cell.x() << "," << cell.y();
        EXPECT_EQ(clicked[0], grid.model()->index(cell.x(), cell.y()));
        EXPECT_EQ(grid.row(), 601);
        EXPECT_EQ(grid.col(), 2);
        EXPECT_EQ(grid.rowSel(), 603);
        EXPECT_EQ(grid.colSel(), 2);
        EXPECT_EQ(viewSelection(grid), (std::array<int, 4>{601, 2, 603, 2}));
        EXPECT_EQ(grid.topRow(), 600);
    }
    // A double click on the titles is told as it was before they stayed in place.
    mouse(grid, QEvent::MouseButtonDblClick, grid.cellRect(0, 3).center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid.row(), 601);

    // A click on a scrolled cell takes it; a drag from there up into the titles stops short.
    const QPoint target = grid.cellRect(605, 3).center();
    click(grid, target);
    EXPECT_EQ(grid.row(), 605);
    EXPECT_EQ(grid.col(), 3);
    QWidget* cells = grid.viewport();
    mouse(grid, QEvent::MouseButtonPress, target, Qt::LeftButton, cells);
    mouse(grid, QEvent::MouseMove, grid.cellRect(600, 3).center(), Qt::LeftButton, cells);
    mouse(grid, QEvent::MouseMove, grid.cellRect(0, 1).center(), Qt::LeftButton, cells);
    mouse(grid, QEvent::MouseButtonRelease, grid.cellRect(0, 1).center(), Qt::NoButton, cells);
    EXPECT_EQ(grid.row(), 605);
    EXPECT_EQ(grid.rowSel(), 600);
    EXPECT_GE(grid.colSel(), 1);
    EXPECT_GE(viewSelection(grid)[0], 1);
    EXPECT_GE(viewSelection(grid)[1], 1);
}

TEST(GridFixed, KeysNeverLandOnFixedCells)
{
    Grid grid;
    showWide(grid);
    grid.setFocus();
    grid.setRow(1);
    grid.setCol(1);
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int col;
        int rowSel;
        int colSel;
    } casos[] = {
        {Qt::Key_Up, Qt::NoModifier, 1, 1, 1, 1},
        {Qt::Key_Left, Qt::NoModifier, 1, 1, 1, 1},
        {Qt::Key_Down, Qt::NoModifier, 2, 1, 2, 1},
        {Qt::Key_Right, Qt::NoModifier, 2, 2, 2, 2},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1, 1, 1},
        {Qt::Key_Down, Qt::ShiftModifier, 1, 1, 2, 1},
        {Qt::Key_Up, Qt::ShiftModifier, 1, 1, 1, 1},
        {Qt::Key_Up, Qt::ShiftModifier, 1, 1, 1, 1},
        {Qt::Key_Left, Qt::ShiftModifier, 1, 1, 1, 1},
        {Qt::Key_PageUp, Qt::NoModifier, 1, 1, 1, 1},
        {Qt::Key_Home, Qt::NoModifier, 1, 1, 1, 1},
    };
    for (const auto& caso : casos) {
        key(grid, caso.key, caso.modifiers);
        EXPECT_EQ((std::array<int, 4>{grid.row(), grid.col(), grid.rowSel(), grid.colSel()}),
                  (std::array<int, 4>{caso.row, caso.col, caso.rowSel, caso.colSel}))
            << caso.key << " " << caso.modifiers;
        EXPECT_GE(viewSelection(grid)[0], 1) << caso.key;
        EXPECT_GE(viewSelection(grid)[1], 1) << caso.key;
    }
    // Select all leaves the fixed cells out.
    key(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(viewSelection(grid), (std::array<int, 4>{1, 1, kRows - 1, 5}));
    EXPECT_GE(qMin(grid.row(), grid.rowSel()), 1);
    EXPECT_GE(qMin(grid.col(), grid.colSel()), 1);
    EXPECT_EQ(qMax(grid.row(), grid.rowSel()), kRows - 1);

    // Up from the first row shown: that row comes in right under the titles.
    grid.setTopRow(500);
    grid.setRow(500);
    grid.setCol(2);
    QApplication::processEvents();
    key(grid, Qt::Key_Up);
    EXPECT_EQ(grid.row(), 499);
    EXPECT_EQ(grid.topRow(), 499);
    EXPECT_TRUE(grid.rowIsVisible(499));
    EXPECT_EQ(grid.cellRect(499, 2).top(), grid.viewport()->geometry().top());
    // Down past the bottom, and to the very end: the current row is shown.
    for (int i = 0; i < 3; ++i)
        key(grid, Qt::Key_PageDown);
    EXPECT_GT(grid.row(), 520);
    EXPECT_TRUE(grid.rowIsVisible(grid.row()));
    key(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.row(), kRows - 1);
    EXPECT_EQ(grid.col(), 5);
    EXPECT_TRUE(grid.rowIsVisible(kRows - 1));
    // Home goes to the first scrolling column; it comes in right of the fixed one.
    key(grid, Qt::Key_Home);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.cellRect(kRows - 1, 1).left(), grid.viewport()->geometry().left());
}

TEST(GridFixed, FixedCountsAndSizesMoveTheScrollingCells)
{
    Grid grid;
    showWide(grid);
    const QRect title = grid.cellRect(0, 2);

    // Two fixed rows: the second stays too.
    grid.setFixedRows(2);
    QApplication::processEvents();
    EXPECT_EQ(grid.topRow(), 2);
    EXPECT_FALSE(grid.setTopRow(1));
    ASSERT_TRUE(grid.setTopRow(300));
    QApplication::processEvents();
    EXPECT_EQ(grid.cellRect(0, 2), title);
    EXPECT_EQ(grid.cellRect(1, 2).top(), title.bottom() + 2);
    EXPECT_EQ(grid.cellRect(300, 2).top(), grid.cellRect(1, 2).bottom() + 2);
    EXPECT_EQ(seenAt(grid, grid.cellRect(1, 2).center()), cellOf(grid, 1, 2));
    EXPECT_TRUE(grid.rowIsVisible(1));
    EXPECT_TRUE(grid.showRow(1));
    EXPECT_EQ(grid.topRow(), 300);

    // A taller title row pushes the scrolling cells down.
    grid.setRowHeight(0, 600);
    QApplication::processEvents();
    EXPECT_EQ(grid.rowHeight(0), 600);
    EXPECT_EQ(grid.cellRect(0, 2).height(), platform::twipsToPixels(600) - 1);
    EXPECT_EQ(grid.cellRect(1, 2).top(), grid.cellRect(0, 2).bottom() + 2);
    EXPECT_EQ(grid.cellRect(300, 2).top(), grid.viewport()->geometry().top());
    EXPECT_EQ(seenAt(grid, grid.cellRect(0, 3).center()), cellOf(grid, 0, 3));

    // No fixed rows: row 0 scrolls away with the rest.
    grid.setFixedRows(0);
    grid.setTopRow(0);
    QApplication::processEvents();
    EXPECT_EQ(grid.topRow(), 0);
    EXPECT_EQ(grid.cellRect(0, 2).top(), grid.viewport()->geometry().top());
    EXPECT_EQ(grid.rowHeight(0), 600);
    ASSERT_TRUE(grid.setTopRow(40));
    QApplication::processEvents();
    EXPECT_FALSE(grid.rowIsVisible(0));
    EXPECT_EQ(grid.topRow(), 40);
    EXPECT_EQ(seenAt(grid, grid.cellRect(40, 2).center()), cellOf(grid, 40, 2));
    grid.setFixedRows(1);
    QApplication::processEvents();
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_EQ(grid.cellRect(0, 2).top(), title.top());

    // The fixed column hidden, then no fixed column: the scrolling cells start at the left.
    const int left = grid.cellRect(0, 0).left();
    grid.setColWidth(0, 0);
    QApplication::processEvents();
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_TRUE(grid.cellRect(40, 0).isEmpty());
    EXPECT_EQ(grid.cellRect(40, 1).left(), left);
    grid.setColWidth(0, 600);
    grid.setFixedCols(0);
    grid.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(grid.cellRect(40, 0).left(), left);
    EXPECT_EQ(grid.cellRect(40, 1).left(), grid.cellRect(40, 0).right() + 2);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_LT(grid.cellRect(40, 0).right(), grid.viewport()->geometry().left());

    // Rows hidden among the scrolling ones: the top row is still the one asked for.
    grid.setRowHeight(50, 0);
    grid.setRowHeight(51, 0);
    ASSERT_TRUE(grid.setTopRow(60));
    EXPECT_EQ(grid.topRow(), 60);
    ASSERT_TRUE(grid.showRow(55));
    EXPECT_EQ(grid.topRow(), 55);
    ASSERT_TRUE(grid.setTopRow(52));
    EXPECT_EQ(grid.topRow(), 52);
    EXPECT_TRUE(grid.isRowHidden(50));
}

// A row's height and hidden state go with it when rows are added or removed above it, and when
// it becomes fixed and scrolls again.
TEST(GridFixed, RowHeightsFollowTheirRows)
{
    Grid grid;
    showWide(grid);
    const int normal = grid.rowHeight(3);
    grid.setRowHeight(5, 600);
    grid.setRowHeight(6, 0);
    ASSERT_TRUE(grid.removeItem(3));
    ASSERT_TRUE(grid.addItem(QStringLiteral("n"), 1));
    ASSERT_TRUE(grid.addItem(QStringLiteral("m"), 1));
    EXPECT_EQ(grid.rowHeight(6), 600);
    EXPECT_TRUE(grid.isRowHidden(7));
    EXPECT_EQ(grid.rowHeight(7), 0);
    for (int r : {1, 5, 8})
        EXPECT_EQ(grid.rowHeight(r), normal) << r;

    // The fixed column beside it has its height.
    ASSERT_TRUE(grid.setTopRow(6));
    QApplication::processEvents();
    EXPECT_EQ(grid.cellRect(6, 0).height(), platform::twipsToPixels(600) - 1);
    EXPECT_EQ(seenAt(grid, grid.cellRect(6, 0).center()), cellOf(grid, 6, 0));
    EXPECT_EQ(grid.cellRect(8, 0).top(), grid.cellRect(6, 0).bottom() + 2);

    // Fixed, then scrolling again.
    grid.setFixedRows(9);
    ASSERT_TRUE(grid.setTopRow(9));
    QApplication::processEvents();
    EXPECT_EQ(grid.rowHeight(6), 600);
    EXPECT_TRUE(grid.isRowHidden(7));
    EXPECT_EQ(grid.cellRect(6, 2).height(), platform::twipsToPixels(600) - 1);
    EXPECT_EQ(seenAt(grid, grid.cellRect(6, 2).center()), cellOf(grid, 6, 2));
    EXPECT_EQ(seenAt(grid, grid.cellRect(6, 0).center()), cellOf(grid, 6, 0));
    EXPECT_EQ(grid.cellRect(8, 2).top(), grid.cellRect(6, 2).bottom() + 2);
    EXPECT_EQ(grid.cellRect(9, 2).top(), grid.cellRect(8, 2).bottom() + 2);
    grid.setRowHeight(8, 300);
    grid.setFixedRows(1);
    QApplication::processEvents();
    EXPECT_EQ(grid.rowHeight(6), 600);
    EXPECT_TRUE(grid.isRowHidden(7));
    EXPECT_EQ(grid.rowHeight(8), 300);
    ASSERT_TRUE(grid.setTopRow(6));
    QApplication::processEvents();
    EXPECT_EQ(grid.cellRect(8, 0).top(), grid.cellRect(6, 0).bottom() + 2);
    EXPECT_EQ(seenAt(grid, grid.cellRect(8, 1).center()), cellOf(grid, 8, 1));

    // Fixed rows cut by fewer rows, then rows and fixed rows again: the new ones have the
    // grid's height.
    grid.setFixedRows(2);
    grid.setRowHeight(1, 450);
    grid.setRows(1);
    EXPECT_EQ(grid.fixedRows(), 1);
    grid.setRows(kRows);
    grid.setFixedRows(3);
    QApplication::processEvents();
    for (int r : {1, 2})
        EXPECT_EQ(grid.rowHeight(r), normal) << r;
    EXPECT_EQ(grid.cellRect(2, 2).top(), grid.cellRect(1, 2).bottom() + 2);
    EXPECT_EQ(grid.cellRect(2, 2).height(), grid.cellRect(1, 2).height());
}

// Where the view drawn at a point of the grid draws the cell there, in the grid's coordinates.
QRect drawnRect(Grid& grid, const QPoint& inGrid)
{
    QWidget* drawn = grid.childAt(inGrid);
    auto* view = drawn ? qobject_cast<QTableView*>(drawn->parentWidget()) : nullptr;
    if (!view || drawn != view->viewport())
        return {};
    const QRect rect = view->visualRect(view->indexAt(drawn->mapFrom(&grid, inGrid)));
    return {drawn->mapTo(&grid, rect.topLeft()), rect.size()};
}

// The fixed column beside the scrolled rows, its merged cells (hours of a diary) cut by the top
// and the bottom of the grid drawn whole where their rows are, rows hidden and taller among them.
TEST(GridFixed, MergedFixedCellsLieWhereTheirRowsAre)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(61);
    for (int r = 1; r <= 60; ++r) {
        grid.setTextMatrix(r, 0, QStringLiteral("%1:00").arg((r - 1) / 5 + 8));
        grid.setTextMatrix(r, 1, QString::number(r));
    }
    grid.setMergeCol(0, true);
    grid.resize(300, 240);
    grid.show();
    QApplication::processEvents();
    // The run of a row: rows first..last with its text.
    const auto run = [](int r) { return std::pair {(r - 1) / 5 * 5 + 1, (r - 1) / 5 * 5 + 5}; };
    const auto check = [&](int r) {
        SCOPED_TRACE(r);
        const auto [first, last] = run(r);
        const QPoint at = grid.cellRect(r, 0).center();
        EXPECT_EQ(seenAt(grid, at), cellOf(grid, first, 0));
        const QRect drawn = drawnRect(grid, at);
        EXPECT_EQ(drawn.left(), grid.cellRect(r, 0).left());
        EXPECT_EQ(drawn.top(), grid.cellRect(first, 1).top());
        EXPECT_EQ(drawn.bottom(), grid.cellRect(last, 1).bottom());
    };
    ASSERT_TRUE(grid.setTopRow(8));
    QApplication::processEvents();
    const int bottom = grid.rowAt(grid.viewport()->height() - 1);
    ASSERT_GT(bottom, 8);
    for (int r : {8, 9, 10, 11, bottom})
        check(r);

    grid.setRowHeight(9, 0);
    grid.setRowHeight(12, 700);
    QApplication::processEvents();
    for (int r : {8, 10, 12, 13})
        check(r);
    EXPECT_EQ(seenAt(grid, grid.cellRect(13, 1).center()), cellOf(grid, 13, 1));

    ASSERT_TRUE(grid.setTopRow(60));
    QApplication::processEvents();
    check(60);
    check(grid.rowAt(0));
}

TEST(GridFixed, RowsAddedAtTheEndAreToldOnce)
{
    Grid grid;
    grid.setCols(3);
    grid.setRows(1);
    grid.resize(400, 300);
    grid.show();
    QApplication::processEvents();
    std::vector<std::pair<int, int>> told;
    QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { told.emplace_back(first, last); });
    for (int r = 1; r <= 500; ++r)
        grid.addRow({QString(), QStringLiteral("A%1").arg(r)}, r);
    EXPECT_EQ(grid.rows(), 501);
    EXPECT_EQ(grid.textMatrix(500, 1), QStringLiteral("A500"));
    EXPECT_EQ(grid.rowData(500), 500);
    EXPECT_TRUE(told.empty());
    QApplication::processEvents();
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 500}}));

    // Asked for before the notice, the rows are told at once.
    grid.addRow({QString(), QStringLiteral("A501")}, 501);
    grid.addRow({QString(), QStringLiteral("A502")}, 502);
    EXPECT_EQ(grid.model()->index(502, 1).data().toString(), QStringLiteral("A502"));
    EXPECT_EQ(told.back(), std::make_pair(501, 502));
    grid.addRow({QString(), QStringLiteral("A503")}, 503);
    ASSERT_TRUE(grid.setRow(503));
    EXPECT_TRUE(grid.showRow(503));
    EXPECT_TRUE(grid.rowIsVisible(503));
    EXPECT_FALSE(grid.cellRect(503, 1).isEmpty());
    EXPECT_EQ(grid.model()->rowCount(), 504);
    // The view's current cell follows at the next turn.
    QApplication::processEvents();
    EXPECT_EQ(grid.selectionModel()->currentIndex(), grid.model()->index(503, 1));
}

namespace {

// A list of 60 rows (two title rows, "Hora" over both in column 0) and 6 columns, column 0
// the hours of a diary in runs of three rows, shown at 400 x 300.
void fillDiary(Grid& grid)
{
    grid.setCols(6);
    grid.setRows(60);
    for (int c = 0; c < 6; ++c) {
        grid.setColWidth(c, c == 0 ? 700 : 1400);
        grid.setTextMatrix(0, c, c == 0 ? QStringLiteral("Hora") : QStringLiteral("Titulo %1").arg(c));
        grid.setTextMatrix(1, c, c == 0 ? QStringLiteral("Hora") : QStringLiteral("Sub %1").arg(c));
    }
    for (int r = 2; r < 60; ++r) {
        grid.setTextMatrix(r, 0, QStringLiteral("%1:00").arg(8 + (r - 2) / 3));
        for (int c = 1; c < 6; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
    grid.resize(400, 300);
}

// Where a cell of a merged column is drawn: over the rows of its run among the fixed rows or
// among the others, those shown.
QRect runRect(const Grid& grid, int row, int col)
{
    const QString text = grid.textMatrix(row, col);
    const bool fixed = row < grid.fixedRows();
    const auto inRun = [&](int r) {
        return r >= 0 && r < grid.rows() && (r < grid.fixedRows()) == fixed && grid.textMatrix(r, col) == text;
    };
    int first = row;
    while (inRun(first - 1))
        --first;
    QRect rect;
    for (int r = first; inRun(r); ++r)
        rect = rect.united(grid.cellRect(r, col));
    return rect;
}

// What a shown grid tells and draws of its first rows and columns: widths, hidden columns,
// heights, hidden rows, cell rectangles, what is seen at each cell and where it is drawn, and
// the picture of its fixed margins. What is seen at a cell is that cell, drawn where the grid
// says it lies.
struct Snapshot {
    std::vector<int> colWidths;
    std::vector<bool> hiddenCols;
    std::vector<int> rowHeights;
    std::vector<bool> hiddenRows;
    std::vector<QRect> rects;
    std::vector<Seen> seen;
    std::vector<QRect> drawn;
    std::vector<QImage> margins;   // above and left of the scrolling cells
};

Snapshot snapshot(Grid& grid)
{
    Snapshot s;
    for (int c = 0; c < grid.cols(); ++c) {
        s.colWidths.push_back(grid.colWidth(c));
        s.hiddenCols.push_back(grid.isColumnHidden(c));
    }
    for (int r = 0; r < grid.rows(); ++r) {
        s.rowHeights.push_back(grid.rowHeight(r));
        s.hiddenRows.push_back(grid.isRowHidden(r));
    }
    // A cell is in sight with its centre in its part: the scrolling cells, or the fixed margins
    // above and left of them (a cell scrolled under the fixed ones is not).
    const QRect cells = grid.viewport()->geometry();
    const auto inPart = [](int at, bool fixed, int start, int end) { return fixed ? at >= 0 && at < start : at >= start && at <= end; };
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < grid.cols(); ++c) {
            const QRect rect = grid.cellRect(r, c);
            s.rects.push_back(rect);
            const bool inSight = !rect.isEmpty() && inPart(rect.center().x(), c < grid.fixedCols(), cells.left(), cells.right())
                                 && inPart(rect.center().y(), r < grid.fixedRows(), cells.top(), cells.bottom());
            s.seen.push_back(inSight ? seenAt(grid, rect.center()) : Seen());
            s.drawn.push_back(inSight ? drawnRect(grid, rect.center()) : QRect());
            if (!inSight)
                continue;
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            EXPECT_EQ(s.seen.back().text, grid.textMatrix(r, c));
            EXPECT_EQ(s.drawn.back(), grid.mergeCol(c) ? runRect(grid, r, c) : rect);
        }
    for (const QRect margin : {QRect(0, 0, grid.width(), cells.top()), QRect(0, 0, cells.left(), grid.height())})
        s.margins.push_back(margin.isEmpty() ? QImage() : grid.grab(margin).toImage());
    return s;
}

void expectSame(const Snapshot& late, const Snapshot& early)
{
    EXPECT_EQ(late.colWidths, early.colWidths);
    EXPECT_EQ(late.hiddenCols, early.hiddenCols);
    EXPECT_EQ(late.rowHeights, early.rowHeights);
    EXPECT_EQ(late.hiddenRows, early.hiddenRows);
    ASSERT_EQ(late.rects.size(), early.rects.size());
    for (size_t i = 0; i < late.rects.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i / 6 << "," << i % 6);
        EXPECT_EQ(late.rects[i], early.rects[i]);
        EXPECT_EQ(late.seen[i], early.seen[i]);
        EXPECT_EQ(late.drawn[i], early.drawn[i]);
    }
    EXPECT_EQ(late.margins, early.margins);
}

// The snapshot with row 30 at the top and the columns scrolled to the end.
Snapshot scrolled(Grid& grid)
{
    EXPECT_TRUE(grid.setTopRow(30));
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    return snapshot(grid);
}

int tableViews(const Grid& grid)
{
    return int(grid.findChildren<QTableView*>().size());
}

} // namespace

// A grid shown without fixed cells holds no views for them; given fixed rows and columns once
// filled and shown (or hidden again meanwhile), it tells and draws the same as a grid that had
// them before it was first shown, also scrolled.
TEST(GridFixed, FixedCellsGivenLateAreAsGivenFromTheStart)
{
    const struct {
        const char* name;
        int fixedRows;
        int fixedCols;
        void (*sizes)(Grid&);   // given before the fixed counts (late) or after (from the start)
        bool hiddenMeanwhile;
    } casos[] = {
        {"titles", 1, 0, [](Grid&) {}, false},
        {"a fixed column", 0, 1, [](Grid&) {}, false},
        {"both", 1, 1, [](Grid&) {}, false},
        {"second title hidden, the first taller", 2, 1,
         [](Grid& g) {
             g.setRowHeight(0, 600);
             g.setRowHeight(1, 0);
         },
         false},
        {"first fixed column hidden", 1, 2, [](Grid& g) { g.setColWidth(0, 0); }, false},
        {"merged fixed column", 2, 1, [](Grid& g) { g.setMergeCol(0, true); }, false},
        {"given while hidden", 2, 2,
         [](Grid& g) {
             g.setColWidth(1, 300);
             g.setRowHeight(1, 450);
         },
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.name);
        // Each grid lies in a window, as the lists do; the window is shown once the grid is
        // filled and every change has reached its views.
        Snapshot early;
        Snapshot earlyScrolled;
        {
            QWidget window;
            window.resize(400, 300);
            auto* grid = new Grid(&window);
            fillDiary(*grid);
            grid->setFixedRows(caso.fixedRows);
            grid->setFixedCols(caso.fixedCols);
            caso.sizes(*grid);
            QApplication::processEvents();
            EXPECT_EQ(tableViews(*grid), 0);
            window.show();
            QApplication::processEvents();
            early = snapshot(*grid);
            earlyScrolled = scrolled(*grid);
        }

        QWidget window;
        window.resize(400, 300);
        auto* grid = new Grid(&window);
        grid->setFixedRows(0);
        grid->setFixedCols(0);
        fillDiary(*grid);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(tableViews(*grid), 0);
        if (caso.hiddenMeanwhile)
            grid->hide();
        caso.sizes(*grid);
        grid->setFixedRows(caso.fixedRows);
        QApplication::processEvents();
        grid->setFixedCols(caso.fixedCols);
        if (caso.hiddenMeanwhile) {
            QApplication::processEvents();
            EXPECT_EQ(tableViews(*grid), 0);
            grid->show();
        }
        QApplication::processEvents();
        expectSame(snapshot(*grid), early);
        expectSame(scrolled(*grid), earlyScrolled);
    }
}
