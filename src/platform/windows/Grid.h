#pragma once
#include <QTableWidget>
#include <vector>

// The grid of the lists (MSFlexGrid) over QTableWidget, with the grid's own vocabulary.
// Fixed rows and columns are ordinary rows and columns 0.. shown in the button colour and
// never selected, so row and column numbers are the ones the system uses. Widths and heights
// are in twips. The current cell (row, col) and the selection's other corner (rowSel, colSel)
// are the grid's own: code may make a fixed cell current (to read or format it).
// rowHeight/setRowHeight (twips), row() and clear() stand in front of QTableWidget's own.
namespace platform {

class Grid : public QTableWidget {
    Q_OBJECT
public:
    // Two rows and two columns, one of each fixed, as a new grid starts.
    explicit Grid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int fixedRows);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int fixedCols);

    // Cell text by row and column; out of range reads "" and writes nothing (false).
    QString textMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& text);

    // The current cell. Setting a row or column out of range changes nothing (false).
    // Setting row or col makes the selection the current cell alone.
    int row() const { return m_row; }
    bool setRow(int row);
    int col() const { return m_col; }
    bool setCol(int col);
    // The other corner of the selection.
    int rowSel() const { return m_rowSel; }
    bool setRowSel(int row);
    int colSel() const { return m_colSel; }
    bool setColSel(int col);

    // Text of the current cell.
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // Column width and row height in twips; 0 hides the column or row.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Alignment of a column's cells; by default texts go left and numbers right.
    void setColAlignment(int col, Qt::Alignment alignment);

    // Formats of the current cell.
    bool cellFontBold() const;
    void setCellFontBold(bool bold);
    double cellFontSize() const;
    void setCellFontSize(double points);
    QColor cellForeColor() const;
    void setCellForeColor(const QColor& color);
    QColor cellBackColor() const;
    void setCellBackColor(const QColor& color);

    // Colours of the grid: cells, fixed cells, selected cells' text and background.
    QColor backColor() const;
    void setBackColor(const QColor& color);
    QColor backColorFixed() const { return m_fixedColor; }
    void setBackColorFixed(const QColor& color);
    QColor foreColorSel() const;
    void setForeColorSel(const QColor& color);
    QColor backColorSel() const;
    void setBackColorSel(const QColor& color);

    // Adds a row at `index` (at the end when -1) with the tab-separated texts from column 0.
    // False for an index inside the fixed rows or past the end.
    bool addItem(const QString& item, int index = -1);
    // Removes a row that is not fixed; false when there is none at `index`.
    bool removeItem(int index);
    // Empties every cell, fixed ones included, and drops the cells' formats.
    void clear();
    // Off while filling many cells, on again to repaint once.
    void setRedraw(bool on) { setUpdatesEnabled(on); }

signals:
    // The current cell changed (by the user or by code).
    void rowColChange();
    // The selection changed.
    void selChange();

private:
    bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    QTableWidgetItem* cell(int row, int col);
    const QTableWidgetItem* cellOrNull(int row, int col) const;
    void styleCell(int row, int col);
    void styleAll();
    void alignCell(QTableWidgetItem* item, int col) const;
    void showSelection();
    void takeViewSelection();
    void setPosition(int row, int col, int rowSel, int colSel);

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    std::vector<int> m_colTwips;
    std::vector<Qt::Alignment> m_colAlignment;   // 0: general
    QColor m_fixedColor;
    int m_defaultColTwips = 960;
    bool m_syncing = false;
};

} // namespace platform
