/*
 * Writes a one-sheet .xlsx through libxlsxwriter and holds, looks up and shows the cells of a
 * sheet in memory. Writing goes from cleaned sheet name to formats to cells in a temporary file,
 * which takes the target's place only once the workbook has closed without error. For reading,
 * SheetCells keeps its values in a map ordered by row and then column, and rows() walks that map
 * to hand out one SheetRowCells at a time. Both ways of asking for a cell's text end in
 * sheetCellText, except that a row's UTF-8 text is decoded directly. Writing counts rows and
 * columns from 0, the rest from 1.
 */
#include "platform/spreadsheet.h"
#include "platform/system_errors.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>
#include <cstring>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

namespace platform {

namespace {

constexpr int kMaxTextLength = 32767;  // what one cell of a workbook holds

// Makes the name acceptable to the library: forbidden characters become "_", so "1/2" gives "1_2",
// and apostrophes at either end go. A name left blank becomes "Hoja1".
QString sheetNameFor(const QString& wanted)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = wanted;
    name.replace(forbidden, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(31);
    // Done after the cut to 31, which can itself leave an apostrophe as the last character.
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.trimmed().isEmpty() ? QStringLiteral("Hoja1") : name;
}

// Booleans are not in the list, so writeCells writes them as the text "true" or "false".
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The formats belong to the workbook that made them and are gone once workbook_close has run.
struct WorkbookFormats {
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    std::vector<lxw_format*> numbers;   // per column; null: general
};

// Stops at the first error and returns it. The cell rows[0][0] lands in A1, and a skipped cell is
// left out of the sheet but keeps its place, so later columns do not shift.
lxw_error writeCells(lxw_worksheet* sheet, const WorkbookFormats& formats, const WorkbookContent& content)
{
    for (size_t c = 0; c < content.columnWidths.size(); ++c) {
        if (content.columnWidths[c] > 0) {
            if (lxw_error e = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), content.columnWidths[c], nullptr))
                return e;
        }
    }
    for (size_t r = 0; r < content.rows.size(); ++r) {
        const SheetRow& row = content.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const QVariant& value = row[c];
            lxw_error e = LXW_NO_ERROR;
            if (value.isNull()) {
                continue;
            } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
                const bool withTime = value.typeId() == QMetaType::QDateTime;
                const QDateTime when = withTime ? value.toDateTime() : QDateTime(value.toDate(), QTime(0, 0));
                // A null or impossible date leaves the cell empty instead of failing the whole
                // workbook.
                if (!when.isValid())
                    continue;
                const QDate d = when.date();
                const QTime t = when.time();
                lxw_datetime cell = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
                e = worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &cell,
                                             withTime ? formats.dateTime : formats.date);
            } else if (isNumber(value)) {
                // columnFormats may be shorter than the row; columns past its end get the general
                // format.
                lxw_format* format = c < formats.numbers.size() ? formats.numbers[c] : nullptr;
                e = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(), format);
            } else {
                // Cut here because the library refuses a longer string with an error, which would
                // abandon the workbook.
                const QString text = value.toString().left(kMaxTextLength);
                if (text.isEmpty())
                    continue;
                e = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), nullptr);
            }
            if (e)
                return e;
        }
    }
    return LXW_NO_ERROR;
}

QString workbookErrorText(lxw_error e)
{
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return errno ? systemErrorText(errno) : QStringLiteral("no se puede escribir en la carpeta");
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("no queda memoria libre");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("un texto es demasiado largo para una celda");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return QStringLiteral("el nombre de la hoja no es válido");
    default: return QStringLiteral("error al escribir el libro (número %1)").arg(int(e));
    }
}

} // namespace

