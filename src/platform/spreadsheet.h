#pragma once
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// Spreadsheets: writing a real .xlsx workbook and reading the cells of one.
namespace platform {

// A cell to write: empty (null QVariant), a text (QString), a number (any numeric QVariant), a
// date (QDate, shown as dd/mm/yyyy; it reads back as its serial number, 1 on 1 January 1900) or
// a date with its time (QDateTime, shown as dd/mm/yyyy hh:mm:ss).
using SheetRow = std::vector<QVariant>;

struct WorkbookContent {
    QString sheetName;             // cleaned up to what a sheet name may hold; empty: "Hoja1"
    std::vector<SheetRow> rows;    // row 1 first, column A first
    std::vector<double> columnWidths;  // optional, in characters, column A first; 0 keeps the default
    // Optional number format of the number cells of each column ("#,##0.00"), column A first;
    // empty: general.
    std::vector<QString> columnFormats;
};

// Writes the workbook whole (beside the target, then renamed over it), so a failure leaves an
// existing file as it was. False with *error set (a Spanish message) when it cannot be written.
bool writeWorkbook(const QString& path, const WorkbookContent& content, QString* error = nullptr);

// The cells of a worksheet that hold something, by (row, column), both from 1:
// "C12" is row 12, column 3. Values are QString (texts) or double (numbers; a date is its serial
// number, and isDate tells the cells shown as dates).
class SheetCells {
public:
    QVariant cell(int row, int column) const;  // null QVariant for an empty cell
    bool has(int row, int column) const { return m_cells.count({row, column}) > 0; }
    bool isDate(int row, int column) const { return m_dates.count({row, column}) > 0; }
    // A cell that holds an error value ("#N/A", "#DIV/0!"): its text is the error's.
    bool isError(int row, int column) const { return m_errors.count({row, column}) > 0; }
    // The cell as a Spanish system shows it: a text as it stands; a number with a decimal comma,
    // no thousands separator, up to 15 digits ("12,5", "1E+15"); a date "dd/mm/yyyy", with
    // " H:mm:ss" when it has a time ("H:mm:ss" alone for a time); "" for an empty cell.
    QString text(int row, int column) const;
    int rowCount() const { return m_rows; }        // the last row that holds a cell
    int columnCount() const { return m_columns; }  // the last column that holds a cell
    const std::map<std::pair<int, int>, QVariant>& cells() const { return m_cells; }
    void set(int row, int column, const QVariant& value);
    void setDate(int row, int column, double serial);
    void setError(int row, int column, const QString& text);
    // Serial numbers counted from 1904 (a workbook option) instead of 1900.
    void setDate1904(bool on) { m_date1904 = on; }

private:
    std::map<std::pair<int, int>, QVariant> m_cells;
    std::set<std::pair<int, int>> m_dates;
    std::set<std::pair<int, int>> m_errors;
    bool m_date1904 = false;
    int m_rows = 0;
    int m_columns = 0;
};

// Row and column (from 1) of a cell reference such as "C12" or "$AB$7"; nullopt when it is not one.
std::optional<std::pair<int, int>> cellPosition(const QString& reference);

// The cells of the first sheet of an .xlsx workbook (shared and inline texts, numbers, and the
// values of formulas as last saved). nullopt with *error set when it cannot be read.
std::optional<SheetCells> readFirstSheet(const QString& path, QString* error = nullptr);

} // namespace platform
