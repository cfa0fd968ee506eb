#pragma once
#include <QStringList>
#include <QTableView>
#include <vector>

// The grid of the lists (MSFlexGrid) with the grid's own vocabulary, a QTableView over the
// grid's own table model (a row's texts packed in one block, formats only in rows that have
// any, a key per row, so that a list of 100,000 rows fills quickly and holds little). Fixed rows and columns are ordinary rows and columns
// 0.. of the model shown in the button colour and never selected, so row and column numbers
// are the ones the system uses. They stay in place while the rest scrolls: the view itself
// hides them and shows the scrolling cells only; three views of the same model laid over the
// margins (fixed rows on top, fixed columns on the left, their corner) show them; the views of
// the fixed rows hold those rows alone, the view of the fixed columns the rows in sight. Each of
// them is made when the grid is first shown with fixed cells for it to show; the columns' widths
// and the fixed rows' heights are the grid's own, and the views take them.
// Widths, heights and cell positions are in twips. The current cell (row, col) and the
// selection's other corner (rowSel, colSel) are the grid's own: code may make a fixed cell
// current (to read or format it). The view shows them at the next turn of the event loop, or
// before the grid handles an event, so that moving them cell by cell to format costs nothing.
// rowHeight/setRowHeight (twips), isRowHidden/isColumnHidden (hidden by the grid, a fixed one
// included), row() and clear() stand in front of QTableView's own.
namespace platform {

class GridModel;
class GridFixedRowsModel;
class GridFixedView;

class Grid : public QTableView {
    Q_OBJECT
public:
    // Two rows and two columns, one of each fixed, as a new grid starts.
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int fixedRows);
    int fixedCols() const;
    void setFixedCols(int fixedCols);

    // Cell text by row and column; out of range reads "" and writes nothing (false).
    QString textMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& text);
    // A row's texts from column `fromCol` on, in one call; texts past the last column are
    // dropped. False for a row or column the grid lacks.
    bool setRowTexts(int row, const QStringList& texts, int fromCol = 0);

    // The hidden key of a row (0 until set); it moves with its row when rows are added or
    // removed above it. Out of range reads 0 and writes nothing (false).
    qint64 rowData(int row) const;
    bool setRowData(int row, qint64 key);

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
    bool isColumnHidden(int col) const;
    bool isRowHidden(int row) const;

    // Where a cell is shown, inside its grid lines, in the grid's own coordinates (pixels):
    // the place for an edit box laid over it. Empty for a hidden or missing cell; a cell
    // scrolled out of view lies outside the scrolling part (above or left of it: under the
    // fixed cells or outside the grid).
    QRect cellRect(int row, int col) const;
    // The current cell's rectangle in twips.
    int cellLeft() const;
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;

    // The first row shown below the fixed rows. Setting it scrolls that row to the top (the
    // first row after the fixed ones scrolls to the very top); false for a fixed or missing row.
    int topRow() const;
    bool setTopRow(int row);
    // Scrolls as little as needed for a row to be wholly shown; false for a missing row.
    bool showRow(int row);
    // Whether a row is wholly shown; a fixed row is always shown unless hidden.
    bool rowIsVisible(int row) const;

    // The row and column under the mouse at its last move or click; -1 off the cells.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // The cell at a point of the view's viewport; points above and left of it fall on the
    // fixed cells.
    QModelIndex indexAt(const QPoint& point) const override;

    // Alignment of a column's cells; by default texts go left and numbers right.
    void setColAlignment(int col, Qt::Alignment alignment);

    // Equal neighbouring cells of a column shown as one (MergeCol): runs of the same text, not
    // empty, within the fixed rows or within the others; every cell keeps its own text.
    void setMergeCol(int col, bool merge);
    bool mergeCol(int col) const;

    // Formats of the current cell.
    bool cellFontBold() const;
    void setCellFontBold(bool bold);
    double cellFontSize() const;
    void setCellFontSize(double points);
    QColor cellForeColor() const;
    void setCellForeColor(const QColor& color);
    QColor cellBackColor() const;
    void setCellBackColor(const QColor& color);
    // The background of cells firstCol..lastCol of a row in one call (a list striping its rows);
    // the current cell stays. Columns past the last one are left out; false, and nothing
    // coloured, for a row or first column the grid lacks or lastCol before firstCol.
    bool setRowBackColor(int row, int firstCol, int lastCol, const QColor& color);

    // Colours of the grid: cells, fixed cells, selected cells' text and background.
    QColor backColor() const;
    void setBackColor(const QColor& color);
    QColor backColorFixed() const;
    void setBackColorFixed(const QColor& color);
    QColor foreColorSel() const;
    void setForeColorSel(const QColor& color);
    QColor backColorSel() const;
    void setBackColorSel(const QColor& color);

    // Adds a row at `index` (at the end when -1) with the tab-separated texts from column 0.
    // False for an index inside the fixed rows or past the end.
    bool addItem(const QString& item, int index = -1);
    // Adds a row at the end with these texts from column 0 and this key.
    void addRow(const QStringList& texts, qint64 key = 0);
    // Removes a row that is not fixed; false when there is none at `index`.
    bool removeItem(int index);
    // Empties every cell, fixed ones included, and drops the cells' formats and the rows' keys.
    void clear();
    // Off while filling many cells, on again to repaint once.
    void setRedraw(bool on) { setUpdatesEnabled(on); }

