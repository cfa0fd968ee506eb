#include "platform/windows/Grid.h"

#include "platform/geometry.h"

#include <QHeaderView>
#include <QRegularExpression>

namespace platform {

namespace {

// Numbers as the lists show them: "12.5", "-3", "1.234,56", "12,50".
// (QLocale's Spanish reading refuses "1.234,56": it wants five digits before grouping.)
bool looksNumeric(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(
        "^[+-]?(\\d+(\\.\\d+)?|\\d{1,3}(\\.\\d{3})*(,\\d+)?|\\d+,\\d+)$"));
    return number.match(text.trimmed()).hasMatch();
}

} // namespace

Grid::Grid(QWidget* parent)
    : QTableWidget(parent)
{
    m_fixedColor = palette().color(QPalette::Button);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setWordWrap(false);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int pixels) {
                if (!m_syncing && col < int(m_colTwips.size()) && pixels > 0)
                    m_colTwips[col] = pixelsToTwips(pixels);
            });
    connect(this, &QTableWidget::currentCellChanged, this, [this] { takeViewSelection(); });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] { takeViewSelection(); });

    setRows(2);
    setCols(2);
    setPosition(1, 1, 1, 1);
}

void Grid::setRows(int rows)
{
    rows = qMax(0, rows);
    const int old = rowCount();
    setRowCount(rows);
    m_fixedRows = qMin(m_fixedRows, rows);
    for (int r = old; r < rows; ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
    if (m_row >= rows || m_rowSel >= rows) {
        const int last = qMax(0, rows - 1);
        setPosition(qMin(m_row, last), m_col, qMin(m_rowSel, last), m_colSel);
    }
}

void Grid::setCols(int cols)
{
    cols = qMax(0, cols);
    const int old = columnCount();
    setColumnCount(cols);
    m_fixedCols = qMin(m_fixedCols, cols);
    m_colTwips.resize(cols, m_defaultColTwips);
    m_colAlignment.resize(cols, Qt::Alignment());
    for (int c = old; c < cols; ++c) {
        setColWidth(c, m_colTwips[c]);
        for (int r = 0; r < rowCount(); ++r)
            styleCell(r, c);
    }
    if (m_col >= cols || m_colSel >= cols) {
        const int last = qMax(0, cols - 1);
        setPosition(m_row, qMin(m_col, last), m_rowSel, qMin(m_colSel, last));
    }
}

void Grid::setFixedRows(int fixedRows)
{
    m_fixedRows = qBound(0, fixedRows, rowCount());
    styleAll();
}

void Grid::setFixedCols(int fixedCols)
{
    m_fixedCols = qBound(0, fixedCols, columnCount());
    styleAll();
}

QTableWidgetItem* Grid::cell(int row, int col)
{
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
        styleCell(row, col);
    }
    return it;
}

const QTableWidgetItem* Grid::cellOrNull(int row, int col) const
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    return item(row, col);
}

void Grid::styleCell(int row, int col)
{
    const bool fixed = isFixed(row, col);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        if (!fixed)
            return;   // plain cells get their item when written
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    const QBrush back = it->background();
    if (fixed) {
        it->setFlags(Qt::ItemIsEnabled);
        if (back.style() == Qt::NoBrush)
            it->setBackground(m_fixedColor);
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (back.style() != Qt::NoBrush && back.color() == m_fixedColor)
            it->setBackground(QBrush());
    }
    alignCell(it, col);
}

void Grid::styleAll()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
    showSelection();
}

void Grid::alignCell(QTableWidgetItem* item, int col) const
{
    Qt::Alignment alignment = col < int(m_colAlignment.size()) ? m_colAlignment[col]
                                                                : Qt::Alignment();
    if (!alignment)
        alignment = looksNumeric(item->text()) ? Qt::AlignRight : Qt::AlignLeft;
    item->setTextAlignment(alignment | Qt::AlignVCenter);
}

