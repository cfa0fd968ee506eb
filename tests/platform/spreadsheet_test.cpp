/*
 * Checks writing .xlsx workbooks and reading them back, as typed values, as displayed texts and
 * row by row. Workbooks come from three sources: writeWorkbook for round trips, prepared test data
 * for what other programs produce, and archives zipped by hand where the exact markup matters.
 * Most results go through expectCells, which takes its list as the complete content of the sheet.
 * Reading failures are seen as an empty result together with a Spanish message.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

using platform::SheetCells;

namespace {

// Rows and columns count from 1. The size is compared first, so a cell missing from the list fails
// too. Types are compared apart from values because QVariant can hold an int 42 equal to a double
// 42.0. A failed ASSERT leaves only this helper, not the calling test.
void expectCells(const SheetCells& cells, const std::vector<std::tuple<int, int, QVariant>>& expected)
{
    EXPECT_EQ(cells.cells().size(), expected.size());
    for (const auto& [row, column, value] : expected) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
        ASSERT_TRUE(cells.has(row, column));
        EXPECT_EQ(cells.cell(row, column).typeId(), value.typeId());
        EXPECT_EQ(cells.cell(row, column), value);
    }
}

} // namespace

TEST(Spreadsheet, CellReferences)
{
    // Column letters work as base 26 digits with A as 1: AB is 1*26+2 = 28, and XFD is
    // 24*676+6*26+4 = 16384, the last column of a sheet. Dollar signs and lower case are accepted.
    // Refused are an empty text, a missing column, row 0, four letters and a letter after the
    // digits.
    const struct {
        const char* reference;
        int row;
        int column;  // 0: not a reference
    } cases[] = {
        {"A1", 1, 1},      {"C12", 12, 3},  {"$AB$7", 7, 28}, {"z3", 3, 26},
        {"XFD1048576", 1048576, 16384},     {"", 0, 0},       {"12", 0, 0},
        {"A0", 0, 0},      {"ABCD1", 0, 0}, {"A1B", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const auto position = platform::cellPosition(QString::fromLatin1(c.reference));
        if (c.column == 0) {
            EXPECT_FALSE(position.has_value());
        } else {
            ASSERT_TRUE(position.has_value());
            EXPECT_EQ(position->first, c.row);
            EXPECT_EQ(position->second, c.column);
        }
    }
}

TEST(Spreadsheet, WrittenWorkbookReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Listado.xlsx"));
    platform::WorkbookContent content;
    // The name is longer than the 31 characters Excel allows and holds characters it forbids in
    // sheet names, such as the colon, the brackets and the slash. Writing must succeed all the
    // same.
    content.sheetName = QStringLiteral("Artículos: [año 2024]/€ y más texto largo del listado");
    // Three widths against a row of five values: the list of widths may be shorter than the rows.
    content.columnWidths = {12, 0, 40};
    content.rows = {
        {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Precio €")},
        {QStringLiteral("A-1"), QStringLiteral("Piña, jamón y señal ÁÉÍÓÚÜ àèç"), 12.5},
        {},  // an empty row
        {42, QVariant(), -0.001, QString(), 1e15},  // gaps: nothing, empty text
        {QVariant(), QVariant(), QStringLiteral("fin\tcon\r\ncontrol \x01")},
    };
    QString error;
    ASSERT_TRUE(platform::writeWorkbook(path, content, &error)) << error.toStdString();

    const auto cells = platform::readFirstSheet(path, &error);
    ASSERT_TRUE(cells.has_value()) << error.toStdString();
    // Row 4 was given five values, but the invalid one and the empty text leave no cell, so only
    // columns 1, 3 and 5 return. The integer 42 comes back as a double, since a sheet has one kind
    // of number. The tab, the line break and the control character must survive the trip through
    // XML.
    expectCells(*cells, {
                            {1, 1, QStringLiteral("Código")},
                            {1, 2, QStringLiteral("Descripción")},
                            {1, 3, QStringLiteral("Precio €")},
                            {2, 1, QStringLiteral("A-1")},
                            {2, 2, QStringLiteral("Piña, jamón y señal ÁÉÍÓÚÜ àèç")},
                            {2, 3, 12.5},
                            {4, 1, 42.0},
                            {4, 3, -0.001},
                            {4, 5, 1e15},
                            {5, 3, QStringLiteral("fin\tcon\r\ncontrol \x01")},
                        });
    // These are the furthest row and column in use, not a count of filled ones: row 3 is empty and
    // still counts towards the 5.
    EXPECT_EQ(cells->rowCount(), 5);
    EXPECT_EQ(cells->columnCount(), 5);
    EXPECT_FALSE(cells->cell(3, 1).isValid());

    // Writing again replaces the file whole.
    content.rows = {{QStringLiteral("solo")}};
    ASSERT_TRUE(platform::writeWorkbook(path, content, &error)) << error.toStdString();
    expectCells(*platform::readFirstSheet(path), {{1, 1, QStringLiteral("solo")}});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
}

// Rows kept past the next row and past their reader still give their texts and numbers.
TEST(Spreadsheet, RowsKeptOutliveTheirReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Filas.xlsx"));
    platform::WorkbookContent content;
    // Each row has its own text and number, so a kept row that ended up showing another row's data
    // would be noticed.
    for (int i = 1; i <= 300; ++i)
        content.rows.push_back({QStringLiteral("Artículo %1 ñ").arg(i), i + 0.5});
    ASSERT_TRUE(platform::writeWorkbook(path, content));
    // Declared outside the block below, so the copies are still there once the reader is
    // destroyed.
    std::vector<platform::SheetRowCells> kept;
    {
        platform::SheetReader reader(path);
        platform::SheetRowCells row;
        // The same row object is filled again on each turn, so the copies pushed must not change
        // with it. The empty error text after the loop tells the end of the sheet from a failure.
        while (reader.next(row))
            kept.push_back(row);
        EXPECT_EQ(reader.error(), QString());
    }
    // Fatal on purpose: the loop below indexes 300 elements and would run out of range on a
    // shorter list.
    ASSERT_EQ(kept.size(), size_t(300));
    for (int i = 1; i <= 300; ++i) {
        const platform::SheetRowCells& row = kept[size_t(i - 1)];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.row, i);
        EXPECT_EQ(row.text(1), QStringLiteral("Artículo %1 ñ").arg(i));
        EXPECT_EQ(row.cell(1).typeId(), int(QMetaType::QString));
        EXPECT_EQ(row.cell(2), QVariant(i + 0.5));
        // The displayed text uses a decimal comma while the cell keeps the number: row 1 holds 1.5
        // and shows "1,5".
        EXPECT_EQ(row.text(2), QString::number(i + 0.5).replace(u'.', u','));
    }
}

TEST(Spreadsheet, ReadsWhatOtherProgramsWrite)
{
    // First sheet not stored as sheet1, rich and phonetic texts, escapes, inline texts,
    // formulas, cells without references, booleans, errors and an empty styled cell.
    QString error;
    const auto cells = platform::readFirstSheet(testing_support::testData(QStringLiteral("hand_made.xlsx")), &error);
    ASSERT_TRUE(cells.has_value()) << error.toStdString();
    // Only these nine cells may exist, so the empty styled cell must not appear. An error cell
    // gives its code as text. In this format _x000D_ is an escape for a carriage return, so a text
    // that really contains those characters must come back with them intact.
    expectCells(*cells, {
                            {1, 1, QStringLiteral("Café con leche ")},
                            {1, 2, QStringLiteral("Añadido €")},
                            {1, 3, 1500.0},
                            {1, 4, QStringLiteral("total")},
                            {2, 1, QStringLiteral("línea 1\r\nlínea 2")},
                            {2, 2, 1.0},
                            {2, 4, QStringLiteral("_x000D_ literal")},
                            {4, 3, QStringLiteral("#N/A")},
                            {4, 6, -0.25},
                        });
}

TEST(Spreadsheet, FailuresGiveAMessage)
{
    QTemporaryDir dir;
    const QString notAWorkbook = dir.filePath(QStringLiteral("texto.xlsx"));
    testing_support::writeFile(notAWorkbook, "Código;Precio\r\n");

    for (const QString& path : {dir.filePath(QStringLiteral("no_existe.xlsx")), notAWorkbook}) {
        // Declared inside the loop, so the message for the missing file cannot satisfy the check
        // for the second path.
        QString error;
        EXPECT_FALSE(platform::readFirstSheet(path, &error).has_value());
        EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede leer el libro"))) << error.toStdString();
    }

    // A folder that does not exist: nothing written, the reason given.
    QString error;
    const QString target = dir.filePath(QStringLiteral("no_hay/Listado.xlsx"));
    // The content is an ordinary one, an empty name and a single row holding 1, so the missing
    // folder is the only cause of failure.
    EXPECT_FALSE(platform::writeWorkbook(target, {QString(), {{1}}, {}}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede escribir el libro"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(target));

    // Too many rows for a sheet: reported, and the workbook already there stays as it was.
    const QString existing = dir.filePath(QStringLiteral("Existente.xlsx"));
    ASSERT_TRUE(platform::writeWorkbook(existing, {QStringLiteral("Hoja"), {{QStringLiteral("antes")}}, {}}));
    platform::WorkbookContent huge;
    // One row more than the 1048576 a sheet can hold. The value goes in the very last row so that
    // the excess is not just blank rows.
    huge.rows.resize(1048577);
    huge.rows.back() = {1};
    EXPECT_FALSE(platform::writeWorkbook(existing, huge, &error));
    EXPECT_FALSE(error.isEmpty());
    expectCells(*platform::readFirstSheet(existing), {{1, 1, QStringLiteral("antes")}});
}

TEST(Spreadsheet, CellsShownAsASpanishSystemShowsThem)
{
    // Dates by built-in and own formats, times, numbers with a decimal comma; formats whose
    // letters are quoted text, escapes or [colours] are numbers.
    QString error;
    const auto cells = platform::readFirstSheet(testing_support::testData(QStringLiteral("fechas.xlsx")), &error);
    ASSERT_TRUE(cells.has_value()) << error.toStdString();
    // Dates are stored as day numbers. In the 1900 system 28/02/1900 is 59 and 01/03/1900 is 61,
    // because 60 belongs to a 29 February that never existed; one fixed offset for both would get
    // one of them a day wrong. Times are fractions of a day, so half a day shows as 12:00:00
    // without a date. The last case shows a blank text and is no date.
    const struct {
        int row;
        int column;
        const char* shown;
        bool date;
    } cases[] = {
        {1, 1, "05/03/2026", true},          {1, 2, "05/03/2026 10:30:00", true}, {1, 3, "1234567,5", false},
        {1, 4, "2,5", false},                {1, 5, "-7", false},                 {1, 6, "12:00:00", true},
        {2, 1, "01/03/1900", true},          {2, 2, "sin fecha", false},          {2, 3, "18:00:00", true},
        {2, 4, "12,5", false},               {2, 5, "1E+15", false},              {2, 6, "28/02/1900", true},
        {3, 1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        EXPECT_EQ(cells->text(c.row, c.column), QString::fromUtf8(c.shown));
        EXPECT_EQ(cells->isDate(c.row, c.column), c.date);
    }
    EXPECT_EQ(cells->cell(1, 1), QVariant(46086.0));   // the value stays the serial number

    const auto from1904 = platform::readFirstSheet(testing_support::testData(QStringLiteral("fechas_1904.xlsx")));
    ASSERT_TRUE(from1904.has_value());
    // The 1904 system starts 1462 days later: the day number 46086 means 05/03/2026 in the first
    // system and 06/03/2030 in this one.
    EXPECT_EQ(from1904->text(1, 1), QStringLiteral("06/03/2030"));

    // What this program writes reads back as it was written.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fechas.xlsx"));
    // Covers a date, a fraction, a whole number held as a double, which must show no decimals, and
    // a text that looks like a number.
    ASSERT_TRUE(platform::writeWorkbook(path, {QString(), {{QDate(2016, 12, 25), 0.1, -3.0, QStringLiteral("12,5")}}, {}}));
    const auto written = platform::readFirstSheet(path);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->text(1, 1), QStringLiteral("25/12/2016"));
    EXPECT_EQ(written->text(1, 2), QStringLiteral("0,1"));
    EXPECT_EQ(written->text(1, 3), QStringLiteral("-3"));
    EXPECT_EQ(written->text(1, 4), QStringLiteral("12,5"));
}

// The old binary format gets a message of its own, which names the format and tells the user to
// save the workbook as .xlsx.
TEST(Spreadsheet, AnOldWorkbookIsToldApart)
{
    QString error;
    EXPECT_FALSE(platform::readFirstSheet(testing_support::testData(QStringLiteral("antiguo.xls")), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("es un libro de Excel antiguo (.xls). Guárdelo como libro de Excel (.xlsx)")))
        << error.toStdString();
}

namespace {

// A workbook of a sheet and its shared texts as given, zipped by hand.
void writeSheetZip(const QString& path, const QByteArray& sheetData, const QByteArray& shared)
{
    const QByteArray space = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // Data starting with "<x:" is a complete worksheet with its own prefixes and goes in as given;
    // anything else is wrapped in the worksheet and sheetData elements. The archive has just these
    // two parts, without a workbook part or relationships, so the cases that are read depend on
    // the reader finding sheet1.xml without them.
    const QByteArray parts[][2] = {
        {"xl/worksheets/sheet1.xml",
         sheetData.startsWith("<x:") ? sheetData : "<worksheet " + space + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst " + space + ">" + shared + "</sst>"},
    };
    int error = 0;
    // The test writes the same path for each case, so truncating discards the archive of the
    // previous one.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    for (const auto& part : parts) {
        // The final 0 leaves the buffer with the caller. libzip reads it only when zip_close
        // writes the archive, so the parts must live until then.
        zip_source_t* source = zip_source_buffer(zip, part[1].constData(), zip_uint64_t(part[1].size()), 0);
        ASSERT_TRUE(source);
        ASSERT_GE(zip_file_add(zip, part[0].constData(), source, ZIP_FL_OVERWRITE), 0) << zip_strerror(zip);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

} // namespace

// Elements of plain names and one-letter attributes are read one way, any other (prefixes,
// namespace declarations, longer attribute names) another: both give the same cells and refuse
// the same faults. A shared text's index of plain digits is read in place, any other as written.
TEST(Spreadsheet, CellsReadWhateverTheirMarkup)
{
    // Index 0 is "uno" and 1 is "dos"; with two texts, index 2 is the first out of range.
    const QByteArray shared = "<si><t>uno</t></si><si><t>dos</t></si>";
    const QByteArray mainSpace = "\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    using Cells = std::vector<std::tuple<int, int, QVariant>>;
    const Cells read = {{1, 1, QStringLiteral("uno")}, {1, 2, 2.5}, {2, 1, QStringLiteral("dos")}};
    const QByteArray secondRow = "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row>";
    const QByteArray damaged = "No se puede leer el libro";
    // A null error means the sheet must be read and match the cells; otherwise it must be refused
    // with a message holding that text. Attributes with a prefix must not pass for plain ones:
    // p:r="7" leaves the row at 1 and q:r="Z9" leaves the cell at B1. A prefix ends with the
    // element declaring it, so using it on the next cell is a fault. An index may carry blanks, a
    // plus sign or leading zeros, but "1.0", "-1" and an empty one are refused.
    const struct {
        const char* name;
        QByteArray sheet;
        Cells cells;             // when read
        const char* error;       // what the message holds, when refused
    } cases[] = {
        {"plain", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2.5</v></c></row>" + secondRow, read, nullptr},
        {"attributes in another order",
         "<row r=\"1\"><c t=\"s\" s=\"0\" r=\"A1\"><v>0</v></c><c s=\"0\" r=\"B1\"><v>2.5</v></c></row>" + secondRow, read, nullptr},
        {"every name prefixed",
         "<x:worksheet xmlns:x=" + mainSpace + "><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"
             "<x:c r=\"B1\"><x:v>2.5</x:v></x:c></x:row><x:row r=\"2\"><x:c r=\"A2\" t=\"s\"><x:v>1</x:v></x:c></x:row>"
             "</x:sheetData></x:worksheet>",
         read, nullptr},
        {"namespaces declared by a row and a cell",
         "<row xmlns:p=\"u\" r=\"1\" p:r=\"7\"><c xmlns=" + mainSpace + " r=\"A1\" t=\"s\"><v>0</v></c>"
             "<c xmlns:q=\"v\" q:r=\"Z9\" r=\"B1\"><v>2.5</v></c></row>" + secondRow,
         read, nullptr},
        {"a prefix declared by a cell already closed",
         "<row r=\"1\"><c xmlns:p=\"u\" r=\"A1\" t=\"s\"><v>0</v></c><c p:r=\"B1\"><v>2.5</v></c></row>", {}, damaged},
        {"a prefix never declared on a cell", "<row r=\"1\"><p:c r=\"A1\"><v>1</v></p:c></row>", {}, damaged},
        {"an attribute named by its colon alone", "<row r=\"1\"><c :=\"1\" r=\"A1\"><v>1</v></c></row>", {}, damaged},
        {"values given by character references",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>&#48;</v></c><c r=\"B1\"><v>&#50;.5</v></c></row><row r=\"2\"><c r=\"A2\" "
         "t=\"s\"><v>&#x31;</v></c></row>",
         read, nullptr},
        {"indexes written with blanks, a sign and leading zeros",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v> 0 </v></c><c r=\"B1\"><v>2.5</v></c></row><row r=\"2\"><c r=\"A2\" t=\"s\">"
         "<v>+0000000001</v></c></row>",
         read, nullptr},
        {"an index of ten digits", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0000000001</v></c></row>",
         {{1, 1, QStringLiteral("dos")}}, nullptr},
        {"an index out of range", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c></row>", {}, "remite a un texto compartido que no tiene"},
        {"a negative index", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>", {}, "remite a un texto compartido que no tiene"},
        {"an index with a point", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1.0</v></c></row>", {}, "remite a un texto compartido que no tiene"},
        {"an empty index", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v></v></c></row>", {}, "remite a un texto compartido que no tiene"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSheetZip(path, c.sheet, shared);
        QString error;
        const auto cells = platform::readFirstSheet(path, &error);
        if (c.error) {
            EXPECT_FALSE(cells.has_value());
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        } else {
            ASSERT_TRUE(cells.has_value()) << error.toStdString();
            expectCells(*cells, c.cells);
        }
    }
}