signals:
    // The current cell changed (by the user or by code).
    void rowColChange();
    // The selection changed.
    void selChange();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    void connectNotify(const QMetaMethod& signal) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isFixed(int row, int col) const;
    bool inRange(int row, int col) const;
    void takeMouse(const QPointF& position);
    void showSelection(bool now = false);
    void syncSelection();
    void takeViewSelection();
    void setPosition(int row, int col, int rowSel, int colSel);
    // (row, col) at a point of the viewport; -1 where there is none.
    QPoint cellAtViewport(const QPoint& point) const;
    // A column's width and a fixed row's height in pixels as the views show them; 0 hidden.
    int colPixels(int col) const;
    int fixedRowPixels(int row) const;
    int fixedWidth() const;
    int fixedHeight() const;
    // Which views hide a row or column: the scrolling ones hide the fixed ones.
    void applyColumn(int col);
    static void applyColumnTo(QTableView* view, int col, int twips, bool hidden);
    void applyFixedRow(int row);
    void moveFixedRows(int old, int now);
    // The views of the fixed cells the shown grid lacks for `width` and `height` of them.
    bool lacksFixedViews(int width, int height) const;
    void makeFixedViews(int width, int height);
    GridFixedView* makeFixedView(QWidget* parent, QAbstractItemModel* model);
    void placeFixedViews();
    void followScroll();
    // The vertical scroll bar's value that puts a row at the top.
    int scrollValueOfRow(int row) const;
    // The spans of the merged columns, made again from their texts.
    void applyMerges();

    // First: the grid hears events while the rest is made.
    bool m_syncing = false;
    bool m_selectionWaits = false;       // the view is yet to show the grid's cell and selection
    bool m_heardRowColChange = false;    // something was connected to the signal
    bool m_heardSelChange = false;
    bool m_made = false;                 // the constructor got as far as the views
    GridModel* m_model = nullptr;
    // The views of the fixed cells, none until needed.
    GridFixedRowsModel* m_fixedRowsModel = nullptr;   // the fixed rows alone
    GridFixedView* m_topView = nullptr;      // fixed rows, scrolled across with the grid
    GridFixedView* m_leftView = nullptr;     // fixed columns of the rows in sight, in a frame
    GridFixedView* m_cornerView = nullptr;   // fixed rows by fixed columns
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    std::vector<int> m_colTwips;   // every column's width; 0 or less hidden
    // The fixed rows' heights (a scrolling row's are the grid view's own).
    struct FixedRow {
        int pixels = 0;
        bool hidden = false;
    };
    std::vector<FixedRow> m_fixedRowSizes;
    std::vector<bool> m_mergeCols;
    int m_defaultColTwips = 960;
    bool m_placing = false;
};

} // namespace platform