QString Grid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* it = cellOrNull(row, col);
    return it ? it->text() : QString();
}

bool Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return false;
    if (text.isEmpty() && !item(row, col))
        return true;
    QTableWidgetItem* it = cell(row, col);
    it->setText(text);
    alignCell(it, col);
    return true;
}

void Grid::setPosition(int row, int col, int rowSel, int colSel)
{
    const bool moved = row != m_row || col != m_col;
    const bool selected = moved || rowSel != m_rowSel || colSel != m_colSel;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    showSelection();
    if (moved)
        emit rowColChange();
    if (selected)
        emit selChange();
}

bool Grid::setRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    setPosition(row, m_col, row, m_col);
    return true;
}

bool Grid::setCol(int col)
{
    if (col < 0 || col >= columnCount())
        return false;
    setPosition(m_row, col, m_row, col);
    return true;
}

bool Grid::setRowSel(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    setPosition(m_row, m_col, row, m_colSel);
    return true;
}

bool Grid::setColSel(int col)
{
    if (col < 0 || col >= columnCount())
        return false;
    setPosition(m_row, m_col, m_rowSel, col);
    return true;
}

// Shows (row, col)-(rowSel, colSel) in the view, leaving the fixed cells out.
void Grid::showSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    clearSelection();
    const int top = qMax(qMin(m_row, m_rowSel), m_fixedRows);
    const int bottom = qMax(m_row, m_rowSel);
    const int left = qMax(qMin(m_col, m_colSel), m_fixedCols);
    const int right = qMax(m_col, m_colSel);
    // The view's current cell is the moving end of the selection, as a drag leaves it.
    if (m_rowSel < rowCount() && m_colSel < columnCount() && !isFixed(m_rowSel, m_colSel))
        setCurrentCell(m_rowSel, m_colSel, QItemSelectionModel::NoUpdate);
    if (top <= bottom && left <= right && bottom < rowCount() && right < columnCount())
        setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    m_syncing = false;
}

// The user moved the current cell or the selection: the grid's cell and corners follow.
void Grid::takeViewSelection()
{
    if (m_syncing)
        return;
    const int r = currentRow();
    const int c = currentColumn();
    if (r < 0 || c < 0)
        return;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // A click on a fixed cell empties the view's selection and makes the cell current: the
    // grid's cell and selection stay as they were.
    if (isFixed(r, c) || ranges.isEmpty()) {
        showSelection();
        return;
    }
    QTableWidgetSelectionRange s = ranges.front();
    for (const QTableWidgetSelectionRange& other : ranges)   // one block, maybe in pieces
        s = QTableWidgetSelectionRange(qMin(s.topRow(), other.topRow()),
                                       qMin(s.leftColumn(), other.leftColumn()),
                                       qMax(s.bottomRow(), other.bottomRow()),
                                       qMax(s.rightColumn(), other.rightColumn()));
    // The view changes its selection and its current cell one after the other: wait until
    // the current cell is inside the selection.
    if (r < s.topRow() || r > s.bottomRow() || c < s.leftColumn() || c > s.rightColumn())
        return;
    // The current cell is the end the user moved to; the anchor is the opposite corner.
    const int anchorRow = r == s.topRow() ? s.bottomRow() : s.topRow();
    const int anchorCol = c == s.leftColumn() ? s.rightColumn() : s.leftColumn();
    m_syncing = true;
    setPosition(anchorRow, anchorCol, r, c);
    m_syncing = false;
}

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= int(m_colTwips.size()))
        return 0;
    return isColumnHidden(col) ? 0 : m_colTwips[col];
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= columnCount())
        return;
    m_syncing = true;
    m_colTwips[col] = qMax(0, twips);
    setColumnHidden(col, twips <= 0);
    if (twips > 0)
        setColumnWidth(col, qMax(1, twipsToPixels(twips)));
    m_syncing = false;
}

