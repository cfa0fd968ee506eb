// Filling a shown list of 100,000 rows x 10 columns through platform::Grid, the ways the
// windows fill it, against the floor: the same cells stored in a plain vector-backed table
// model shown in a QTableView, its cells of the grid's size. Each time runs until the view has
// painted. The best of three runs counts on both sides (wall time). Striped, the floor also keeps
// each cell's background, as the grid must.
// Goal: each way within 2 times its floor.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size; load 9-10), setTextMatrix redraw
// off and on, setRowTexts, addRow, striped per cell, striped per row: 1.43, 1.34, 1.05, 1.02, 1.84,
// 1.13; 1.18, 1.15, 0.94, 0.95, 1.57, 1.09; 1.45, 1.50, 1.05, 1.06, 1.78, 1.08; 1.56, 1.46, 1.11, 1.06,
// 1.90, 1.17 (the floor 23-33 ms, the striped one 27-42 ms): each within its goal in every run, the
// striped grid coloured cell by cell through the current cell nearest its edge.
// Usage: bench_grid_fill [rows] [runs]
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <functional>
#include <memory>
#include <vector>

#include "platform/windows/Grid.h"

namespace {

constexpr int kCols = 10;

// Rows as a search query hands them out: code, concept, family, prices, stock, dates...
std::vector<QStringList> makeRows(int rows)
{
    std::vector<QStringList> result;
    result.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        result.push_back({QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0')),
                          QStringLiteral("Artículo de prueba número %1").arg(i),
                          QStringLiteral("FAM%1").arg(i % 97),
                          QString::number(i % 1000 + 0.5, 'f', 2),
                          QString::number(i % 700 + 0.25, 'f', 2),
                          QString::number(i % 50),
                          QStringLiteral("%1/03/2016").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                          QStringLiteral("PROV%1").arg(i % 311),
                          QStringLiteral("21"),
                          QStringLiteral("REF-%1").arg(i * 7)});
    }
    return result;
}

// The colours of the striped rows, by row.
const QColor kStripes[] = {QColor(255, 255, 255), QColor(224, 224, 224)};

// The floor: cells in a vector of rows, the view told once. Striped, each row also holds the
// background of its cells but the first.
class PlainTableModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_cells.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const size_t r = size_t(index.row());
        const size_t c = size_t(index.column());
        if (role == Qt::DisplayRole)
            return m_cells[r][c];
        if (role == Qt::BackgroundRole && r < m_backs.size() && m_backs[r][c].isValid())
            return QBrush(m_backs[r][c]);
        return {};
    }
    void fill(const std::vector<QStringList>& rows, bool striped)
    {
        beginResetModel();
        m_cells.assign(rows.size(), std::vector<QString>(kCols));
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < kCols; ++c)
                m_cells[r][size_t(c)] = rows[r][c];
        if (striped) {
            m_backs.assign(rows.size(), std::vector<QColor>(kCols));
            for (size_t r = 0; r < rows.size(); ++r)
                for (int c = 1; c < kCols; ++c)
                    m_backs[r][size_t(c)] = kStripes[r % 2];
        }
        endResetModel();
    }

private:
    std::vector<std::vector<QString>> m_cells;
    std::vector<std::vector<QColor>> m_backs;
};

// One way of filling: `prepare` (not timed) makes and shows the view, `fill` is timed together
// with the events that follow it (the view painting what it was told).
struct Fill {
    const char* name;
    std::function<std::shared_ptr<QWidget>()> prepare;
    std::function<void(QWidget*)> fill;
    int floor;   // the fill whose time is its floor; -1 for a floor
    double bestMs = 1e300;
};

// The best of `runs` of each fill. The fills take turns, so that each meets the memory the others
// left as often as they do.
void timeFills(std::vector<Fill>& fills, int runs)
{
    for (int i = 0; i < runs; ++i)
        for (Fill& f : fills) {
            const std::shared_ptr<QWidget> view = f.prepare();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            f.fill(view.get());
            QApplication::processEvents();
            f.bestMs = std::min(f.bestMs, timer.nsecsElapsed() / 1e6);
        }
}

