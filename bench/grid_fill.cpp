// Filling a shown list of 100,000 rows x 10 columns through platform::Grid, the ways the
// windows fill it, against the floor: the same cells stored in a plain vector-backed table
// model shown in a QTableView. Each time runs until the view has painted. The best of a few
// runs counts on both sides.
// Usage: bench_grid_fill [rows] [runs]
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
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

// The floor: cells in a vector of rows, the view told once.
class PlainTableModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_cells.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_cells[size_t(index.row())][size_t(index.column())];
    }
    void fill(const std::vector<QStringList>& rows)
    {
        beginResetModel();
        m_cells.assign(rows.size(), std::vector<QString>(kCols));
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < kCols; ++c)
                m_cells[r][size_t(c)] = rows[r][c];
        endResetModel();
    }

private:
    std::vector<std::vector<QString>> m_cells;
};

// Milliseconds of the best of `runs`: `prepare` (not timed) makes and shows the view, `fill`
// is timed together with the events that follow it (the view painting what it was told).
double best(int runs, const std::function<std::shared_ptr<QWidget>()>& prepare,
            const std::function<void(QWidget*)>& fill)
{
    double bestMs = 1e300;
    for (int i = 0; i < runs; ++i) {
        const std::shared_ptr<QWidget> view = prepare();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        fill(view.get());
        QApplication::processEvents();
        bestMs = std::min(bestMs, timer.nsecsElapsed() / 1e6);
    }
    return bestMs;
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
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::vector<QStringList> data = makeRows(rows);

    const double floorMs = best(
        runs,
        [] {
            auto view = std::make_shared<QTableView>();
            view->setModel(new PlainTableModel);
            view->model()->setParent(view.get());
            view->resize(1000, 600);
            view->show();
            return view;
        },
        [&](QWidget* w) { static_cast<PlainTableModel*>(static_cast<QTableView*>(w)->model())->fill(data); });

    // As a window fills a list it counted first: rows set once, then cell by cell.
    const double cellsMs = best(runs, shownGrid, [&](QWidget* w) {
        auto* grid = static_cast<platform::Grid*>(w);
        grid->setRedraw(false);
        grid->setRows(1 + int(data.size()));
        for (size_t r = 0; r < data.size(); ++r)
            for (int c = 0; c < kCols; ++c)
                grid->setTextMatrix(int(r) + 1, c, data[r][c]);
        grid->setRedraw(true);
    });

    // The same, without turning the drawing off.
    const double cellsDrawnMs = best(runs, shownGrid, [&](QWidget* w) {
        auto* grid = static_cast<platform::Grid*>(w);
        grid->setRows(1 + int(data.size()));
        for (size_t r = 0; r < data.size(); ++r)
            for (int c = 0; c < kCols; ++c)
                grid->setTextMatrix(int(r) + 1, c, data[r][c]);
    });

    // Rows set once, then a row's texts and key at a time.
    const double rowTextsMs = best(runs, shownGrid, [&](QWidget* w) {
        auto* grid = static_cast<platform::Grid*>(w);
        grid->setRows(1 + int(data.size()));
        for (size_t r = 0; r < data.size(); ++r) {
            grid->setRowTexts(int(r) + 1, data[r]);
            grid->setRowData(int(r) + 1, qint64(r));
        }
    });

    // As a query is read forward: a row added at a time, count unknown.
    const double addRowMs = best(runs, shownGrid, [&](QWidget* w) {
        auto* grid = static_cast<platform::Grid*>(w);
        grid->setRows(1);
        for (size_t r = 0; r < data.size(); ++r)
            grid->addRow(data[r], qint64(r));
    });

    std::printf("%d rows x %d columns, best of %d, until painted (offscreen)\n", rows, kCols, runs);
    std::printf("floor: plain vector model in a QTableView    %8.1f ms\n", floorMs);
    std::printf("Grid: setRows + setTextMatrix, redraw off    %8.1f ms  ratio %.2f\n", cellsMs, cellsMs / floorMs);
    std::printf("Grid: setRows + setTextMatrix, redraw on     %8.1f ms  ratio %.2f\n", cellsDrawnMs,
                cellsDrawnMs / floorMs);
    std::printf("Grid: setRows + setRowTexts + setRowData     %8.1f ms  ratio %.2f\n", rowTextsMs,
                rowTextsMs / floorMs);
    std::printf("Grid: addRow per row (with key)              %8.1f ms  ratio %.2f\n", addRowMs, addRowMs / floorMs);
    return 0;
}
