#pragma once
// The floor of the window benchmarks: rows kept as texts in a plain table model, and a window
// painted before the clock stops.
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <sqlite3.h>
#include <vector>

namespace shopdata {

// Runs the event loop until the window has painted what it shows.
inline void untilPainted(QWidget* w)
{
    QCoreApplication::processEvents();
    w->repaint();
    QCoreApplication::processEvents();
}

template <int Columns>
class PlainModel : public QAbstractTableModel {
public:
    std::vector<std::array<QString, Columns>> rows;
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Columns; }
    // Every row the statement gives, its first `Columns` columns as texts.
    void fill(sqlite3_stmt* st)
    {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::array<QString, Columns> row;
            for (int c = 0; c < Columns; ++c)
                row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c));
            rows.push_back(std::move(row));
        }
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return rows[size_t(i.row())][size_t(i.column())];
    }
};

} // namespace shopdata
