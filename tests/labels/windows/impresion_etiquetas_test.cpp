/*
 * Prints article and customer labels to a recording printer and checks where each text and bar
 * lands, and finally prints a real PDF that an external barcode reader must decode. The fixture
 * writes the database, the layout list and, through hoja, the sheet files, and the print functions
 * then read these from the data folder. Recorded positions are in twips and are converted to
 * millimetres before comparing. Most tests print through Etiquetas::Imprimir or its customer
 * counterpart, while a few call the drawing functions directly to check one label or one symbol.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "labels/Codigos_Barras.h"
#include "labels/windows/impresion_etiquetas.h"
#include "labels/windows/impresion_etiquetas_clientes.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

namespace {

// Twips per millimetre: 1440 to the inch, 25.4 mm to the inch, about 56.69.
constexpr double kTwipsMm = 1440.0 / 25.4;

// A data folder with articles, customers and an article layout "1" as `eti` gives it.
class ImpresionEtiquetas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Local on purpose, unlike a fixture member: Imprimir is given no database, so the handle
        // is released when SetUp ends and the printing code works from the file.
        auto db = platform::Database::create(d.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        // The last three articles choose the symbology by their code alone: a valid EAN-13, a
        // valid EAN-8, and a code with letters that can only go out as Code 39. They have no unit
        // or measure, so they print no unit price.
        for (const char* s :
             {"CREATE TABLE Arts (CBarras VARCHAR(50), Concepto VARCHAR(100), Referencia VARCHAR(50), "
              "PVPTickets1 DOUBLE, PVPTickets2 DOUBLE, PVPMon1 DOUBLE, PVPMon2 DOUBLE, UMedida VARCHAR(50), "
              "Medida VARCHAR(50))",
              "INSERT INTO Arts VALUES ('A1', 'Arroz', 'R-1', 3, 3, 2.48, 2.48, 'kg', '0.5')",
              "INSERT INTO Arts VALUES ('A2', 'Aceite', 'R-2', 3, 3, 2.48, 2.48, 'kg', '1,5')",
              "INSERT INTO Arts VALUES ('4006381333931', 'Trece', NULL, 1, 1, 1, 1, NULL, NULL)",
              "INSERT INTO Arts VALUES ('12345670', 'Ocho', NULL, 1, 1, 1, 1, NULL, NULL)",
              "INSERT INTO Arts VALUES ('ABC-123', 'Treinta y nueve', NULL, 1, 1, 1, 1, NULL, NULL)",
              "CREATE TABLE Clientes (Nombre VARCHAR(100), Calle VARCHAR(100), [Población] VARCHAR(50), "
              "CPostal VARCHAR(10), Provincia VARCHAR(50))",
              "INSERT INTO Clientes VALUES ('Ana', 'Mayor 1', 'Madrid', '28001', 'Madrid')",
              "INSERT INTO Clientes VALUES ('Luis', NULL, 'Alcalá', '28801', 'Madrid')"})
            ASSERT_TRUE(db->execute(QString::fromUtf8(s))) << s;
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Simbolo_Moneda1 = QStringLiteral("€");
        // The list pairs a layout's name with the number its files start with. The tests pass 0 to
        // Imprimir for this first entry, which leads to 1.eti and 1txt.eti, so hoja has to run
        // before printing.
        testing_support::writeFile(d.file(QStringLiteral("lstEti.txt")), "Prueba\r\n1\r\n");
    }
    // The sheet file: 8 x 3 labels of 70 x 37 mm, margins 10 (top) and 5 (side); the concept at
    // the label's origin, the price 10 mm down; the barcode as asked.
    void hoja(bool barras, double altoBarras = 12)
    {
        QByteArray eti = "8\r\n3\r\n10\r\n5\r\n70\r\n37\r\n";
        // Flags are stored with a space on each side, like the " 1 " that saving a configuration
        // produces.
        eti += barras ? " 1 \r\n" : " 0 \r\n";
        // The order of the lines is the format: altoBarras must stay on the eleventh line, and the
        // file has 17 in all. An added or missing line would shift every value after it.
        eti += "3\r\n2\r\n0\r\n" + QByteArray::number(altoBarras) + "\r\n 1 \r\n0\r\n10\r\n 1 \r\n0\r\n0\r\n";
        testing_support::writeFile(d.file(QStringLiteral("1.eti")), eti);
        testing_support::writeFile(d.file(QStringLiteral("1txt.eti")), "\r\n 0 \r\n 30 \r\n 8 \r\n 0 \r\n");
    }
    // Where each text was printed, in millimetres.
    static std::vector<std::pair<double, double>> lugares(const platform::PrintRecording& r, const QString& texto)
    {
        // Positions are rounded to a tenth of a millimetre because the tests compare them with ==,
        // and the conversion from twips leaves small remainders. The order of printing is kept, so
        // element 0 is the first label.
        std::vector<std::pair<double, double>> l;
        for (const platform::PrintedItem& i : r.items())
            if (i.kind == platform::PrintedItem::Kind::Text && i.text.trimmed() == texto)
                l.emplace_back(std::round(i.x / kTwipsMm * 10) / 10, std::round(i.y / kTwipsMm * 10) / 10);
        return l;
    }
    testing_support::TempDataFolder d;
};

} // namespace

// Starting at row 2, column 3, the first label's origin is x = 5 + 2 * 70 = 145 and y = 10 + 1 *
// 37 = 47. The next one begins row 3 at x = 5, y = 84, and the fifth begins row 4 at y = 121.
TEST_F(ImpresionEtiquetas, CincoEtiquetasDesdeFila2Columna3)
{
    hoja(false);
    platform::PrintRecording r;
    ASSERT_TRUE(Etiquetas::Imprimir({{QStringLiteral("A1"), QStringLiteral("Arroz"), QStringLiteral("5")}}, 0, 2, 3));
    const std::vector<std::pair<double, double>> origenes = {{145, 47}, {5, 84}, {75, 84}, {145, 84}, {5, 121}};
    EXPECT_EQ(lugares(r, QStringLiteral("Arroz")), origenes);
    EXPECT_EQ(lugares(r, QStringLiteral("3.00 €")).size(), 5u);
    // Fatal, unlike the checks before it, because the lines below read element 0 of this list.
    ASSERT_EQ(lugares(r, QStringLiteral("PVP/kg: 6.00€")).size(), 5u);
    // The unit price goes on the line under the price.
    EXPECT_EQ(lugares(r, QStringLiteral("3.00 €"))[0].first, 145);
    EXPECT_GT(lugares(r, QStringLiteral("PVP/kg: 6.00€"))[0].second, lugares(r, QStringLiteral("3.00 €"))[0].second);
    // The five labels belong to a single print job, not one job each.
    EXPECT_EQ(r.printer().documentsEnded(), 1);

    // Removes what the first job recorded, so the count below covers the second job only. There
    // the measure 1,5 gives 3 / 1.5 = 2.00.
    r.printer().clearItems();
    ASSERT_TRUE(Etiquetas::Imprimir({{QStringLiteral("A2"), QStringLiteral("Aceite"), QStringLiteral("1")}}, 0, 1, 1));
    EXPECT_EQ(lugares(r, QStringLiteral("PVP/kg: 2.00€")).size(), 1u);
}

TEST_F(ImpresionEtiquetas, HojasNuevasYListasVacias)
{
    hoja(false);
    platform::PrintRecording r;
    // 25 labels from the first cell: 24 fill the first sheet, the 25th starts the second.
    ASSERT_TRUE(Etiquetas::Imprimir({{QStringLiteral("A1"), QStringLiteral("Arroz"), QStringLiteral("25")}}, 0, 1, 1));
    int ultimaPagina = 0;
    for (const auto& i : r.items())
        ultimaPagina = std::max(ultimaPagina, i.page);
    EXPECT_EQ(ultimaPagina, 2);
    // The second sheet starts at its first cell, back at the margins of 5 and 10 mm, and not at
    // the position where the first sheet ended.
    EXPECT_EQ(lugares(r, QStringLiteral("Arroz")).back(), (std::pair<double, double> {5, 10}));

    r.printer().clearItems();
    // The recording has already counted the job above, so the check compares with this number
    // instead of 0.
    const int documentos = r.printer().documentsEnded();
    // An empty list and a quantity of 0 both count as success, yet they must not start a document,
    // or a blank sheet would come out.
    ASSERT_TRUE(Etiquetas::Imprimir({}, 0, 1, 1));
    ASSERT_TRUE(Etiquetas::Imprimir({{QStringLiteral("A1"), QStringLiteral("Arroz"), QStringLiteral("0")}}, 0, 1, 1));
    EXPECT_TRUE(r.items().empty());
    EXPECT_EQ(r.printer().documentsEnded(), documentos);

    // A start outside the sheet is refused before anything prints.
    platform::MessageScript guion;
    // The refusals show notices, which the script accepts so that the test does not wait for a
    // user; it also keeps their texts for the checks below. Row 9 and column 4 are each one past
    // the 8 x 3 sheet.
    guion.acceptNotices();
    EXPECT_FALSE(Etiquetas::Imprimir({{QStringLiteral("A1"), QStringLiteral("Arroz"), QStringLiteral("1")}}, 0, 9, 1));
    EXPECT_FALSE(Etiquetas::Imprimir({{QStringLiteral("A1"), QStringLiteral("Arroz"), QStringLiteral("1")}}, 0, 1, 4));
    ASSERT_EQ(guion.shown().size(), 2u);
    EXPECT_EQ(guion.shown()[0].text, QStringLiteral("La fila de inicio ha de estar entre 1 y 8."));
    EXPECT_EQ(guion.shown()[1].text, QStringLiteral("La columna de inicio ha de estar entre 1 y 3."));
    EXPECT_TRUE(r.items().empty());
}

// The layout is built in memory and handed straight to ImprimeEtiqueta, so no sheet file or list
// is involved. Returning at all is half of the check: fitting the concept into a width of 0 must
// end, and it leaves no text to print.
TEST_F(ImpresionEtiquetas, EtiquetaDeAnchoCeroTermina)
{
    platform::PrintRecording r;
    Etiquetas::Disposicion dsp;
    dsp.Check3 = true;
    dsp.ancho_etiqueta = 0;
    Etiquetas::ImprimeEtiqueta(r.printer(), Etiquetas::Trabajo(dsp), nullptr,
                               {QStringLiteral("A1"), QStringLiteral("Arroz"), QStringLiteral("1")}, 0, 0);
    EXPECT_TRUE(lugares(r, QStringLiteral("Arroz")).empty());
}

// The margins are 0 here, so row 2, column 3 starts at 140 and 37 mm, and the name prints 0.5 mm
// inside the label on both axes. Ana's second label wraps to the next row, and Luis takes the cell
// after it: customers follow one another without gaps.
TEST_F(ImpresionEtiquetas, EtiquetasDeClientes)
{
    testing_support::writeFile(d.file(QStringLiteral("ConfEtClis1.dll")),
                               "8\r\n3\r\n0\r\n0\r\n70\r\n37\r\n 0 \r\n0\r\n0\r\n0\r\n0\r\n 1 \r\n0\r\n0\r\n 1 \r\n0\r\n0\r\n");
    platform::PrintRecording r;
    ASSERT_TRUE(EtiquetasClientes::Imprimir({{QStringLiteral("Ana"), QStringLiteral("2")},
                                             {QStringLiteral("Luis"), QStringLiteral("1")}},
                                            1, 2, 3));
    const std::vector<std::pair<double, double>> ana = {{140.5, 37.5}, {0.5, 74.5}};
    EXPECT_EQ(lugares(r, QStringLiteral("Ana")), ana);
    EXPECT_EQ(lugares(r, QStringLiteral("Luis")), (std::vector<std::pair<double, double>> {{70.5, 74.5}}));
    EXPECT_EQ(lugares(r, QStringLiteral("28001 - Madrid")).size(), 2u);
    EXPECT_EQ(lugares(r, QStringLiteral("28801 - Alcalá - Madrid")).size(), 1u);
    // Without a street, the postcode line comes right under the name.
    EXPECT_GT(lugares(r, QStringLiteral("28801 - Alcalá - Madrid"))[0].second, 74.5);
    // The limit of 6 mm is what shows that no empty line was left for the missing street.
    EXPECT_LT(lugares(r, QStringLiteral("28801 - Alcalá - Madrid"))[0].second, 74.5 + 6);
}

// Each character takes 13 units and the symbol has 2 more. With the start and stop markers, six
// characters give (6 + 2) * 13 + 2 = 106. The image starts 1 pixel wide, so DrawBarcode has to
// widen it, while the height of 56 is kept.
TEST_F(ImpresionEtiquetas, Code39DeSeisCaracteres)
{
    QImage superficie(1, 56, QImage::Format_RGB32);
    Etiquetas::DrawBarcode(QStringLiteral("abc123"), superficie);
    EXPECT_EQ(superficie.width(), 106);
    EXPECT_EQ(superficie.height(), 56);
    // The first bar starts after the one-unit quiet zone.
    EXPECT_EQ(superficie.pixelColor(0, 5), QColor(Qt::white));
    EXPECT_EQ(superficie.pixelColor(1, 5), QColor(Qt::black));
}

// The bars are boxes without outline, never a picture: an EAN-13 symbol is 30 bars in 113
// modules of 0.27 mm, its guards longer than the others.
TEST_F(ImpresionEtiquetas, BarrasComoVectores)
{
    platform::PrintRecording r;
    // Positions and sizes are passed to Imprime_Barras in millimetres, although the recording
    // keeps them in twips.
    r.printer().setScaleMode(platform::PrintScale::Millimeters);
    Etiquetas::Imprime_Barras(r.printer(), QStringLiteral("4006381333931"), true, 10, 20, Etiquetas::Ancho_Barras(QStringLiteral("4006381333931"), true), 15);
    std::vector<platform::PrintedItem> barras;
    for (const auto& i : r.items()) {
        EXPECT_NE(i.kind, platform::PrintedItem::Kind::Picture);
        if (i.kind == platform::PrintedItem::Kind::FilledBox)
            barras.push_back(i);
    }
    // The three guards have 2 bars each and the twelve drawn digits 2 each: 6 + 24 = 30. The first
    // digit has no bars of its own. The check is fatal because the lines below index the list.
    ASSERT_EQ(barras.size(), 30u);
    // The 113 modules are the 95 of the symbol plus 18 quiet ones, and the 81 of an EAN-8 are 67
    // plus 14. The returned width therefore includes the quiet zones, which a caller placing text
    // beside the bars has to count.
    EXPECT_NEAR(Etiquetas::Ancho_Barras(QStringLiteral("4006381333931"), true), 113 * 0.27, 1e-9);
    EXPECT_NEAR(Etiquetas::Ancho_Barras(QStringLiteral("12345670"), true), 81 * 0.27, 1e-9);
    // Without EAN, or with a wrong check digit, the code is drawn in Code 39: 15 twips a unit.
    EXPECT_NEAR(Etiquetas::Ancho_Barras(QStringLiteral("4006381333930"), true), 197 * 15 / kTwipsMm, 1e-9);
    // Both fallbacks draw 13 characters, which with the two markers take 15 * 13 + 2 = 197 units,
    // about 52 mm against 30.5 mm for the EAN symbol.
    EXPECT_NEAR(Etiquetas::Ancho_Barras(QStringLiteral("4006381333931"), false), 197 * 15 / kTwipsMm, 1e-9);
    for (const auto& b : barras)
        EXPECT_EQ(b.width, 0);
    // The first guard bar starts after the 11 quiet modules; guards reach lower.
    EXPECT_NEAR(barras[0].x / kTwipsMm, 10 + 11 * 0.27, 1e-6);
    // A guard bar is exactly one module wide, so this also confirms that the symbol is not
    // stretched or squeezed.
    EXPECT_NEAR((barras[0].x2 - barras[0].x) / kTwipsMm, 0.27, 1e-6);
    // Bars 0 and 1 form the left guard, and bar 2 is the first one of a digit, hence the
    // comparison with index 2.
    EXPECT_GT(barras[0].y2, barras[2].y2);
}

// Covers what the recording cannot: that the printed bars can really be read. The sheet is printed
// to PDF, turned into an image and decoded, so it needs two external programs, and without them
// the test fails instead of being skipped.
TEST_F(ImpresionEtiquetas, UnLectorDeBarrasLeeLaHoja)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ASSERT_FALSE(zbar.isEmpty()) << "zbarimg (zbar-tools) no está instalado";
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) no está instalado";
    hoja(true, 14);
    testing_support::writeFile(d.file(QStringLiteral("1Dbl.eti")), " 0 \r\n 1 \r\n");
    QTemporaryDir salida;
    const QString pdf = salida.filePath(QStringLiteral("hoja.pdf"));
    auto anterior = platform::setPrinter(platform::Printer::pdf(pdf));
    const bool impreso = Etiquetas::Imprimir({{QStringLiteral("4006381333931"), QStringLiteral("Trece"), QStringLiteral("1")},
                                              {QStringLiteral("12345670"), QStringLiteral("Ocho"), QStringLiteral("1")},
                                              {QStringLiteral("ABC-123"), QStringLiteral("Treinta y nueve"), QStringLiteral("1")}},
                                             0, 1, 1);
    // The previous printer goes back before the result is checked: a fatal assertion leaves the
    // function at once, and later tests would otherwise print to this PDF.
    platform::setPrinter(std::move(anterior));
    ASSERT_TRUE(impreso);
    QProcess p;
    // At 300 dots per inch an EAN module of 0.27 mm covers about 3.2 pixels, enough for the reader
    // to tell the bar widths apart. With -gray the program writes .pgm files.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), pdf, salida.filePath(QStringLiteral("hoja"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The program adds the page number to the name, so the image is found by pattern. Three labels
    // fit on one sheet, so there must be exactly one image.
    const QStringList imagenes = QDir(salida.path()).entryList({QStringLiteral("hoja*.pgm")});
    ASSERT_EQ(imagenes.size(), 1);
    QProcess z;
    z.start(zbar, {QStringLiteral("--quiet"), salida.filePath(imagenes.first())});
    ASSERT_TRUE(z.waitForFinished(60000));
    QStringList leidos = QString::fromLatin1(z.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted so that the order in which the reader finds the symbols does not matter. As text,
    // EAN-13 comes before EAN-8.
    leidos.sort();
    EXPECT_EQ(leidos, (QStringList {QStringLiteral("CODE-39:ABC-123"), QStringLiteral("EAN-13:4006381333931"),
                                    QStringLiteral("EAN-8:12345670")}));
}
