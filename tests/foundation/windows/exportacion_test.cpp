#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/exportacion.h"
#include "foundation/windows/exporta_grid.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/spreadsheet.h"
#include "platform/windows/Grid.h"

using namespace Basico;
using platform::MsgResult;

namespace {

// A list as a search window shows it: column 0 hidden, a hidden row, cells that need quoting,
// numbers in both forms, a code with a leading zero, a date and texts that look like formulas.
void llenaGridExportacion(platform::Grid& grid)
{
    const std::vector<QStringList> filas = {
        {"", "Código", "Concepto", "Precio", "Alta"},
        {"1", "A1", "Tornillo, largo", "12,50", "25/12/2016"},
        {"2", "08001", "", "3", ""},
        {"3", "A3", "Cinta \"doble\"", "-1,5", ""},
        {"4", "A4", "Línea uno\r\nLínea dos", "1.234,56", ""},
        {"5", "=SUMA(B1:B3)", "+34 600", "", ""},
        {"6", "OCULTA", "", "", ""},
        {"7", "@aviso", "-rebaja", "-7", ""},
    };
    // The grid gets its size before its cells are filled, as the loop writes to rows and columns
    // that must exist.
    grid.setRows(int(filas.size()));
    grid.setCols(5);
    for (int r = 0; r < int(filas.size()); ++r)
        for (int c = 0; c < 5; ++c)
            grid.setTextMatrix(r, c, filas[r][c]);
    // A width or height of zero is what hides a column or row here: column 0 with the row numbers,
    // and the row with the code OCULTA.
    grid.setColWidth(0, 0);
    grid.setRowHeight(6, 0);
}

// Records the documents handed to the desktop's program.
struct AbreDocumentos {
    AbreDocumentos(bool acepta = true)
    {
        // The opener keeps a pointer to this object, so the object must live through the exports
        // that use it. The destructor installs an empty opener, which keeps later tests from
        // calling into a destroyed object.
        platform::setDocumentOpener([this, acepta](const QUrl& url) {
            abiertos.push_back(url.toLocalFile());
            return acepta;
        });
    }
    ~AbreDocumentos() { platform::setDocumentOpener({}); }
    QStringList abiertos;
};

} // namespace

TEST(Exportacion, NumbersDatesAndTextsOfTheCells)
{
    // A single point is a decimal point, so "1.234" is 1.234, but with a decimal comma behind it
    // the point groups thousands: "1.234,56" is 1234.56. Several points are accepted only in
    // groups of three, so "1.234.567" is a number and "12.345.6" is not. A leading zero before
    // other digits marks a code, as its zeros would be lost in a number.
    const struct {
        const char* texto;
        std::optional<double> numero;
    } numeros[] = {
        {"12", 12},           {"-3", -3},           {"12.5", 12.5},      {"15.50", 15.5},
        {"1.234", 1.234},     {"1.234,56", 1234.56}, {"1.234.567", 1234567}, {"12,50", 12.5},
        {"-0,5", -0.5},       {"0", 0},             {"0.25", 0.25},      {" 7 ", 7},
        {"08001", {}},        {"0012", {}},         {"1234567890123456", {}},   // codes
        {"", {}},             {"12a", {}},          {"1,2,3", {}},       {"12.345.6", {}},
        {"25/12/2016", {}},   {"+34 600", {}},      {",5", {}},
    };
    for (const auto& n : numeros)
        EXPECT_EQ(Valor_Numero(QString::fromUtf8(n.texto)), n.numero) << n.texto;

    // The day comes first unless the text opens with a four-digit year. Two-digit years fall in
    // either century: 16 gives 2016 and 95 gives 1995. Both separators must be the same, and a day
    // that does not exist, such as 31 February, is no date.
    const struct {
        const char* texto;
        QDate fecha;
    } fechas[] = {
        {"25/12/2016", QDate(2016, 12, 25)}, {"5-1-2024", QDate(2024, 1, 5)}, {"25/12/16", QDate(2016, 12, 25)},
        {"1/1/95", QDate(1995, 1, 1)},       {"2016/12/25", QDate(2016, 12, 25)},
        {"31/02/2024", QDate()},             {"25/12-2016", QDate()},           {"12,50", QDate()}, {"", QDate()},
    };
    // A cell that is no date is turned into a null QDate, so the table can list it as QDate().
    for (const auto& f : fechas)
        EXPECT_EQ(Fecha_Celda(QString::fromUtf8(f.texto)).value_or(QDate()), f.fecha) << f.texto;

    // An empty cell gives an invalid value, not an empty text, so it can be told from a cell with
    // content.
    EXPECT_FALSE(Celda_Libro(QString()).isValid());
    EXPECT_EQ(Celda_Libro(QStringLiteral("12,50")), QVariant(12.5));
    EXPECT_EQ(Celda_Libro(QStringLiteral("25/12/2016")), QVariant(QDate(2016, 12, 25)));
    EXPECT_EQ(Celda_Libro(QStringLiteral("=1+1")), QVariant(QStringLiteral("=1+1")));
}