int Grid::rowHeight(int row) const
{
    if (row < 0 || row >= rowCount() || isRowHidden(row))
        return 0;
    return pixelsToTwips(QTableWidget::rowHeight(row));
}

void Grid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rowCount())
        return;
    setRowHidden(row, twips <= 0);
    if (twips > 0)
        QTableWidget::setRowHeight(row, qMax(1, twipsToPixels(twips)));
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= columnCount())
        return;
    m_colAlignment[col] = alignment & Qt::AlignHorizontal_Mask;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col))
            alignCell(it, col);
}

bool Grid::cellFontBold() const
{
    const QTableWidgetItem* it = cellOrNull(m_row, m_col);
    return it ? it->font().bold() : font().bold();
}

void Grid::setCellFontBold(bool bold)
{
    if (m_row >= rowCount() || m_col >= columnCount())
        return;
    QTableWidgetItem* it = cell(m_row, m_col);
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
}

double Grid::cellFontSize() const
{
    const QTableWidgetItem* it = cellOrNull(m_row, m_col);
    return it ? it->font().pointSizeF() : font().pointSizeF();
}

void Grid::setCellFontSize(double points)
{
    if (m_row >= rowCount() || m_col >= columnCount() || points <= 0)
        return;
    QTableWidgetItem* it = cell(m_row, m_col);
    QFont f = it->font();
    f.setPointSizeF(points);
    it->setFont(f);
}

QColor Grid::cellForeColor() const
{
    const QTableWidgetItem* it = cellOrNull(m_row, m_col);
    if (it && it->foreground().style() != Qt::NoBrush)
        return it->foreground().color();
    return palette().color(QPalette::Text);
}

void Grid::setCellForeColor(const QColor& color)
{
    if (m_row >= rowCount() || m_col >= columnCount())
        return;
    cell(m_row, m_col)->setForeground(color);
}

QColor Grid::cellBackColor() const
{
    const QTableWidgetItem* it = cellOrNull(m_row, m_col);
    if (it && it->background().style() != Qt::NoBrush)
        return it->background().color();
    return backColor();
}

void Grid::setCellBackColor(const QColor& color)
{
    if (m_row >= rowCount() || m_col >= columnCount())
        return;
    cell(m_row, m_col)->setBackground(color);
}

QColor Grid::backColor() const
{
    return palette().color(QPalette::Base);
}

void Grid::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void Grid::setBackColorFixed(const QColor& color)
{
    const QColor old = m_fixedColor;
    m_fixedColor = color;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            if (it && isFixed(r, c) && it->background().color() == old)
                it->setBackground(color);
        }
}

QColor Grid::foreColorSel() const
{
    return palette().color(QPalette::HighlightedText);
}

void Grid::setForeColorSel(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::HighlightedText, color);
    setPalette(p);
}

QColor Grid::backColorSel() const
{
    return palette().color(QPalette::Highlight);
}

void Grid::setBackColorSel(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, color);
    setPalette(p);
}

bool Grid::addItem(const QString& item, int index)
{
    if (index == -1)
        index = rowCount();
    if (index < m_fixedRows || index > rowCount())
        return false;
    insertRow(index);
    for (int c = 0; c < columnCount(); ++c)
        styleCell(index, c);
    const QStringList texts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < texts.size() && c < columnCount(); ++c)
        setTextMatrix(index, c, texts[c]);
    showSelection();
    return true;
}

bool Grid::removeItem(int index)
{
    if (index < m_fixedRows || index >= rowCount())
        return false;
    removeRow(index);
    const int last = qMax(0, rowCount() - 1);
    const int row = m_row > index ? m_row - 1 : qMin(m_row, last);
    const int rowSel = m_rowSel > index ? m_rowSel - 1 : qMin(m_rowSel, last);
    m_row = -1;   // the position is told again
    setPosition(row, m_col, rowSel, m_colSel);
    return true;
}

void Grid::clear()
{
    QTableWidget::clear();
    styleAll();
}

} // namespace platform
