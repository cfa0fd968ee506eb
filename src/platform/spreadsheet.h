#pragma once
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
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

class SheetRows;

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
    // A cell that holds TRUE or FALSE: its value is 1 or 0.
    bool isBoolean(int row, int column) const { return m_booleans.count({row, column}) > 0; }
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
    void setBoolean(int row, int column) { m_booleans.insert({row, column}); }
    // Serial numbers counted from 1904 (a workbook option) instead of 1900.
    void setDate1904(bool on) { m_date1904 = on; }
    // Its rows one at a time, as a SheetReader gives them.
    std::unique_ptr<SheetRows> rows() const;

private:
    std::map<std::pair<int, int>, QVariant> m_cells;
    std::set<std::pair<int, int>> m_dates;
    std::set<std::pair<int, int>> m_errors;
    std::set<std::pair<int, int>> m_booleans;
    bool m_date1904 = false;
    int m_rows = 0;
    int m_columns = 0;
};

// The largest sheet a workbook holds.
inline constexpr int kSheetMaxRows = 1048576;
inline constexpr int kSheetMaxColumns = 16384;

// A cell's value as a sheet gives it: a text or a number, made a QVariant only when asked. A text
// read from a workbook is held as UTF-8: its own bytes, or the reader's shared text, which the
// row keeps (a value is good for as long as a row it came in, or its reader, is).
class SheetValue {
public:
    SheetValue() = default;
    // A value held in memory as it is.
    SheetValue(const QVariant& value);
    static SheetValue number(double number)
    {
        SheetValue v;
        v.setNumber(number);
        return v;
    }
    // A text of its own, or one whose bytes are held elsewhere for as long as the value.
    static SheetValue text(QByteArrayView utf8);
    static SheetValue heldText(const char* utf8, qsizetype size)
    {
        SheetValue v;
        v.setHeldText(utf8, size);
        return v;
    }
    // The same in a value just made.
    void setNumber(double number)
    {
        m_kind = Kind::Number;
        m_number = number;
    }
    void setHeldText(const char* utf8, qsizetype size)
    {
        m_kind = Kind::Text;
        m_bytes = utf8;
        m_size = size;
    }

    // As QVariant's: QMetaType::QString for a text, QMetaType::Double for a number.
    int typeId() const
    {
        return m_kind == Kind::Number ? int(QMetaType::Double)
            : m_kind == Kind::Text    ? int(QMetaType::QString)
            : m_kind == Kind::Held    ? static_cast<const QVariant*>(m_keep.get())->typeId()
                                      : int(QMetaType::UnknownType);
    }
    bool isText() const { return m_kind == Kind::Text; }
    // A text read from a workbook: its UTF-8; empty otherwise.
    QByteArrayView utf8() const { return QByteArrayView(m_bytes, m_size); }
    double toDouble(bool* ok = nullptr) const
    {
        if (m_kind != Kind::Number)
            return toVariant().toDouble(ok);
        if (ok)
            *ok = true;
        return m_number;
    }
    QString toString() const;
    QVariant toVariant() const;
    operator QVariant() const { return toVariant(); }

private:
    enum class Kind : quint8 { Null, Number, Text, Held };
    Kind m_kind = Kind::Null;
    double m_number = 0;
    const char* m_bytes = nullptr;   // a text's UTF-8
    qsizetype m_size = 0;
    std::shared_ptr<const void> m_keep;   // its own text's bytes (one allocation), or the QVariant held
};

// A cell of a row read from a sheet. Its text may point into the row's `texts`: a cell kept
// on its own outlives them only as a QVariant (value.toVariant()).
struct SheetCell {
    int column = 0;        // from 1
    SheetValue value;      // a text or a number
    bool date = false;     // a number shown as a date
    bool error = false;    // an error value ("#N/A"): the value is its text
    bool boolean = false;  // TRUE or FALSE: the value is 1 or 0
};

// One row of a sheet as it is read: its number (from 1) and the cells that hold something,
// columns ascending.
struct SheetRowCells {
    int row = 0;
    std::vector<SheetCell> cells;
    // The columns whose cell holds a formula without the value it gave (never calculated, or
    // saved by a program that keeps no values): such a cell has no value, not an empty one.
    std::vector<int> formulas;
    bool date1904 = false;
    // What the texts of its cells may point into.
    std::shared_ptr<const void> texts;
    const SheetCell* find(int column) const;
    QVariant cell(int column) const;
    bool isError(int column) const;
    bool isBoolean(int column) const;
    // As SheetCells::text.
    QString text(int column) const;
};

// The rows of a sheet that hold a cell, in ascending order, one at a time, so that a large sheet
// never sits whole in memory.
class SheetRows {
public:
    virtual ~SheetRows() = default;
    // The next row; false at the end, or when the sheet cannot be read further (error() tells:
    // whatever was read before is not to be kept).
    virtual bool next(SheetRowCells& row) = 0;
    // Back before the first row; false (error() tells) when that fails.
    virtual bool restart() = 0;
    virtual QString error() const = 0;
    // The last row the sheet says it holds, once known (a workbook tells it before its rows;
    // 0 when not told): a total to show progress against, never a bound.
    virtual int rowsHint() const { return 0; }
};

// The first sheet of an .xlsx workbook, streamed: each part of the zip is read with a cap on its
// unpacked size and the sheet's XML a piece at a time. Cells past `lastColumn` are passed over.
// A workbook that cannot be opened, breaks a cap, is damaged or has a cell longer than a cell
// may be (32,767 characters) fails with a Spanish message naming the file.
class SheetReader : public SheetRows {
public:
    explicit SheetReader(const QString& path, int lastColumn = kSheetMaxColumns);
    ~SheetReader() override;
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;
    bool ok() const;   // opened and its sheet found; else error() tells why
    bool next(SheetRowCells& row) override;
    bool restart() override;
    QString error() const override;
    int rowsHint() const override;

    // The caps: unpacked bytes of the sheet, of the shared texts, of any other part.
    static constexpr qint64 kMaxSheetBytes = qint64(512) << 20;
    static constexpr qint64 kMaxSharedBytes = qint64(256) << 20;
    static constexpr qint64 kMaxPartBytes = qint64(32) << 20;
    static constexpr int kMaxCellText = 32767;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// The letters of a column (from 1): "A", "Z", "AA".
QString sheetColumnName(int column);
// A cell's reference: "C12" for row 12, column 3.
QString sheetCellReference(int row, int column);

// Row and column (from 1) of a cell reference such as "C12" or "$AB$7"; nullopt when it is not one.
std::optional<std::pair<int, int>> cellPosition(const QString& reference);

// The cells of the first sheet of an .xlsx workbook (shared and inline texts, numbers, and the
// values of formulas as last saved), up to row `lastRow` and column `lastColumn`. nullopt with
// *error set when it cannot be read (SheetReader). For small sheets: an import or a preview
// reads a SheetReader row by row.
std::optional<SheetCells> readFirstSheet(const QString& path, QString* error = nullptr, int lastRow = kSheetMaxRows,
                                         int lastColumn = kSheetMaxColumns);

// The text of a cell as SheetCells::text shows it.
QString sheetCellText(const QVariant& value, bool date, bool date1904);

} // namespace platform