// Whole columns are typed from their heading and cells.
TEST(Exportacion, ColumnKindsFromHeadingsAndCells)
{
    using T = Tipo_Columna;
    // The heading can settle the kind, as with "Código", whose digits stay text. Otherwise the
    // cells decide: one "A3" makes a whole column text, while empty cells do not count against a
    // number or date column. "Peso" stays a plain number because 1.250 and 2.50 have different
    // decimals, whereas both cells of "Impuestos" have exactly two. The same fourteen digits are a
    // time stamp under "F_Act" but a text under "Lote".
    const struct {
        const char* encabezado;
        std::vector<const char*> celdas;
        Tipo_Columna tipo;
    } casos[] = {
        {"Código", {"123", "456"}, T::Texto},               // an identifier by its heading
        {"NIF/CIF", {"12345678", ""}, T::Texto},
        {"Tfno1", {"958000000"}, T::Texto},
        {"Artículo", {"8410000000003", "123"}, T::Texto},   // 12 digits or more: a code
        {"Cantidad", {"2", "A3"}, T::Texto},                // not wholly numbers
        {"Cantidad", {"2", "2.5", ""}, T::Numero},
        {"Importe", {"3", "12.5"}, T::Importe},             // an amount by its heading
        {"Impuestos", {"21.00", "1.234,50"}, T::Importe},   // the currency's decimals throughout
        {"Peso", {"1.250", "2.50"}, T::Numero},
        {"Alta", {"25/12/2016", "1/1/95"}, T::Fecha},
        {"Hora", {"25/12/2016 10:30", "26/12/2016"}, T::Fecha_Hora},
        {"F_Act", {"20260305102030", ""}, T::Fecha_Hora},   // time stamps under a date heading
        {"F_Alta", {"20260305"}, T::Fecha},
        {"Lote", {"20260305102030"}, T::Texto},
        {"Vacía", {"", " "}, T::Texto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.encabezado);
        // The table has a single column: the heading is its first row and each cell adds one row
        // below.
        Tabla_Exportacion tabla {{QString::fromUtf8(c.encabezado)}};
        for (const char* celda : c.celdas)
            tabla.push_back({QString::fromUtf8(celda)});
        const std::vector<Tipo_Columna> tipos = Tipos_Columnas(tabla, 2);
        ASSERT_EQ(tipos.size(), 1u);
        EXPECT_EQ(tipos[0], c.tipo);
    }
    // The kind of the column directs the conversion: the fourteen digits are split into year,
    // month, day, hour, minute and second.
    EXPECT_EQ(Celda_Columna(QStringLiteral("20260305102030"), T::Fecha_Hora),
              QVariant(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30))));
    EXPECT_EQ(Celda_Columna(QStringLiteral("0012"), T::Texto), QVariant(QStringLiteral("0012")));
    // A cell that does not fit its column's kind keeps its text, so no content is lost.
    EXPECT_EQ(Celda_Columna(QStringLiteral("n/d"), T::Numero), QVariant(QStringLiteral("n/d")));

    // An empty column is left out; the amounts' format and the widths follow the cells.
    const platform::WorkbookContent libro =
        Libro_Tabla({{"", "Código", "Total"}, {"", "8410000000003", "1.234,50"}, {"", "A", "7"}}, 2);
    // The heading counts as a row, so the two rows of data are found at 1 and 2.
    ASSERT_EQ(libro.rows.size(), 3u);
    EXPECT_EQ(libro.rows[1], (platform::SheetRow {QStringLiteral("8410000000003"), 1234.5}));
    // Only the amounts carry a number format, with the two decimals passed in the call; the text
    // column has an empty one.
    EXPECT_EQ(libro.columnFormats, (std::vector<QString> {QString(), QStringLiteral("#,##0.00")}));
    // Each width is two more than the longest cell: 13 digits give 15, and the 8 characters of
    // "1.234,50" give 10.
    EXPECT_EQ(libro.columnWidths, (std::vector<double> {15, 10}));
}