bool writeWorkbook(const QString& path, const WorkbookContent& content, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("No se puede escribir el libro %1: %2").arg(path, why);
        return false;
    };

    const QFileInfo target(path);
    // In the target's own folder, so that the final rename stays within one file system. Until
    // setAutoRemove(false), each early return deletes this file through the destructor.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        return fail(systemErrorText(errno));
    const QString tempPath = temp.fileName();
    // Closed but not removed: the name stays reserved while the library opens it by itself.
    temp.close();

    lxw_workbook* book = workbook_new(QFile::encodeName(tempPath).constData());
    if (!book)
        return fail(QStringLiteral("no se puede crear el fichero."));
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetNameFor(content.sheetName).toUtf8().constData());
    WorkbookFormats formats;
    formats.date = workbook_add_format(book);
    format_set_num_format(formats.date, "dd/mm/yyyy");
    formats.dateTime = workbook_add_format(book);
    format_set_num_format(formats.dateTime, "dd/mm/yyyy hh:mm:ss");
    for (const QString& numberFormat : content.columnFormats) {
        lxw_format* format = nullptr;
        if (!numberFormat.isEmpty()) {
            format = workbook_add_format(book);
            format_set_num_format(format, numberFormat.toUtf8().constData());
        }
        formats.numbers.push_back(format);
    }
    const lxw_error cellError = sheet ? writeCells(sheet, formats, content) : LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED;
    // Runs even after a cell error, since it also frees the workbook. The cell error is still the
    // one reported, as it came first.
    const lxw_error closeError = workbook_close(book);
    if (cellError)
        return fail(workbookErrorText(cellError));
    if (closeError)
        return fail(workbookErrorText(closeError));

    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("no se puede reemplazar el fichero."));
    // The rename has taken the temporary name away, so the destructor has nothing left to delete.
    temp.setAutoRemove(false);
    return true;
}

QVariant SheetCells::cell(int row, int column) const
{
    // find() and not operator[], which would add an empty cell on each look-up.
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? QVariant() : it->second;
}

void SheetCells::setDate(int row, int column, double serial)
{
    set(row, column, serial);
    m_dates.insert({row, column});
}

void SheetCells::setError(int row, int column, const QString& text)
{
    set(row, column, text);
    m_errors.insert({row, column});
}

QString SheetCells::text(int row, int column) const
{
    return sheetCellText(cell(row, column), isDate(row, column), m_date1904);
}

// Only a double gets the Spanish formatting; other types use QVariant's own text. A date outside
// the accepted range, such as a negative serial, is shown as a plain number.
QString sheetCellText(const QVariant& value, bool isDate, bool date1904)
{
    if (value.typeId() != QMetaType::Double)
        return value.toString();
    const double number = value.toDouble();
    if (isDate && number >= 0 && number < 2958466) {
        // Rounded to whole seconds before the split, so that a time just short of midnight carries
        // into the next day: 1.999999 gives 172800 seconds, day 2 at 0:00:00. 45000.5 gives day
        // 45000 and 43200 seconds, "15/03/2023 12:00:00".
        qint64 seconds = std::llround(number * 86400.0);
        const qint64 days = seconds / 86400;
        seconds %= 86400;
        // 1900 counts a 29 February that never was: serial 60; day 1 is 1 January 1900.
        QDate date;
        if (date1904)
            date = QDate(1904, 1, 1).addDays(days);
        else
            date = days > 60 ? QDate(1899, 12, 30).addDays(days) : QDate(1899, 12, 31).addDays(days);
        const QString time = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("H:mm:ss"));
        // Day 0 is no date when counting from 1900, so 0.5 shows "12:00:00". From 1904 it is 1
        // January 1904 and keeps its date.
        if (days == 0 && !date1904)
            return time;
        const QString day = date.toString(QStringLiteral("dd/MM/yyyy"));
        return seconds == 0 ? day : day + QLatin1Char(' ') + time;
    }
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows "0,3".
    QString shown = QString::number(number, 'g', 15);
    shown.replace(QLatin1Char('.'), QLatin1Char(','));
    shown.replace(QLatin1Char('e'), QLatin1Char('E'));
    return shown;
}

// An invalid QVariant leaves the kind Null. Held promises that m_keep points to a QVariant, which
// typeId() and toVariant() rely on when they cast it.
SheetValue::SheetValue(const QVariant& value)
{
    if (value.isValid()) {
        m_kind = Kind::Held;
        m_keep = std::make_shared<const QVariant>(value);
    }
}

SheetValue SheetValue::text(QByteArrayView utf8)
{
    std::shared_ptr<char[]> held = std::make_shared_for_overwrite<char[]>(size_t(utf8.size()) + 1);
    std::memcpy(held.get(), utf8.data(), size_t(utf8.size()));
    SheetValue v;
    // Takes the pointer before the move below empties `held`. The bytes themselves stay put, and
    // copies of the value share them through m_keep.
    v.setHeldText(held.get(), utf8.size());
    v.m_keep = std::move(held);
    return v;
}

QString SheetValue::toString() const
{
    if (m_kind == Kind::Text)
        return QString::fromUtf8(utf8());
    // A number comes out with a decimal point here; the Spanish form is sheetCellText's.
    return toVariant().toString();
}

