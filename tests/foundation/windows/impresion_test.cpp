/*
 * Prints texts, lists and grids into a recording and checks the position, font, colour and page of
 * each item. The printing functions take no printer: they use the current one, which a
 * PrintRecording provides while it lives, so each test creates it first and sets font and height
 * before printing. Lists also pass through shared title, width and row variables that
 * preparaListado refills. The last test prints to a real PDF and reads its text back.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/listado.h"
#include "foundation/maquetacion.h"
#include "foundation/windows/impresion_listado.h"
#include "foundation/windows/impresion_texto.h"
#include "platform/windows/Grid.h"
#include "platform/windows/colors.h"
#include "platform/windows/printer.h"

using namespace Basico;
using platform::PrintedItem;
using Kind = platform::PrintedItem::Kind;

namespace {

// Returns copies, so the result stays valid when more is printed. Page 0 stands for every page.
std::vector<PrintedItem> itemsDe(const platform::PrintRecording& grabacion, Kind kind, int pagina = 0)
{
    std::vector<PrintedItem> items;
    for (const PrintedItem& i : grabacion.items())
        if (i.kind == kind && (pagina == 0 || i.page == pagina))
            items.push_back(i);
    return items;
}

// Finds the first item whose text matches exactly, or null. Wrapped cell texts are printed with a
// trailing space, as in "Tornillo ", while numbers are not, so the space must be part of the
// search. The pointer leads into the recording and should be used before anything more is printed
// or cleared.
const PrintedItem* textoImpreso(const platform::PrintRecording& grabacion, const QString& texto)
{
    for (const PrintedItem& i : grabacion.items())
        if (i.kind == Kind::Text && i.text == texto)
            return &i;
    return nullptr;
}

// The measure keeps a reference to the printer and uses whatever font is set when it is called, so
// the font must be chosen before the lines are computed.
Maquetacion::Medida medidaDe(platform::Printer& impresora)
{
    return [&impresora](const QString& t) { return impresora.textWidth(t); };
}

// A list of the given columns (titles "C1", "C2"...) and rows.
void preparaListado(const std::vector<double>& anchos, const std::vector<Fila_Listado>& filas)
{
    // Titles, widths and rows are shared by all lists. Without clearing them, the columns of an
    // earlier list would stay in front of the new ones.
    Vacia_Listado();
    for (size_t k = 0; k < anchos.size(); ++k) {
        Titulos_Columnas_Listado << QStringLiteral("C%1").arg(k + 1);
        Anchos_Columnas_Listado.push_back(anchos[k]);
    }
    Filas_Listado = filas;
}

const QString kParrafo = QStringLiteral(
    "Las condiciones de la garantía cubren los defectos de fabricación durante dos años desde la "
    "fecha de compra, siempre que el aparato se haya usado según las instrucciones del fabricante.");

} // namespace

TEST(Impresion_Texto, WrappedTextPrintsEachLineAtTheSameX)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    p.setCurrentY(1000);
    const double h = p.textHeight();
    int lineas = 0;
    Imprime_Texto_Ajustado(kParrafo, 3000, 500, lineas);
    // The expected lines come from the layout function with the printer's own measure. The test
    // thus checks where the lines are printed, whatever fonts the system has.
    const QStringList esperadas = Maquetacion::Lineas_Ajustadas(kParrafo, 3000, medidaDe(p));
    ASSERT_GT(esperadas.size(), 3);
    EXPECT_EQ(lineas, esperadas.size());
    const auto textos = itemsDe(grabacion, Kind::Text);
    ASSERT_EQ(textos.size(), size_t(lineas));
    for (int i = 0; i < lineas; ++i) {
        EXPECT_EQ(textos[i].text, esperadas[i]);
        EXPECT_DOUBLE_EQ(textos[i].x, 500);
        // Line i starts i text heights below the first, so with 1000 as the start the third line
        // lies at 1000 + 2 h.
        EXPECT_DOUBLE_EQ(textos[i].y, 1000 + i * h);
        EXPECT_LT(textos[i].x2 - textos[i].x, 3000) << i;
    }
    EXPECT_DOUBLE_EQ(p.currentY(), 1000 + lineas * h);

    // The count prints nothing, leaves x where the text would start.
    EXPECT_EQ(Cuenta_Lineas_Texto(kParrafo, 3000, 700), lineas);
    EXPECT_DOUBLE_EQ(p.currentX(), 700);
    // The number of items has not grown since the first print, which proves that counting printed
    // nothing.
    EXPECT_EQ(grabacion.items().size(), size_t(lineas));

    // The empty text: one line holding a space.
    Imprime_Texto_Ajustado(QString(), 3000, 500, lineas);
    EXPECT_EQ(lineas, 1);
    EXPECT_EQ(grabacion.items().back().text, " ");
}

TEST(Impresion_Texto, JustifiedLinesFillTheWidthWithinATwip)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    p.setFont({QStringLiteral("Arial"), 11, false, false, false});
    const double x = 1200;
    const double ancho = 5000;
    int lineas = 0;
    // The line feed ends one paragraph and starts a one-line second one, so the last two printed
    // lines are the ones that must not be spread.
    Imprime_Texto_Justificado(kParrafo + QStringLiteral("\nFirmado: el vendedor"), ancho, x, lineas);

    // Words of one printed line share its y.
    std::map<double, std::vector<PrintedItem>> porLinea;
    // The map orders lines from top to bottom. Its key is the exact y, so words of one line must
    // have been printed at an identical height and not merely a close one.
    for (const PrintedItem& i : itemsDe(grabacion, Kind::Text))
        porLinea[i.y].push_back(i);
    ASSERT_EQ(int(porLinea.size()), lineas);
    ASSERT_GE(lineas, 4);
    int n = 0;
    for (const auto& [y, palabras] : porLinea) {
        ++n;
        EXPECT_DOUBLE_EQ(palabras.front().x, x);
        const double fin = palabras.back().x2;
        if (n < lineas - 1) {   // spread lines end at the width
            EXPECT_GT(palabras.size(), 1u);
            // Spread words are separate items, each with a computed position, so the end of the
            // line is allowed one twip of error.
            EXPECT_NEAR(fin, x + ancho, 1.0) << "line " << n;
        } else {                // the line before the line feed and the last one are left as they are
            // A line that is not spread is printed whole, as a single item.
            EXPECT_EQ(palabras.size(), 1u);
            EXPECT_LT(fin, x + ancho);
        }
    }
    EXPECT_EQ(porLinea.rbegin()->second.front().text, "Firmado: el vendedor ");
}

TEST(Impresion_Texto, TextInABoxAndInAFontOfItsOwn)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    p.setForeColor(Qt::blue);
    p.setFont({QStringLiteral("Arial"), 10, false, false, false});

    QString texto = QStringLiteral("Total \"neto\"");
    Imprime_Texto_Caja(texto, 1000, 2000, 6000, QStringLiteral("Courier New"), 14, true, false, Qt::red);
    EXPECT_EQ(texto, "Total neto");   // the caller's text loses its quotes too
    const PrintedItem centrado = grabacion.items().back();
    EXPECT_EQ(centrado.text, "Total neto");
    EXPECT_EQ(centrado.color, QColor(Qt::red));
    EXPECT_DOUBLE_EQ(centrado.y, 2000);
    // The box runs from 1000 to 7000, so the gap on the left, x - 1000, has to equal the gap on
    // the right, 7000 - x2.
    EXPECT_NEAR(centrado.x - 1000, 1000 + 6000 - centrado.x2, 0.01);   // free room split evenly
    EXPECT_EQ(p.foreColor(), QColor(Qt::blue));
    // Colour and font are treated differently: the old colour is back after the call, but the new
    // font remains, so a caller that needs its own font must set it again.
    EXPECT_EQ(p.font().name, "Courier New");   // the font stays as set
    EXPECT_DOUBLE_EQ(p.font().size, 14);
    EXPECT_TRUE(p.font().bold);

    QString ancho = QStringLiteral("Un texto mucho más ancho que su caja");
    Imprime_Texto_Caja(ancho, 1000, 3000, 500, QStringLiteral("Arial"), 10, false, true, Qt::black);
    // Centring a text wider than its 500 twips would give a start left of the box; the position is
    // held at the edge and the text runs over on the right.
    EXPECT_DOUBLE_EQ(grabacion.items().back().x, 1000);   // from the box's left edge
    EXPECT_TRUE(grabacion.items().back().font.italic);

    QString suelto = QStringLiteral("\"Sello\"");
    Imprime_Texto_Fuente(suelto, 300, 400, QStringLiteral("Arial"), 8, false, false, Qt::green);
    EXPECT_EQ(grabacion.items().back().text, "Sello");
    EXPECT_DOUBLE_EQ(grabacion.items().back().x, 300);
    EXPECT_DOUBLE_EQ(grabacion.items().back().y, 400);
    EXPECT_EQ(grabacion.items().back().color, QColor(Qt::green));
    EXPECT_EQ(p.foreColor(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(p.font().size, 8);
}

TEST(Impresion_Texto, MultiLineFontRecordAndWidths)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    const double h = p.textHeight();
    // Three lines count here: the street, an empty one and the town. The town therefore lies two
    // heights down, and the position ends three heights down.
    Imprime_Multilinea(800, 1500, QStringLiteral("Calle Mayor, 1\r\n\r\nMadrid\r\n"));
    const auto textos = itemsDe(grabacion, Kind::Text);
    ASSERT_EQ(textos.size(), 2u);   // the empty line prints nothing but takes its place
    EXPECT_EQ(textos[0].text, "Calle Mayor, 1");
    EXPECT_EQ(textos[1].text, "Madrid");
    EXPECT_DOUBLE_EQ(textos[1].x, 800);
    EXPECT_DOUBLE_EQ(textos[1].y, 1500 + 2 * h);
    EXPECT_DOUBLE_EQ(p.currentY(), 1500 + 3 * h);   // nothing after the final break

    Fija_Fuente_Impresora({QStringLiteral("Times New Roman"), true, true, true, 16});
    // The two records order their fields differently: the size comes last in the one passed in and
    // second in PrintFont.
    EXPECT_EQ(p.font(), (platform::PrintFont{QStringLiteral("Times New Roman"), 16, true, true, true}));

    QString largo = QStringLiteral("Descripción larga");
    const QString cortado = Ajusta_Texto_Ancho(largo, p.textWidth(QStringLiteral("Descrip")));
    EXPECT_EQ(cortado, "Descrip");
    // The text is cut in place as well as returned, so the caller's string changes. A text that
    // fits the width exactly is not cut further.
    EXPECT_EQ(largo, "Descrip");
    QString corto = QStringLiteral("12,50");
    // The target is the text's own width plus three spaces. With 1 as the last argument the
    // padding goes in front, which pushes the number to the right.
    Rellena_Texto_Ancho(corto, p.textWidth(QStringLiteral("12,50")) + 3 * p.textWidth(QStringLiteral(" ")), 1);
    EXPECT_TRUE(corto.startsWith(QStringLiteral("   12,50")));
    EXPECT_TRUE(corto.endsWith(QStringLiteral("12,50")));
}

TEST(Imprime_Listado, OnePartCarriesTheLetterA)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    p.setFont({QStringLiteral("Courier New"), 10, true, false, false});
    const double sw = p.scaleWidth();
    // The table has a margin of 400 twips on each side, so this is the widest that one part can
    // be.
    const double w = sw - 800;
    preparaListado({w / 2, w / 2}, {{{"Tornillo", "1.234,56"}, 1}, {{"Tuerca", "3"}, 1}});
    p.setCurrentY(2000);
    Imprime_Listado(QStringLiteral("Vendaro - Artículos - Pág. 1"));

    // The part letter is added to the title after a dot, even when the list has a single part.
    const PrintedItem* cabecera = textoImpreso(grabacion, QStringLiteral("Vendaro - Artículos - Pág. 1.A"));
    ASSERT_NE(cabecera, nullptr);
    EXPECT_TRUE(cabecera->font.bold);
    EXPECT_DOUBLE_EQ(cabecera->y, 300);
    EXPECT_NEAR(cabecera->x2, sw - 400, 0.01);
    const auto reglas = itemsDe(grabacion, Kind::Line);
    ASSERT_EQ(reglas.size(), 1u);
    EXPECT_DOUBLE_EQ(reglas[0].x, 400);
    EXPECT_DOUBLE_EQ(reglas[0].x2, sw - 400);
    // The rule under the heading runs from margin to margin, exactly at the heading's lower edge.
    EXPECT_DOUBLE_EQ(reglas[0].y, cabecera->y2);
    EXPECT_EQ(p.page(), 2);   // a new page after the part
    // The starting height and the bold font are put back after the new page, so the next page of a
    // list begins as this one did.
    EXPECT_DOUBLE_EQ(p.currentY(), 2000);
    EXPECT_TRUE(p.font().bold);
    for (const PrintedItem& i : grabacion.items())
        EXPECT_EQ(i.page, 1);

    // Header boxes filled with the button colour, titles bold, cells plain.
    const auto rellenas = itemsDe(grabacion, Kind::FilledBox);
    // One filled box per column title.
    ASSERT_EQ(rellenas.size(), 2u);
    EXPECT_EQ(rellenas[0].color, platform::vbColor(0x8000000F));
    EXPECT_DOUBLE_EQ(rellenas[0].y, 2000);
    EXPECT_TRUE(textoImpreso(grabacion, "C1")->font.bold);
    EXPECT_FALSE(textoImpreso(grabacion, "Tornillo ")->font.bold);

    // A number right-aligned 75 twips from its right border; a text from 75 after the left.
    const PrintedItem* numero = textoImpreso(grabacion, "1.234,56");
    ASSERT_NE(numero, nullptr);
    // The second column ends at 400 + w, the right margin, and the number stops 75 twips short of
    // it.
    EXPECT_NEAR(numero->x2, 400 + w - 75, 0.01);
    EXPECT_DOUBLE_EQ(textoImpreso(grabacion, "Tornillo ")->x, 475);
}

TEST(Imprime_Listado, ColumnsBeyondTheWidthGoToPartB)
{
    // The three widths add up to w plus this value: at 0 they fill the page exactly and stay
    // together, while one twip more sends the third column to part B.
    for (const double demas : {0.0, 1.0}) {
        SCOPED_TRACE(demas);
        platform::PrintRecording grabacion;
        platform::Printer& p = grabacion.printer();
        const double w = p.scaleWidth() - 800;
        preparaListado({3000, 2000, w - 5000 + demas}, {{{"a", "b", "c"}, 1}});
        p.setCurrentY(1800);
        Imprime_Listado(QStringLiteral("Pág. 1"));
        if (demas == 0) {   // exactly the width fits
            EXPECT_NE(textoImpreso(grabacion, "Pág. 1.A"), nullptr);
            EXPECT_EQ(textoImpreso(grabacion, "Pág. 1.B"), nullptr);
            EXPECT_EQ(p.page(), 2);
            continue;
        }
        // Two parts on two pages, and the new page that follows the last part.
        EXPECT_EQ(p.page(), 3);
        const PrintedItem* b = textoImpreso(grabacion, "Pág. 1.B");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->page, 2);
        EXPECT_EQ(textoImpreso(grabacion, "C3")->page, 2);
        const auto cajas = itemsDe(grabacion, Kind::FilledBox, 2);
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_DOUBLE_EQ(cajas[0].x, 400);    // the moved column starts the table
        EXPECT_DOUBLE_EQ(cajas[0].y, 1800);   // at the height of the page before
    }
}

TEST(Imprime_Listado, RowHeightsFollowTheirLines)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    p.setFont({QStringLiteral("Courier New"), 10, false, false, false});
    const double h = p.textHeight(QStringLiteral("A"));
    // The 3 after the first row's cells is its number of lines. At 1.4 text heights per line it
    // makes the row 4.2 heights high; the second row takes 1.4.
    preparaListado({2500, 1500}, {{{"Concepto de tres líneas", "2"}, 3}, {{"Uno", "4"}, 1}});
    p.setCurrentY(1000);
    Imprime_Listado(QStringLiteral("T"));
    // Every box of the first row is 4.2 h high, the next row starts under it.
    std::vector<PrintedItem> cajas = itemsDe(grabacion, Kind::Box);
    int altas = 0;
    for (const PrintedItem& c : cajas) {
        // Picks the boxes whose top lies right under the 1.4 h title row, which are those of the
        // first data row. With two columns there must be two of them.
        if (qAbs(c.y - (1000 + 1.4 * h)) < 0.01) {
            EXPECT_NEAR(c.y2 - c.y, 4.2 * h, 0.01);
            ++altas;
        }
    }
    EXPECT_EQ(altas, 2);
    // The second row starts below the titles and the tall row, at 1000 + 5.6 h, and its text
    // begins at the very top of the row.
    EXPECT_NEAR(textoImpreso(grabacion, "Uno ")->y, 1000 + 1.4 * h + 4.2 * h, 0.01);
    // The wrapped text keeps within its column less the margins.
    for (const PrintedItem& t : itemsDe(grabacion, Kind::Text))
        if (t.x == 475)
            EXPECT_LE(t.x2, 400 + 2500 - 75 + 1) << t.text.toStdString();
}

TEST(Imprime_Listado, EmptyPagesAndShorterLists)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    // Eleven columns, then three: the second list prints only its own.
    preparaListado(std::vector<double>(11, 1000), {});
    Imprime_Listado(QStringLiteral("Once"));
    preparaListado({1000, 1000, 1000}, {});
    // The recording still holds the first list, so the count of boxes starts from here.
    const size_t antes = grabacion.items().size();
    Imprime_Listado(QStringLiteral("Tres"));
    int cajas = 0;
    for (size_t i = antes; i < grabacion.items().size(); ++i)
        cajas += grabacion.items()[i].kind == Kind::FilledBox;
    EXPECT_EQ(cajas, 3);
    EXPECT_NE(textoImpreso(grabacion, "Tres.A"), nullptr);
    // Each of the two lists fills one page and starts another, so two pages are done and the third
    // is current.
    EXPECT_EQ(p.page(), 3);

    // No column at all: the heading alone, then a new page.
    preparaListado({}, {{{}, 1}});
    Imprime_Listado(QStringLiteral("Nada"));
    EXPECT_NE(textoImpreso(grabacion, "Nada.A"), nullptr);
    // Even a list with no columns ends its page, one more than before.
    EXPECT_EQ(p.page(), 4);
}

TEST(Imprime_Listado, ColumnWiderThanThePageIsClipped)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    const double sw = p.scaleWidth();
    const double w = sw - 800;
    // The middle column exceeds the page by 6000 twips and cannot share a part, so the list splits
    // into A, B and C. Its cell and its title are both longer than the page too.
    preparaListado({2000, w + 6000, 1500}, {{{"corto", QString("9").repeated(400), "7"}, 1}});
    Titulos_Columnas_Listado[1] = QStringLiteral("Un título tan largo como la página misma ").repeated(20);
    Imprime_Listado(QStringLiteral("Ancha"));
    EXPECT_EQ(p.page(), 4);   // its own part between the other two
    EXPECT_NE(textoImpreso(grabacion, "Ancha.B"), nullptr);
    for (const PrintedItem& i : grabacion.items()) {
        // Page 2 holds part B, where the oversized column prints alone.
        if (i.page != 2)
            continue;
        EXPECT_GE(i.x, 300 - 0.01) << i.text.toStdString();
        EXPECT_LE(std::max(i.x, i.x2), sw - 300 + 0.01) << i.text.toStdString();
    }
    const auto caja = itemsDe(grabacion, Kind::FilledBox, 2);
    ASSERT_EQ(caja.size(), 1u);
    EXPECT_DOUBLE_EQ(caja[0].x, 400);
    // The box is cut to the page's usable width and ends at the right margin, not 6000 twips
    // beyond it.
    EXPECT_DOUBLE_EQ(caja[0].x2, sw - 400);
}

namespace {

// A report grid: column 0 fixed and never printed, codes and amounts visible, column 3 hidden.
void llenaGridInforme(platform::Grid& grid, int filas)
{
    // Row 0 holds the titles, so one row more than the data is needed. The visible widths, 1500
    // and 3000, add up to the 4500 used for scaling in the checks; a width of 0 hides column 3.
    grid.setRows(filas + 1);
    grid.setCols(4);
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 1500);
    grid.setColWidth(2, 3000);
    grid.setColWidth(3, 0);
    grid.setTextMatrix(0, 1, QStringLiteral("Código"));
    grid.setTextMatrix(0, 2, QStringLiteral("Importe"));
    for (int r = 1; r <= filas; ++r) {
        grid.setTextMatrix(r, 0, QStringLiteral("x"));
        // The number is padded to three digits, giving R001 for row 1, so codes can be searched
        // and compared as plain text.
        grid.setTextMatrix(r, 1, QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0')));
        grid.setTextMatrix(r, 2, QStringLiteral("%1,50").arg(r));
    }
}

} // namespace

TEST(Imprime_Grid, ThreePagesEachWithItsHeadingAndEveryRowOnce)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    p.setFont({QStringLiteral("Arial"), 10, false, false, false});
    p.setFontBold(true);
    const double h = p.textHeight(QStringLiteral("A"));
    // Counts the rows of 1.4 h that fit above the 2250 twips kept free at the bottom. The headings
    // take some of that room, so a real page holds somewhat fewer.
    const int porPagina = int((p.scaleHeight() - 2250) / (1.4 * h));
    // Two and a half pages' worth of rows, enough to need a third page. If 40 fitted on a page
    // there would be 100.
    const int filas = porPagina * 5 / 2;
    platform::Grid grid;
    llenaGridInforme(grid, filas + 6);
    // Empty rows print nothing and take no room.
    for (int r : {5, filas + 1, filas + 2, filas + 3, filas + 4, filas + 5, filas + 6})
        for (int c = 1; c < 3; ++c)
            grid.setTextMatrix(r, c, QString());
    grid.setTextMatrix(7, 1, QString());
    grid.setTextMatrix(7, 2, QString());
    grid.setTextMatrix(7, 3, QStringLiteral("oculto"));   // text in a hidden column: printed
    grid.setRow(4);
    grid.setCol(2);

    const QString titulo = QStringLiteral("Ventas por artículo - Pág. ");
    // The caller prints the heading of the first page. Imprime_Grid adds those of the later pages
    // itself, from the title and its page number.
    Imprime_Cabecera_Pagina(titulo + QStringLiteral("1"));
    int pagina = 1;
    // The page number goes in and out: it enters as 1 and returns as the last page used.
    Imprime_Grid(pagina, grid, titulo);
    EXPECT_EQ(pagina, 3);

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const PrintedItem* cabecera = textoImpreso(grabacion, titulo + QString::number(n));
        ASSERT_NE(cabecera, nullptr);
        EXPECT_EQ(cabecera->page, n);
        int titulos = 0;
        for (const PrintedItem& t : itemsDe(grabacion, Kind::Text, n))
            if (t.text == "Código") {
                EXPECT_TRUE(t.font.bold);
                EXPECT_GT(t.y, cabecera->y);
                ++titulos;
            }
        // Column titles are repeated on every page, once on each and below the page heading.
        EXPECT_EQ(titulos, 1);
    }

    // Every row with text exactly once, in order, never in the room kept at the bottom.
    QStringList codigos;
    int ultimaPagina = 1;
    for (const PrintedItem& t : itemsDe(grabacion, Kind::Text)) {
        if (!t.text.startsWith('R'))
            continue;
        codigos << t.text.trimmed();
        EXPECT_GE(t.page, ultimaPagina);
        ultimaPagina = t.page;
        EXPECT_LT(t.y, p.scaleHeight() - 2250 + 0.2 * h + 0.01) << t.text.toStdString();
        // The printer was bold when printing began, yet the rows come out plain: the weight of a
        // row's text follows its cells and not the printer.
        EXPECT_FALSE(t.font.bold);
    }
    QStringList esperados;
    for (int r = 1; r <= filas; ++r)
        if (r != 5 && r != 7)
            esperados << QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0'));
    // Comparing whole lists catches a lost row, a repeated one at a page break and a change of
    // order in one go. Rows 5 and 7 have no visible text and are left out.
    EXPECT_EQ(codigos, esperados);
    EXPECT_EQ(textoImpreso(grabacion, "oculto"), nullptr);
    EXPECT_EQ(textoImpreso(grabacion, "x"), nullptr);   // column 0 never prints
    // Row 7 (hidden text only) takes its row: row 8 sits two rows under row 6.
    const double y6 = textoImpreso(grabacion, "R006 ")->y;
    const double y8 = textoImpreso(grabacion, "R008 ")->y;
    // The empty row 5 takes no room, but row 7 has text in its hidden column and keeps its 1.4 h,
    // so rows 6 and 8 are two row heights apart.
    EXPECT_NEAR(y8 - y6, 2 * 1.4 * h, 0.01);

    // Amounts right-aligned in the scaled column: the visible widths fill the page.
    const double escala = (p.scaleWidth() - 800) / 4500;
    // "12,50" belongs to row 12. Scaling stretches the 4500 visible twips to the page less both
    // margins, so the amount column ends at the right margin and its text 75 twips before it.
    EXPECT_NEAR(textoImpreso(grabacion, "12,50")->x2, 400 + escala * 4500 - 75, 0.01);
    EXPECT_EQ(grid.row(), 4);   // the grid's selection as it was
    EXPECT_EQ(grid.col(), 2);
}

TEST(Imprime_Grid, BoldCellsAndRowsThatNeedAPageEach)
{
    platform::PrintRecording grabacion;
    platform::Printer& p = grabacion.printer();
    platform::Grid grid;
    llenaGridInforme(grid, 3);
    grid.setRow(2);
    grid.setCol(1);
    // Bold applies to the current cell, set just above to row 2, column 1. The amount in the same
    // row stays plain.
    grid.setCellFontBold(true);
    int pagina = 1;
    Imprime_Grid(pagina, grid, QStringLiteral("P"));
    // Unlike a list, a grid starts no new page when it ends, so a grid that fits leaves the number
    // at 1.
    EXPECT_EQ(pagina, 1);
    EXPECT_TRUE(textoImpreso(grabacion, "R002 ")->font.bold);
    EXPECT_FALSE(textoImpreso(grabacion, "2,50")->font.bold);
    EXPECT_FALSE(textoImpreso(grabacion, "R001 ")->font.bold);

    // The grid printed again on a fresh page of an empty recording: the pages it took.
    const auto reimprime = [&](const QString& titulo) {
        // Clearing the recording keeps searches from finding the earlier print. The printer's own
        // page count goes on, which is why the checks compare the pages of two items and not fixed
        // numbers.
        grabacion.printer().clearItems();
        p.newPage();
        int paginas = 1;
        Imprime_Grid(paginas, grid, titulo);
        return paginas;
    };

    // A font so large that the heading alone passes the page's end: one row a page, no loop.
    p.setFontSize(250);
    // Three rows at one per page give three pages. A row must print even when there is no room for
    // it, or the search for a page with enough space would never end.
    EXPECT_EQ(reimprime(QStringLiteral("Grande ")), 3);
    ASSERT_NE(textoImpreso(grabacion, "3,50"), nullptr);
    ASSERT_NE(textoImpreso(grabacion, "Grande 3"), nullptr);
    EXPECT_EQ(textoImpreso(grabacion, "3,50")->page, textoImpreso(grabacion, "Grande 3")->page);

    // Rows left empty after a full page start no page of their own.
    grid.setRows(6);
    // The grid now has data rows 1 to 5, with 4 and 5 empty. Row 3 fills the third page, and a
    // fourth would hold a heading and nothing else.
    EXPECT_EQ(reimprime(QStringLiteral("Vacia ")), 3);
    EXPECT_EQ(textoImpreso(grabacion, "Vacia 4"), nullptr);
}

TEST(Imprime_Grid, NothingVisiblePrintsNoColumn)
{
    platform::PrintRecording grabacion;
    platform::Grid grid;
    llenaGridInforme(grid, 2);
    // With column 3 already hidden and column 0 never printed, the visible widths add up to 0 and
    // there is nothing to scale or draw.
    grid.setColWidth(1, 0);
    grid.setColWidth(2, 0);
    int pagina = 1;
    Imprime_Grid(pagina, grid, QStringLiteral("P"));
    EXPECT_TRUE(itemsDe(grabacion, Kind::Text).empty());
    EXPECT_TRUE(itemsDe(grabacion, Kind::Box).empty());
}

TEST(Imprime_Listado, PdfOfAListReadsBack)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test fails without the tool instead of being skipped, so a machine that runs it must
    // have it installed.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is not installed (poppler-utils)";
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("listado.pdf"));
    // Makes a PDF file the current printer and keeps the one it replaces, to be put back before
    // the results are checked.
    auto anterior = platform::setPrinter(platform::Printer::pdf(pdf));
    platform::Printer& p = platform::printer();
    p.setOrientation(platform::PrintOrientation::Landscape);
    p.setFont({QStringLiteral("Courier New"), 10, true, false, false});
    preparaListado({2000, 3500, 1500}, {{{"A-1", "Tornillo de acero", "12.5"}, 1}, {{"A-2", "Tuerca", "3"}, 1}});
    // Replaces the "C1" to "C3" titles that preparaListado set, one for each of the three widths.
    Titulos_Columnas_Listado = QStringList({"Código", "Concepto", "PVP"});
    p.setCurrentY(1500);
    Imprime_Listado(QStringLiteral("Vendaro - Artículos - Pág. 1"));
    // The document is finished while the PDF printer is still current. The result is kept and
    // asserted after the old printer is back, so a failure cannot leave later tests printing to
    // this file.
    const bool escrito = p.endDoc();
    platform::setPrinter(std::move(anterior));
    ASSERT_TRUE(escrito);

    QProcess proceso;
    // The last argument, a dash, sends the text to standard output, and -layout keeps the cells of
    // a row side by side.
    proceso.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proceso.waitForFinished(30000));
    const QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
    for (const char* esperado : {"Vendaro - Artículos - Pág. 1.A", "Código", "Concepto", "PVP", "Tornillo de acero",
                                 "Tuerca", "12.5", "A-2"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The tool ends each page with a form feed. A single one shows that the new page begun after
    // the list's last part does not reach the document as a blank sheet.
    EXPECT_EQ(texto.count(QLatin1Char('\f')), 1);   // one page
}