TEST(Exportacion, CsvFieldsAreQuotedAndNeverFormulas)
{
    // A text that starts with =, +, - or @ gets an apostrophe in front, unless it is a number like
    // -7. The apostrophe goes inside the quotes: "=A1,B1" needs both because of its comma. Numbers
    // are quoted as well when they hold a decimal comma, which would otherwise split the field.
    const struct {
        const char* celda;
        const char* campo;
    } casos[] = {
        {"A1", "A1"},
        {"", ""},
        {"Tornillo, largo", "\"Tornillo, largo\""},
        {"Cinta \"doble\"", "\"Cinta \"\"doble\"\"\""},
        {"a, \"b\"", "\"a, \"\"b\"\"\""},
        {"uno\r\ndos", "uno dos"},             // one line of the file
        {"uno\rdos", "\"uno\rdos\""},          // a lone CR stays, inside quotes
        {"=SUMA(A1)", "'=SUMA(A1)"},
        {"+34 600", "'+34 600"},
        {"-rebaja", "'-rebaja"},
        {"@aviso", "'@aviso"},
        {"=A1,B1", "\"'=A1,B1\""},
        {"-7", "-7"},                          // a number is no formula
        {"-1,5", "\"-1,5\""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Campo_CSV(QString::fromUtf8(c.celda)), QString::fromUtf8(c.campo)) << c.celda;

    // The extension is recognised in capitals too and then left as it is. Another extension is not
    // replaced: .csv is added after it.
    const struct {
        const char* nombre;
        const char* fichero;
    } nombres[] = {
        {"/tmp/listado", "/tmp/listado.csv"}, {"/tmp/listado.csv", "/tmp/listado.csv"},
        {"/tmp/LISTADO.CSV", "/tmp/LISTADO.CSV"}, {"/tmp/listado.xls", "/tmp/listado.xls.csv"},
    };
    for (const auto& n : nombres)
        EXPECT_EQ(Nombre_CSV(QString::fromUtf8(n.nombre)), QString::fromUtf8(n.fichero));
}

TEST(Exportacion, CsvOfAGridMatchesTheGoldenFile)
{
    QTemporaryDir carpeta;
    platform::Grid grid;
    llenaGridExportacion(grid);
    // A cell away from the start is made current, to show later that reading the grid does not
    // move the user's selection.
    grid.setRow(3);
    grid.setCol(2);
    QString fichero = carpeta.filePath(QStringLiteral("listado"));
    platform::MessageScript mensajes;
    // The answer is queued before the export, which shows its closing message before it returns.
    mensajes.answer(MsgResult::Ok);
    EXPECT_TRUE(Exporta_CSV(QStringLiteral("Artículos, enero"), grid, fichero));
    // The name is also an output: it was given without an extension and comes back as the file
    // really written.
    EXPECT_EQ(fichero, carpeta.filePath(QStringLiteral("listado.csv")));
    EXPECT_EQ(testing_support::readFile(fichero),
              testing_support::readFile(testing_support::testData(QStringLiteral("listado.csv")), "missing"));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La exportación concluyó con éxito."));
    EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(grid.row(), 3);   // the selected cell stays
    EXPECT_EQ(grid.col(), 2);

    // Without a title the rows come first.
    const QByteArray sinTitulo = Texto_CSV(QString(), Celdas_Grid(grid, false));
    // The text is compared in code page 1252, where the accented letters take one byte each. It
    // starts at "Código" because the hidden column 0 is not exported.
    EXPECT_TRUE(sinTitulo.startsWith(platform::toCp1252(QStringLiteral("Código,Concepto,Precio,Alta\r\n"))));
}

TEST(Exportacion, CsvAsksBeforeReplacingAndReportsFailures)
{
    QTemporaryDir carpeta;
    const Tabla_Exportacion tabla = {{"a", "b"}, {"1", "2"}};
    // The extension is in capitals so that the name is kept as given and the export runs into this
    // very file.
    const QString existente = carpeta.filePath(QStringLiteral("Datos.CSV"));
    testing_support::writeFile(existente, "antiguo");
    const QString pregunta = QStringLiteral("El fichero indicado ya existe, ¿desea sobrescribirlo?");

    {   // No: the old file stays, nothing else is said.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        // The export may change the name it receives, so each case passes its own copy and the
        // original stays fit for the comparisons.
        QString nombre = existente;
        EXPECT_FALSE(Exporta_CSV(QString(), tabla, nombre));
        EXPECT_EQ(mensajes.texts(), QStringList({pregunta}));
        EXPECT_EQ(mensajes.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(mensajes.shown()[0].title, platform::defaultTitle());
        EXPECT_EQ(testing_support::readFile(existente), "antiguo");
    }
    {   // Yes: replaced.
        platform::MessageScript mensajes;
        // The answers are used in order: Yes for the question about replacing, then Ok for the
        // notice of success.
        mensajes.answer(MsgResult::Yes).answer(MsgResult::Ok);
        QString nombre = existente;
        EXPECT_TRUE(Exporta_CSV(QString(), tabla, nombre));
        EXPECT_EQ(nombre, existente);
        EXPECT_EQ(mensajes.texts(), QStringList({pregunta, QStringLiteral("La exportación concluyó con éxito.")}));
        // With an empty title no title line is written, and the last row also ends in CR LF.
        EXPECT_EQ(testing_support::readFile(existente), "a,b\r\n1,2\r\n");
    }
    {   // A folder that does not exist: reported as failed, nothing written.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        QString nombre = carpeta.filePath(QStringLiteral("no_hay/listado"));
        EXPECT_FALSE(Exporta_CSV(QString(), tabla, nombre));
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_TRUE(mensajes.shown()[0].text.startsWith(QStringLiteral("No se pudo escribir el fichero")));
        // The name is checked as the export left it, so an added extension is taken into account.
        EXPECT_FALSE(QFile::exists(nombre));
    }
    {   // No name at all.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        QString nombre;
        EXPECT_FALSE(Exporta_CSV(QString(), tabla, nombre));
        // The missing name is the only message: no question about replacing and no write error
        // follow it.
        EXPECT_EQ(mensajes.texts(), QStringList({QStringLiteral("No se ha indicado el nombre del fichero.")}));
    }
}

TEST(Exportacion, WorkbookReadsBackCellByCell)
{
    platform::Grid grid;
    llenaGridExportacion(grid);
    // The opener must be in place before the export, as it is what receives the path of the
    // workbook; the test learns the file's name only from it.
    AbreDocumentos abre;
    EXPECT_EQ(Exporta_Excel(grid, 2), Resultado_Libro::Abierto);
    ASSERT_EQ(abre.abiertos.size(), 1);
    const QString libro = abre.abiertos[0];
    EXPECT_TRUE(libro.endsWith(QStringLiteral(".xlsx")));
    QString error;
    const auto hoja = platform::readFirstSheet(libro, &error);
    // After a successful opening the file stays on disk for the program, so the test removes it.
    // This is done before the check below, which would leave the test early on failure; the sheet
    // is already in memory.
    QFile::remove(libro);
    ASSERT_TRUE(hoja) << error.toStdString();

    // Sheet row = grid row + 1 (the hidden row too); the hidden column 0 is left out.
    const std::vector<std::tuple<int, int, QVariant>> celdas = {
        {1, 1, "Código"}, {1, 2, "Concepto"}, {1, 3, "Precio"}, {1, 4, "Alta"},
        {2, 1, "A1"}, {2, 2, "Tornillo, largo"}, {2, 3, 12.5}, {2, 4, 42729.0},   // 25/12/2016
        {3, 1, "08001"}, {3, 3, 3.0},
        {4, 1, "A3"}, {4, 2, "Cinta \"doble\""}, {4, 3, -1.5},
        {5, 1, "A4"}, {5, 2, "Línea uno\r\nLínea dos"}, {5, 3, 1234.56},
        {6, 1, "=SUMA(B1:B3)"}, {6, 2, "+34 600"},
        {7, 1, "OCULTA"},
        {8, 1, "@aviso"}, {8, 2, "-rebaja"}, {8, 3, -7.0},
    };
    // Empty cells are not stored, so the count must match the list exactly: the sheet has nothing
    // at row 3, column 2, for instance. A date reads back as its day number, 42729 for 25/12/2016.
    EXPECT_EQ(hoja->cells().size(), celdas.size());
    for (const auto& [fila, columna, valor] : celdas) {
        SCOPED_TRACE(testing::Message() << "row " << fila << ", column " << columna);
        const QVariant leida = hoja->cell(fila, columna);
        // The type is compared apart because QVariant treats an integer 3 and a double 3.0 as
        // equal.
        EXPECT_EQ(leida.typeId(), valor.typeId());
        EXPECT_EQ(leida, valor);
    }
}

TEST(Exportacion, WorkbookWithoutAProgramLeavesNothing)
{
    platform::Grid grid;
    llenaGridExportacion(grid);
    // Other test programs export at the same time: only this export's own file is looked at.
    AbreDocumentos rechaza(false);
    // The opener refuses the document, which the export must report as a result of its own.
    EXPECT_EQ(Exporta_Excel(grid, 2), Resultado_Libro::Sin_Programa);
    ASSERT_EQ(rechaza.abiertos.size(), 1);
    EXPECT_TRUE(rechaza.abiertos[0].endsWith(QStringLiteral(".xlsx"))) << rechaza.abiertos[0].toStdString();
    // The path was offered to the opener, so its absence now shows that the export cleared up
    // after the refusal.
    EXPECT_FALSE(QFileInfo::exists(rechaza.abiertos[0])) << rechaza.abiertos[0].toStdString();
}