std::shared_ptr<QWidget> shownGrid()
{
    auto grid = std::make_shared<platform::Grid>();
    grid->resize(1000, 600);
    grid->setCols(kCols);
    grid->show();
    return grid;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Freed memory stays with the process: no fill pays for the pages the one before gave back.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);   // the largest it takes
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::vector<QStringList> data = makeRows(rows);

    // The floor's cells have the grid's height and width, so that both paint as many cells.
    int rowPixels = 0;
    int colPixels = 0;
    {
        const platform::Grid sizes;
        rowPixels = sizes.verticalHeader()->defaultSectionSize();
        colPixels = sizes.columnWidth(1);
    }
    const auto shownPlain = [&] {
        auto view = std::make_shared<QTableView>();
        view->setModel(new PlainTableModel);
        view->model()->setParent(view.get());
        view->verticalHeader()->setDefaultSectionSize(rowPixels);
        view->horizontalHeader()->setDefaultSectionSize(colPixels);
        view->resize(1000, 600);
        view->show();
        return std::shared_ptr<QWidget>(view);
    };
    const auto plainModel = [](QWidget* w) { return static_cast<PlainTableModel*>(static_cast<QTableView*>(w)->model()); };
    const auto grid = [](QWidget* w) { return static_cast<platform::Grid*>(w); };
    std::vector<Fill> fills;
    fills.push_back({"floor: plain vector model in a QTableView", shownPlain,
                     [&](QWidget* w) { plainModel(w)->fill(data, false); }, -1});
    // As a window fills a list it counted first: rows set once, then cell by cell.
    fills.push_back({"Grid: setRows + setTextMatrix, redraw off", shownGrid,
                     [&](QWidget* w) {
                         grid(w)->setRedraw(false);
                         grid(w)->setRows(1 + int(data.size()));
                         for (size_t r = 0; r < data.size(); ++r)
                             for (int c = 0; c < kCols; ++c)
                                 grid(w)->setTextMatrix(int(r) + 1, c, data[r][c]);
                         grid(w)->setRedraw(true);
                     },
                     0});
    // The same, without turning the drawing off.
    fills.push_back({"Grid: setRows + setTextMatrix, redraw on", shownGrid,
                     [&](QWidget* w) {
                         grid(w)->setRows(1 + int(data.size()));
                         for (size_t r = 0; r < data.size(); ++r)
                             for (int c = 0; c < kCols; ++c)
                                 grid(w)->setTextMatrix(int(r) + 1, c, data[r][c]);
                     },
                     0});
    // Rows set once, then a row's texts and key at a time.
    fills.push_back({"Grid: setRows + setRowTexts + setRowData", shownGrid,
                     [&](QWidget* w) {
                         grid(w)->setRows(1 + int(data.size()));
                         for (size_t r = 0; r < data.size(); ++r) {
                             grid(w)->setRowTexts(int(r) + 1, data[r]);
                             grid(w)->setRowData(int(r) + 1, qint64(r));
                         }
                     },
                     0});
    // As a query is read forward: a row added at a time, count unknown.
    fills.push_back({"Grid: addRow per row (with key)", shownGrid,
                     [&](QWidget* w) {
                         grid(w)->setRows(1);
                         for (size_t r = 0; r < data.size(); ++r)
                             grid(w)->addRow(data[r], qint64(r));
                     },
                     0});
    const int stripedFloor = int(fills.size());
    fills.push_back({"striped floor: the same with cell backgrounds", shownPlain,
                     [&](QWidget* w) { plainModel(w)->fill(data, true); }, -1});
    // As the lists stripe their rows: a row added, then each of its cells but the first coloured
    // through the current cell.
    fills.push_back({"Grid: addRow + setRow/setCol/setCellBackColor", shownGrid,
                     [&](QWidget* w) {
                         platform::Grid* g = grid(w);
                         g->setRedraw(false);
                         g->setRows(1);
                         for (size_t r = 0; r < data.size(); ++r) {
                             g->addRow(data[r]);
                             g->setRow(g->rows() - 1);
                             for (int c = 1; c < kCols; ++c) {
                                 g->setCol(c);
                                 g->setCellBackColor(kStripes[r % 2]);
                             }
                         }
                         g->setRedraw(true);
                     },
                     stripedFloor});
    // The same, each row's cells coloured in one call, the current cell left alone.
    fills.push_back({"Grid: addRow + setRowBackColor", shownGrid,
                     [&](QWidget* w) {
                         platform::Grid* g = grid(w);
                         g->setRedraw(false);
                         g->setRows(1);
                         for (size_t r = 0; r < data.size(); ++r) {
                             g->addRow(data[r]);
                             g->setRowBackColor(g->rows() - 1, 1, kCols - 1, kStripes[r % 2]);
                         }
                         g->setRedraw(true);
                     },
                     stripedFloor});

    timeFills(fills, runs);
    std::printf("%d rows x %d columns, best of %d, until painted (offscreen)\n", rows, kCols, runs);
    for (const Fill& f : fills) {
        if (f.floor < 0)
            std::printf("%-48s %8.1f ms\n", f.name, f.bestMs);
        else
        {
            const double ratio = f.bestMs / fills[size_t(f.floor)].bestMs;
            std::printf("%-48s %8.1f ms  ratio %.2f   (goal <= 2.0: %s)\n", f.name, f.bestMs, ratio, ratio <= 2.0 ? "met" : "NOT MET");
        }
    }
    return 0;
}