QVariant SheetValue::toVariant() const
{
    switch (m_kind) {
    case Kind::Number:
        return QVariant(m_number);
    case Kind::Text:
        return QVariant(QString::fromUtf8(utf8()));
    case Kind::Held:
        return *static_cast<const QVariant*>(m_keep.get());
    case Kind::Null:
        break;
    }
    return QVariant();
}

// A binary search, so `cells` must be in ascending column order. The pointer is good only until
// the vector changes.
const SheetCell* SheetRowCells::find(int column) const
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const SheetCell& c, int col) { return c.column < col; });
    return it != cells.end() && it->column == column ? &*it : nullptr;
}

QVariant SheetRowCells::cell(int column) const
{
    const SheetCell* c = find(column);
    return c ? c->value.toVariant() : QVariant();
}

bool SheetRowCells::isError(int column) const
{
    const SheetCell* c = find(column);
    return c && c->error;
}

bool SheetRowCells::isBoolean(int column) const
{
    const SheetCell* c = find(column);
    return c && c->boolean;
}

QString SheetRowCells::text(int column) const
{
    const SheetCell* c = find(column);
    if (!c)
        return QString();
    return c->value.isText() ? c->value.toString() : sheetCellText(c->value.toVariant(), c->date, date1904);
}

namespace {

// The rows of cells held in memory.
class HeldSheetRows : public SheetRows {
public:
    // Keeps references, not copies: the SheetCells that rows() was called on must outlive this
    // object.
    HeldSheetRows(const std::map<std::pair<int, int>, QVariant>& cells, const SheetCells& sheet, bool date1904)
        : m_cells(cells), m_sheet(sheet), m_date1904(date1904), m_at(cells.begin())
    {
    }
    bool next(SheetRowCells& row) override
    {
        row.cells.clear();
        row.date1904 = m_date1904;
        if (m_at == m_cells.end())
            return false;
        row.row = m_at->first.first;
        // Keys sort by row first, so a row's cells are adjacent and their columns ascend, as
        // SheetRowCells::find needs. The loop stops on the first cell of the next row held, where
        // the next call begins; empty rows are passed over.
        for (; m_at != m_cells.end() && m_at->first.first == row.row; ++m_at) {
            const auto [r, c] = m_at->first;
            row.cells.push_back({c, m_at->second, m_sheet.isDate(r, c), m_sheet.isError(r, c), m_sheet.isBoolean(r, c)});
        }
        return true;
    }
    bool restart() override
    {
        m_at = m_cells.begin();
        return true;
    }
    QString error() const override { return {}; }
    int rowsHint() const override { return m_cells.empty() ? 0 : m_cells.rbegin()->first.first; }

private:
    const std::map<std::pair<int, int>, QVariant>& m_cells;
    const SheetCells& m_sheet;
    bool m_date1904;
    std::map<std::pair<int, int>, QVariant>::const_iterator m_at;
};

} // namespace

std::unique_ptr<SheetRows> SheetCells::rows() const
{
    return std::make_unique<HeldSheetRows>(m_cells, *this, m_date1904);
}

// Replaces any earlier value. A null value is stored too, so has() is then true and the cell
// counts towards rowCount() and columnCount(), which only grow.
void SheetCells::set(int row, int column, const QVariant& value)
{
    m_cells[{row, column}] = value;
    m_rows = std::max(m_rows, row);
    m_columns = std::max(m_columns, column);
}

QString sheetColumnName(int column)
{
    QString name;
    // Letters run from 1 to 26 with no zero, hence the column - 1 in both steps: 28 gives 'B',
    // then 27 / 26 = 1 gives 'A', so "AB". A column below 1 gives an empty name.
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

QString sheetCellReference(int row, int column)
{
    return sheetColumnName(column) + QString::number(row);
}

// The reverse of sheetCellReference, also taking lower case, '$' and blanks around: "$AB$7" gives
// column 1 * 26 + 2 = 28, row 7. Three letters and seven digits cannot overflow an int, but
// "ZZZ9999999" passes, as kSheetMaxRows and kSheetMaxColumns are not checked here.
std::optional<std::pair<int, int>> cellPosition(const QString& reference)
{
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?(\\d{1,7})$"));
    const auto m = re.match(reference.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int column = 0;
    for (QChar ch : m.captured(1).toUpper())
        column = column * 26 + (ch.unicode() - 'A' + 1);
    const int row = m.captured(2).toInt();
    if (row < 1)
        return std::nullopt;
    return std::make_pair(row, column);
}

} // namespace platform
