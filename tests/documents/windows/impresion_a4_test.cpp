/*
 * Prints documents on a recording printer and compares the texts, boxes, pictures and positions it
 * noted with what the document and its layout call for. The base fixture holds one document with
 * its layout controls; a test sets controls and lines first, constructs an Impresion_A4 on them,
 * runs the pages or a single block, and then reads the recorded items. A derived fixture adds what
 * the totals blocks need and sets by hand the table's right edge and bottom, which the page run
 * would otherwise leave. Some tests go through the complete print call instead, and one prints to
 * a PDF and reads its text. The recording is shared by the runs within a test, so it is cleared
 * between them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "common/fixtures.h"
#include "documents/ConfImp.h"
#include "documents/Graba_Documento.h"
#include "masters/Clientes_datos.h"
#include "documents/Lineas.h"
#include "dialogs/ConfSep.h"
#include "dialogs/Monedas.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "documents/windows/impresion_a4.h"
#include "platform/windows/printer.h"

using Kind = platform::PrintedItem::Kind;

namespace {

// An inch has 1440 twips and 2.54 cm, so a centimetre is about 566.93 twips. Layouts are written
// in centimetres and recorded items are in twips, which is why the expected positions are
// multiplied by this.
constexpr double kTwipsCm = 1440 / 2.54;

// A concept of `n` one-word lines: each prints as one text, so order and count show.
QString concepto(const QString& base, int n)
{
    // For "A1" and 3 the result is "A1L1", "A1L2" and "A1L3" joined by line breaks. With n = 0 it
    // is an empty text.
    QStringList l;
    for (int k = 1; k <= n; ++k)
        l << QStringLiteral("%1L%2").arg(base).arg(k);
    return l.join(QLatin1Char('\n'));
}

class ImpresionA4 : public ::testing::Test {
protected:
    testing_support::TempDataFolder m_datos;
    platform::PrintRecording m_grabacion;
    Universal::Datos_Impresion m_d;

    void SetUp() override
    {
        // The controls come from the initial layout, so a test states just the ones it depends on
        // and leaves the rest at their initial values.
        ConfImp::Disposicion d = ConfImp::Lee_Lineas(ConfImp::Disposicion_Inicial());
        m_d.Controles = ConfImp::Carga_Controles(d, true);
        m_d.Doc.Nombre_Form = QStringLiteral("Fact");
        m_d.Doc.Serie = QString();
        // The table runs from x 1 to 19 cm (1 + 18) and from y 9 to 21 cm (9 + 12). The limits
        // checked in the tests are worked out from these numbers.
        fija("txtLinIniX", "1");
        fija("txtLinIniY", "9");
        fija("txtLinAncho", "18");
        fija("txtLinAlto", "12");
        fija("txtSep", "0.1");
        // The value reads backwards: "0" prints the labour table first and "1" prints it after the
        // articles.
        fija("optMostrarMObra", "0");
        // Positions given to the printer and asked of it, such as currentY, are in centimetres
        // from here on. The recorded items stay in twips.
        m_grabacion.printer().setScaleMode(platform::PrintScale::Centimeters);
    }
    // A control that is not there yet is added, not refused, so a misspelt name changes nothing on
    // the page and raises no error.
    void fija(const char* control, const QString& valor) { m_d.Controles[QLatin1String(control)] = valor; }
    // The shop's base of a new installation with these rows.
    void ventas(const char* sql)
    {
        // Can be called more than once in a test: BloqueDelCliente inserts customers with one call
        // and series with the next, and needs the rows of both.
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        auto db = platform::Database::open(m_datos.file("Ventas.mdb"));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QString::fromUtf8(sql))) << db->lastError().toStdString();
    }

    void articulos(int n, int lineasConcepto)
    {
        // The concepts grow from 1 to `lineasConcepto` lines and start again: with 4, articles 1
        // to 4 have 1, 2, 3 and 4 lines and article 5 has one. `lineasConcepto` must be at least
        // 1, as it is the divisor. The lines are added to those already in the document.
        for (int i = 1; i <= n; ++i)
            m_d.Doc.Lineas.push_back({QString::number(i), QString(),
                                      concepto(QStringLiteral("A%1").arg(i), 1 + (i - 1) % lineasConcepto),
                                      "1", "2.50", QString(), "2.50", QString(), "21"});
    }
    void obra(int n)
    {
        // The same pattern with a cycle of three: 7 labour lines have 1, 2, 3, 1, 2, 3 and 1 lines
        // of text. The amount 30 is 1.5 hours at 20.
        for (int i = 1; i <= n; ++i)
            m_d.Doc.Obra.push_back({concepto(QStringLiteral("M%1").arg(i), 1 + (i - 1) % 3), 1.5, 20, 0, 30});
    }

    // Runs the pages; the pages the page blocks were called on.
    std::vector<int> imprime(Universal::Impresion_A4& imp)
    {
        // Paginas calls the function it is given for the blocks that repeat on each page. The page
        // number is taken at that moment, so the result shows both how often and on which pages
        // the call was made.
        std::vector<int> bloques;
        imp.Paginas([&] { bloques.push_back(m_grabacion.printer().page()); });
        return bloques;
    }
    int paginas() const
    {
        // The highest page that holds an item, and 0 when nothing was printed.
        int p = 0;
        for (const auto& i : m_grabacion.items())
            p = std::max(p, i.page);
        return p;
    }
    // The texts of the lines (those starting with A or M and a digit), in order.
    QStringList lineas() const
    {
        // The digit after the letter keeps out captions and titles that begin with A or M. The
        // order is the order of printing, so comparing the list also checks the sequence.
        QStringList r;
        for (const auto& i : m_grabacion.items())
            if (i.kind == Kind::Text && i.text.size() > 1 && (i.text[0] == u'A' || i.text[0] == u'M')
                && i.text[1].isDigit())
                r << i.text.trimmed();
        return r;
    }
    // Every text printed, trimmed (a wrapped text's last line keeps a space).
    QStringList textos() const
    {
        QStringList r;
        for (const QString& t : m_grabacion.texts())
            r << t.trimmed();
        return r;
    }
};

} // namespace

// The cases put the page break in different places: between one-line articles, inside the run of
// tall ones, in a labour table alone, and where one table follows the other in either order.
TEST_F(ImpresionA4, LasLineasPasanDePaginaUnaVezYEnOrden)
{
    struct Caso {
        int articulos, lineasConcepto, manos;
        bool obraPrimero;
    };
    const Caso casos[] = {
        {1, 1, 0, true},  {1, 1, 0, false}, {25, 1, 0, false}, {90, 4, 0, false},
        {60, 3, 7, true}, {60, 3, 7, false}, {0, 1, 40, true}, {3, 2, 2, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.articulos << " artículos de " << c.lineasConcepto
                                        << " líneas, " << c.manos << " de obra, obra primero " << c.obraPrimero);
        // The recording and both lists are emptied first, because articulos and obra add to what
        // is there and the items of the last case would be read again.
        m_grabacion.printer().clearItems();
        m_d.Doc.Lineas.clear();
        m_d.Doc.Obra.clear();
        articulos(c.articulos, c.lineasConcepto);
        obra(c.manos);
        fija("optMostrarMObra", c.obraPrimero ? "0" : "1");
        Universal::Impresion_A4 imp(m_d);
        const std::vector<int> bloques = imprime(imp);

        // The expected list is built from the document in the order its tables are to print.
        // Comparing whole lists finds a line that is missing, repeated at a page break or out of
        // place, without a check for each.
        QStringList esperadas;
        const auto añadeObra = [&] {
            for (const auto& o : m_d.Doc.Obra)
                esperadas << o.Nombre.split(u'\n');
        };
        if (c.obraPrimero)
            añadeObra();
        for (const auto& l : m_d.Doc.Lineas)
            esperadas << l[2].split(u'\n');
        if (!c.obraPrimero)
            añadeObra();
        EXPECT_EQ(lineas(), esperadas);

        // Page blocks once on every page, in order.
        ASSERT_EQ(int(bloques.size()), paginas());
        // The blocks must be called on pages 1, 2, 3 and so on. A page skipped or served twice
        // breaks the sequence.
        for (size_t k = 0; k < bloques.size(); ++k)
            EXPECT_EQ(bloques[k], int(k) + 1);

        // No line text past the bottom of the frames.
        const double fondoLineas = (9 + 12) * kTwipsCm;
        const double fondoObra = 29.7 * kTwipsCm;
        for (const auto& i : m_grabacion.items()) {
            // Any text with a digit in second place is looked at, so an amount such as "25" is
            // included; not beginning with A, it is held to the page's bottom.
            if (i.kind == Kind::Text && i.text.size() > 1 && i.text[1].isDigit()) {
                EXPECT_LE(i.y2, (i.text[0] == u'A' ? fondoLineas : fondoObra) + 0.5) << i.text.toStdString();
            }
        }
        // Paginas leaves the document open. Ending it lets the next case count its pages from 1,
        // which the check of the page blocks depends on.
        m_grabacion.printer().endDoc();
    }
}

TEST_F(ImpresionA4, UnaPaginaLlenaYTresPaginas)
{
    // One-line concepts give rows of the same height, so full pages must hold equal numbers of
    // them.
    articulos(200, 1);
    Universal::Impresion_A4 imp(m_d);
    imprime(imp);
    const int total = paginas();
    EXPECT_GE(total, 3);
    // Each page but the last is full and holds as many lines as the first.
    std::vector<int> porPagina(size_t(total) + 1, 0);
    // Pages are numbered from 1, so the vector has one place more than there are pages and place 0
    // stays unused.
    for (const auto& i : m_grabacion.items())
        if (i.kind == Kind::Text && i.text.startsWith(u'A'))
            ++porPagina[size_t(i.page)];
    // The last page is left out, since it holds whatever remains. The count of 200 below covers
    // it.
    for (int p = 1; p < total; ++p)
        EXPECT_EQ(porPagina[size_t(p)], porPagina[1]) << p;
    EXPECT_EQ(lineas().size(), 200);
}

// Finds the exact height at which a line stops fitting. The line is offered twice from the same
// starting point, once with the bottom exactly at the limit and once a hair below it.
TEST_F(ImpresionA4, LimiteDeAjuste)
{
    platform::Printer& p = m_grabacion.printer();
    articulos(1, 1);
    Universal::Impresion_A4 imp(m_d);
    // Paginas is not run here, so the left edge and the top of the table are set by hand before
    // the header is printed.
    imp.X_Inicio_Tabla = 1;
    imp.Y_Actual_Impresion = 9;
    imp.Imprime_Cabecera_Lineas();
    // Where the first line after the header starts; each attempt goes back to this height.
    const double y0 = p.currentY();
    // The row height is measured, not assumed: an empty print in the lines' font moves the current
    // position down by one row, and the difference is h.
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontBold(false);
    p.print();
    const double h = p.currentY() - y0;

    // y0 + (n + 1) h equal to the bottom: not on this page, nothing printed.
    p.setCurrentY(y0);
    // The concept has one line, so n = 1 and the line needs y0 + 2h. A bottom exactly there must
    // refuse it: the comparison is strict.
    imp.Y_Actual_Impresion = y0 + h + 1 * h;
    // The refusal must leave no trace. A code or a quantity printed before the height was checked
    // would add an item here and then appear again on the next page.
    const size_t antes = p.items().size();
    EXPECT_FALSE(imp.Imprime_Linea_Articulo(1));
    EXPECT_EQ(p.items().size(), antes);

    // Just below: printed.
    p.setCurrentY(y0);
    // One ten-thousandth of a centimetre more is enough for the same line to fit.
    imp.Y_Actual_Impresion = y0 + h + 1 * h + 1e-4;
    EXPECT_TRUE(imp.Imprime_Linea_Articulo(1));
    EXPECT_TRUE(lineas().contains(QStringLiteral("A1L1")));

    // The labour line the same way.
    m_d.Doc.Obra.push_back({QStringLiteral("M1L1"), 1, 1, 0, 1});
    // A second object is made once the labour line is in the document; the limit is the same y0 +
    // 2h.
    Universal::Impresion_A4 obra(m_d);
    p.setCurrentY(y0);
    obra.Y_Actual_Impresion = y0 + 2 * h;
    EXPECT_FALSE(obra.Imprime_Linea_MObra(1));
    p.setCurrentY(y0);
    obra.Y_Actual_Impresion = y0 + 2 * h + 1e-4;
    EXPECT_TRUE(obra.Imprime_Linea_MObra(1));
}

TEST_F(ImpresionA4, UnaLineaMasAltaQueLaTablaSaleUnaVezCortada)
{
    // The table is just 3 cm high, from 9 to 12 cm, and the first concept has 60 lines. It cannot
    // fit on any page, so waiting for a page with room for it would never end.
    fija("txtLinAlto", "3");
    m_d.Doc.Lineas.push_back({"1", QString(), concepto(QStringLiteral("A1"), 60), "1", "1", QString(), "1",
                              QString(), "21"});
    m_d.Doc.Lineas.push_back({"2", QString(), QStringLiteral("A2L1"), "1", "1", QString(), "1", QString(), "21"});
    Universal::Impresion_A4 imp(m_d);
    imprime(imp);
    const QStringList l = lineas();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), QStringLiteral("A1L1"));
    // Uncut, the two articles would give 60 + 1 = 61 texts. Fewer means that the tall one was cut,
    // and the next two checks show that it started once and that the article after it still
    // printed.
    EXPECT_LT(l.size(), 61);        // cut
    EXPECT_EQ(l.count(QStringLiteral("A1L1")), 1);
    EXPECT_EQ(l.last(), QStringLiteral("A2L1"));
    EXPECT_EQ(paginas(), 2);
    for (const auto& i : m_grabacion.items()) {
        if (i.kind == Kind::Text && i.text.startsWith(QStringLiteral("A"))) {
            // The bottom of the shortened table, 9 + 3 = 12 cm.
            EXPECT_LE(i.y2, 12 * kTwipsCm + 0.5) << i.text.toStdString();
        }
    }
}

// Styles 0 to 3 of `Combo1` change the frame around the data and nothing else. Each one is printed
// and its kinds of item counted, and then the data of styles 1 to 3 are compared with those of
// style 0.
TEST_F(ImpresionA4, LosCuatroEstilos)
{
    articulos(3, 2);
    obra(2);
    std::vector<std::vector<std::pair<QString, QPointF>>> datos;
    for (int estilo = 0; estilo < 4; ++estilo) {
        SCOPED_TRACE(estilo);
        m_grabacion.printer().clearItems();
        fija("Combo1", QString::number(estilo));
        Universal::Impresion_A4 imp(m_d);
        imprime(imp);
        int cajas = 0, rellenas = 0, circulos = 0, arcos = 0;
        std::vector<std::pair<QString, QPointF>> textos;
        for (const auto& i : m_grabacion.items()) {
            // Each comparison adds 1 when it is true, so one pass counts the four kinds.
            cajas += i.kind == Kind::Box;
            rellenas += i.kind == Kind::FilledBox;
            circulos += i.kind == Kind::Circle;
            arcos += i.kind == Kind::Arc;
            // A digit in second place picks out the texts of the lines, such as "A1L1" or "20",
            // and leaves out the header captions.
            if (i.kind == Kind::Text && i.text.size() > 1 && i.text[1].isDigit())
                textos.push_back({i.text, QPointF(i.x, i.y)});
        }
        datos.push_back(textos);
        // Style 0 has boxes and shading, 1 boxes without shading, 2 both with curved ends, and 3,
        // for pre-printed paper, none of them.
        EXPECT_EQ(cajas > 0, estilo != 3);
        EXPECT_EQ(rellenas > 0, estilo == 0 || estilo == 2);
        EXPECT_EQ(circulos, estilo == 2 ? 2 : 0);
        EXPECT_EQ(arcos, estilo == 2 ? 2 : 0);
        if (estilo == 3) {
            EXPECT_FALSE(m_grabacion.printer().texts().contains(QStringLiteral("Concepto")));
        }
        m_grabacion.printer().endDoc();
    }
    // The same texts at the same positions in the same order. With pre-printed paper this matters
    // most: the data have to land in columns that are already on the sheet.
    for (size_t k = 1; k < datos.size(); ++k)
        EXPECT_EQ(datos[k], datos[0]) << k;
}

TEST_F(ImpresionA4, ColumnasDeLaLineaDeArticulo)
{
    // 3 units at 8.00 less 25 % make 18.00. The second line has no discount, and its rate has a
    // single digit.
    m_d.Doc.Lineas.push_back({"1", "COD1", QStringLiteral("A1L1"), "3", "8.00", "25", "18.00", QString(), "21"});
    m_d.Doc.Lineas.push_back({"2", "COD2", QStringLiteral("A2L1"), "2", "5.00", QString(), "10.00", QString(), "4"});
    // Set by hand, as no totals are computed here. With it on, the lines show their rate in
    // brackets.
    m_d.Totales_Doc.Muestra_Desglose = true;
    Universal::Impresion_A4 imp(m_d);
    imprime(imp);
    const QStringList t = textos();
    for (const char* s : {"COD1", "A1L1", "3", "8,00", "25", "18,00", "COD2", "2", "5,00", "10,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(t.contains(QStringLiteral("(21%)")));
    // The one-digit rate is padded with blanks after the bracket. The check looks at both ends of
    // the text, so it does not depend on how many blanks there are.
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("( ")) && s.endsWith(QStringLiteral("4%)"));
    }));

    // Prices hidden: code, concept and quantity only.
    m_grabacion.printer().clearItems();
    // "1" hides the prices. The recording was cleared just before, so the texts of the first page
    // cannot answer for this one.
    fija("chPrecios", "1");
    Universal::Impresion_A4 sinPrecios(m_d);
    imprime(sinPrecios);
    const QStringList s = textos();
    EXPECT_TRUE(s.contains(QStringLiteral("COD1")));
    EXPECT_FALSE(s.contains(QStringLiteral("8,00")));
    EXPECT_FALSE(s.contains(QStringLiteral("18,00")));
    EXPECT_FALSE(s.contains(QStringLiteral("(21%)")));
}

TEST_F(ImpresionA4, LineaDeManoDeObra)
{
    m_d.Doc.Obra.push_back({QStringLiteral("M1L1"), 1.5, 20, 0, 30});
    Universal::Impresion_A4 imp(m_d);
    imprime(imp);
    const QStringList t = textos();
    // Hours and amounts print without needless decimals: 1.5 as "1,5", 20 as "20".
    EXPECT_TRUE(t.contains(QStringLiteral("1,5")));
    EXPECT_TRUE(t.contains(QStringLiteral("20")));
    EXPECT_TRUE(t.contains(QStringLiteral("30")));
    EXPECT_FALSE(t.contains(QStringLiteral("0")));   // a 0 discount stays blank
    for (const auto& i : m_grabacion.items()) {
        if (i.kind == Kind::Text && i.text == QStringLiteral("30")) {
            // The amount is aligned to the right, and its end is the table's right edge less the
            // separation: 1 + 18 - 0.1 = 18.9 cm.
            EXPECT_NEAR(i.x2, (1 + 18 - 0.1) * kTwipsCm, 1);
        }
    }
}

namespace {

// The document of the lines with its totals computed as the editor computes them.
void conTotales(Universal::Datos_Impresion& d)
{
    // The default header means no discount, no withholding and no customer surcharge. Call this
    // after the lines are in the document: totals computed earlier do not follow later changes.
    Universal::Cabecera_Totales c;
    d.Totales_Doc = Universal::Calcula_Totales(Universal::Datos_Documento(d.Doc.Lineas, d.Doc.Obra, c));
}

} // namespace

TEST(DevuelveParValores, PairsOfTheBreakdownLine)
{
    // Pairs count from 1. In this text pair 1 is 21 and 1.02 and pair 2 is 21 and 0.21. The last
    // pair is read with or without its closing bar, and a pair past the end gives two zeros.
    EXPECT_EQ(Universal::Devuelve_Par_Valores(QStringLiteral(" 21| 1.02| 21| 0.21|"), 1), std::make_pair(21.0, 1.02));
    EXPECT_EQ(Universal::Devuelve_Par_Valores(QStringLiteral(" 21| 1.02| 21| 0.21"), 2), std::make_pair(21.0, 0.21));
    EXPECT_EQ(Universal::Devuelve_Par_Valores(QStringLiteral(" 21| 1.02| 21| 0.21|"), 3), std::make_pair(0.0, 0.0));
}

TEST_F(ImpresionA4, LosTotalesSonLosDelCalculo)
{
    testing_support::writeFile(m_datos.file("money.jpg"),
                               "Euro\r\nEuro\r\n 1 \r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    fija("optMostrarMObra", "1");
    // Worked by hand: 21 % of 1.02 is 0.2142, which rounds to 0.21, and 10 % of 0.44 is 0.044,
    // which rounds to 0.04. The total is 1.02 + 0.44 + 0.21 + 0.04 = 1.71.
    m_d.Doc.Lineas.push_back({"1", QString(), QStringLiteral("A1L1"), "1", "1.02", QString(), "1.02", QString(), "21"});
    m_d.Doc.Lineas.push_back({"2", QString(), QStringLiteral("A2L1"), "1", "0.44", QString(), "0.44", QString(), "10"});
    conTotales(m_d);
    // A copy taken before printing, used both for the expected texts and to show at the end that
    // printing left the totals alone.
    const Universal::Totales antes = m_d.Totales_Doc;
    ASSERT_EQ(m_d.Totales_Doc.Tasas.size(), 2u);
    Universal::Impresion_A4 imp(m_d);
    imprime(imp);
    // Called on the object that ran the pages, so the totals stand under the table it has just
    // printed.
    imp.Imprime_Finales();
    const QStringList t = textos();
    // The boxes read back: the total, then per rate the VAT rows and the base rows with their rate.
    const auto importe = [](double v) { return ConfSep::Formateo_Numerico(Monedas::Formato_Moneda_Final("1", v)); };
    // Compares the texts printed right after a caption. It takes the caption's last appearance,
    // because the same word may also stand higher up, as a column heading for instance.
    const auto tras = [&](const QString& resena, const QStringList& filas) {
        const qsizetype k = t.lastIndexOf(resena);
        ASSERT_GE(k, 0) << resena.toStdString();
        EXPECT_EQ(t.mid(k + 1, filas.size()), filas) << t.join(u'|').toStdString();
    };
    ASSERT_TRUE(antes.Muestra_Desglose);
    tras(QStringLiteral("Total"), {importe(antes.Total)});
    // The amount must not be repeated, as the payable for instance, when there is no discount.
    EXPECT_EQ(t.count(importe(antes.Total)), 1);
    EXPECT_EQ(importe(antes.Total), QStringLiteral("1,71"));
    tras(QStringLiteral("I.V.A."), {importe(antes.Tasas[0].Iva), importe(antes.Tasas[1].Iva)});
    EXPECT_EQ(importe(antes.Tasas[0].Iva), QStringLiteral("0,21"));
    EXPECT_EQ(importe(antes.Tasas[1].Iva), QStringLiteral("0,04"));
    // The bases alternate with their rates in the order of printing, so the four texts must follow
    // the caption in exactly this sequence.
    tras(QStringLiteral("Base imponible"),
         {importe(antes.Tasas[0].Base), QStringLiteral("(21%)"), importe(antes.Tasas[1].Base), QStringLiteral("(10%)")});
    EXPECT_EQ(m_d.Totales_Doc.Total, antes.Total);
    EXPECT_NEAR(m_d.Totales_Doc.Total, 1.71, 1e-9);
}

namespace {

QString pdfText(const QString& file, int page)
{
    // First and last page are the same, so the text is that of one page. A page past the end gives
    // no text, which is how the number of pages is checked.
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), file,
                   QStringLiteral("-")});
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(ImpresionA4, DescuentosComoImportesEnUnaCopia)
{
    testing_support::writeFile(m_datos.file("money.jpg"),
                               "Euro\r\nEuro\r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    // With these settings each discount prints as a row of its own, with this caption and the
    // amount taken off, in place of a percentage in the line.
    ConfGral::Elementos_Conf_Gral() = {{6, 3, "1"}, {6, 4, "Descuento"}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    ASSERT_TRUE(ConfImp::Asegura_Modelo());
    // The first line is 3 x 8.00 = 24.00, and 25 % of it is 6.00. The second is 2 x 5.00 = 10.00,
    // and 10 % is 1.00. The third has no discount and must get no extra row.
    m_d.Doc.Lineas = {{"1", QString(), "A1L1", "3", "8.00", "25", "18.00", QString(), "21"},
                      {"2", QString(), "A2L1", "2", "5.00", "10", "9.00", QString(), "10"},
                      {"3", QString(), "A3L1", "1", "4.00", QString(), "4.00", QString(), "21"}};
    // Kept to show that the rows for the discounts are made in a copy: the caller's lines must be
    // the same after printing.
    const Universal::Datos_Impresion antes = m_d;
    Universal::Imprimir(m_d);
    EXPECT_EQ(m_d.Doc.Lineas, antes.Doc.Lineas);
    const QStringList t = textos();
    const qsizetype seis = t.indexOf(QStringLiteral("-6,00"));
    const qsizetype uno = t.indexOf(QStringLiteral("-1,00"));
    ASSERT_GE(seis, 0) << t.join(u'|').toStdString();
    // The discount of the first line comes before that of the second, and its caption stands just
    // before the amount.
    EXPECT_GT(uno, seis);
    EXPECT_EQ(t.mid(seis - 1, 1), QStringList{QStringLiteral("Descuento")});
    for (const char* s : {"24,00", "10,00", "4,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The percentages must be gone from the page, as the amounts now say the same thing.
    EXPECT_FALSE(t.contains(QStringLiteral("25")));
    EXPECT_FALSE(t.contains(QStringLiteral("10")));
    // Unlike the tests that run Paginas themselves, the complete print call ends the document, and
    // it must do so once.
    EXPECT_EQ(m_grabacion.printer().documentsEnded(), 1);
}

// A two-page invoice saved, then read back from its yearly file and printed with no editor, on
// the PDF printer: the title, the number with its series and the party on both pages, every
// concept once, the total on the last page only.
TEST_F(ImpresionA4, FacturaDeDosPaginasEnPdf)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    testing_support::writeFile(m_datos.file("money.jpg"),
                               "Euro\r\nEuro\r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    // A local object restores the currency, so it is put back also when an assertion leaves the
    // test early.
    struct MonedaUno {
        QString antes = std::exchange(Basico::Moneda_Activa, QStringLiteral("1"));
        ~MonedaUno() { Basico::Moneda_Activa = antes; }
    } monedaUno;
    ventas("INSERT INTO Series (Serie, Imprimir) VALUES ('B', 1)");
    // The year of the invoice's date below.
    ASSERT_NE(Basico::Crea_Base_Ano(2026), Basico::Resultado_Creacion::Fallida);
    // The layout with its title.
    ASSERT_TRUE(ConfImp::Asegura_Modelo());
    const QString fichero = ConfImp::Nombre_Serie(QStringLiteral("ConfImpFact.ini"), QStringLiteral("B"));
    auto disposicion = ConfImp::Lee_Disposicion(fichero);
    ASSERT_TRUE(disposicion);
    ConfImp::Controles c = ConfImp::Carga_Controles(*disposicion, true);
    // The title is changed in the controls, written from there into the layout's line and then
    // saved. All three steps are needed, because the print reads the layout of series B from its
    // file.
    c[QStringLiteral("txtTitulo")] = QStringLiteral("FACTURA");
    ASSERT_TRUE(ConfImp::Escribe_Control(*disposicion, c, QStringLiteral("txtTitulo")));
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion(fichero, *disposicion, false));

    // Its customer, saved by the card (an invoice not collected is owed by one).
    Clientes::Cliente cliente;
    // The same name as in the invoice, which has to find its customer by it.
    cliente.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
    cliente.pon(QStringLiteral("Nombre"), QStringLiteral("Bar Pepe"));
    cliente.pon(QStringLiteral("Calle"), QStringLiteral("Calle Mayor 1"));
    ASSERT_FALSE(Clientes::Graba_Cliente(cliente, QString()));
    Universal::Documento_Grabar g;
    g.doc.Nombre_Form = QStringLiteral("Fact");
    g.doc.Numero = 41;
    g.doc.Serie = QStringLiteral("B");
    g.doc.Fecha = QDate(2026, 3, 5);
    g.doc.Cliente = QStringLiteral("Bar Pepe");
    g.doc.Calle = QStringLiteral("Calle Mayor 1");
    // Forty lines of 1.00 make a base of 40.00, and 21 % of it is 8.40, so the total is 48.40.
    // Forty rows are also enough to need a second page.
    for (int i = 1; i <= 40; ++i)
        g.doc.Lineas.push_back({QString::number(i), QString(), QStringLiteral("Concepto%1").arg(i), "1", "1.00",
                                QString(), "1.00", QString(), "21"});
    g.Corrector = Universal::Corrector_Tipo(g.doc.Nombre_Form);
    g.Total = QStringLiteral("48.40");
    g.Base = QStringLiteral("40.00");
    g.PorcIva = QStringLiteral("21");
    g.Forma_Pago = QStringLiteral("Efectivo");
    const Universal::Resultado_Documento r = Universal::Graba_Documento(g);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Read with the number and year that the save returned, although the number asked for is 41;
    // the page is later checked for 41 itself.
    const std::optional<Universal::Documento> leido =
        Universal::Lee_Documento(QStringLiteral("Fact"), r.Numero, QStringLiteral("B"), r.Ano, QStringLiteral("1"));
    ASSERT_TRUE(leido);

    Universal::Datos_Impresion d;
    d.Doc = *leido;
    // The totals are computed from the lines read back, not taken from the texts stored with the
    // invoice.
    d.Totales_Doc = Universal::Calcula_Totales(
        Universal::Datos_Documento(d.Doc.Lineas, d.Doc.Obra, Universal::Cabecera_Totales()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("factura.pdf"));
    auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
    Universal::Imprimir(d);
    platform::setPrinter(std::move(previa));
    ASSERT_TRUE(QFile::exists(pdf));
    // Text on page 2 and none on page 3 together mean exactly two pages.
    const QString p1 = pdfText(pdf, 1), p2 = pdfText(pdf, 2);
    ASSERT_FALSE(p2.isEmpty());
    EXPECT_TRUE(pdfText(pdf, 3).trimmed().isEmpty());
    for (const QString& p : {p1, p2}) {
        EXPECT_EQ(p.count(QStringLiteral("FACTURA")), 1) << p.toStdString();
        // Allows blanks between the number and the series, as they are printed as separate texts.
        // The word boundaries keep a longer number such as 141 from matching.
        EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("\\b41\\s*/B\\b")))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("Bar Pepe")));
        EXPECT_TRUE(p.contains(QStringLiteral("Calle Mayor 1")));
    }
    for (int i = 1; i <= 40; ++i) {
        // The boundary after the number matters: without it "Concepto1" would also be found in
        // "Concepto10" to "Concepto19".
        const QRegularExpression concepto(QStringLiteral("\\bConcepto%1\\b").arg(i));
        // The sum over both pages is what must be 1: a line repeated after the break would give 2
        // and a lost one 0.
        EXPECT_EQ(p1.count(concepto) + p2.count(concepto), 1) << i;
    }
    EXPECT_FALSE(p1.contains(QStringLiteral("48,40")));
    EXPECT_TRUE(p2.contains(QStringLiteral("48,40"))) << p2.toStdString();
}

namespace {

// The simple totals under a table ending at x 19, y 20: five boxes of 3 cm, the observations
// and the payment method below.
class FinalesSencillos : public ImpresionA4 {
protected:
    void SetUp() override
    {
        // The base goes first, because it loads the controls that the values below then replace.
        ImpresionA4::SetUp();
        testing_support::writeFile(m_datos.file("money.jpg"),
                                   "Euro\r\nPeseta\r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\nPts\r\n");
        // These are globals of the program, so they are kept here and put back in TearDown.
        m_simbolos = {Basico::Simbolo_Moneda1, Basico::Simbolo_Moneda2};
        m_cambio = Basico::Cambio_Monedas;
        Basico::Simbolo_Moneda1 = QStringLiteral("€");
        Basico::Simbolo_Moneda2 = QStringLiteral("Pts");
        Basico::Cambio_Monedas = 166.386;
        // "0" shows a part and "1" hides it. Here all the boxes, the prices and the second
        // currency are shown, in style 0.
        for (const char* c : {"chPrecios", "chTTotal", "chRet", "chImp2", "chImp1", "chBase", "chMon2", "Combo1"})
            fija(c, "0");
        // Five boxes of 3 cm take 15 cm. They are laid out leftwards from the table's right edge
        // at 19, so the row ends at 4.
        for (const char* c : {"txtTTotalAncho", "txtRetAncho", "txtImp2Ancho", "txtImp1Ancho", "txtBaseAncho"})
            fija(c, "3");
        fija("txtResTTotal", "Total");
        fija("txtResRet", QStringLiteral("Retención"));
        fija("txtResImp2", "Recargo");
        fija("txtResImp1", "I.V.A.");
        fija("txtResBase", "Base imponible");
        fija("txtMon2IniX", "2");
        fija("txtMon2IniY", "23");
        fija("txtObsIniX", "1");
        fija("txtObsIniY", "24");
        fija("txtObsAncho", "18");
        fija("txtResObservaciones", "Observaciones:");
        fija("txtFPagoIniX", "1");
        fija("txtFPagoIniY", "26");
        fija("txtFPagoAncho", "18");
        fija("txtResPago", "Forma de pago:");
        m_d.Doc.Observaciones = QStringLiteral("Entregar");
        m_d.Doc.Lineas.push_back({"1", QString(), QStringLiteral("A1L1"), "1", "1.02", QString(), "1.02", QString(), "21"});
        m_d.Doc.Lineas.push_back({"2", QString(), QStringLiteral("A2L1"), "1", "0.44", QString(), "0.44", QString(), "10"});
        // Comes after the lines have been added, as the totals are computed from them.
        conTotales(m_d);
    }
    void TearDown() override
    {
        // The base fixture has no TearDown of its own, so there is nothing to pass on to.
        Basico::Simbolo_Moneda1 = m_simbolos.first;
        Basico::Simbolo_Moneda2 = m_simbolos.second;
        Basico::Cambio_Monedas = m_cambio;
    }
    void imprime(bool Sencillos = true)
    {
        // Hides the base's function of the same name, which runs the pages. Here no page is run:
        // the table's right edge and its bottom are set by hand and one totals block is printed
        // from them.
        m_grabacion.printer().clearItems();
        Universal::Impresion_A4 imp(m_d);
        imp.X_Inicio_Tabla = 19;
        imp.Y_Actual_Impresion = 20;
        if (Sencillos)
            imp.Imprime_Finales_Sencillos();
        else
            imp.Imprime_Finales();
        // The blocks move over the page while they print but must leave these two as they found
        // them.
        EXPECT_EQ(imp.X_Inicio_Tabla, 19);
        EXPECT_EQ(imp.Y_Actual_Impresion, 20);
    }
    int cuenta(Kind k) const
    {
        return int(std::count_if(m_grabacion.items().begin(), m_grabacion.items().end(),
                                 [k](const platform::PrintedItem& i) { return i.kind == k; }));
    }
    const platform::PrintedItem* texto(const QString& t) const
    {
        // The first text equal to `t` once trimmed, or null. The pointer goes into the recording,
        // so it is of no use after the next call to imprime, which clears it.
        for (const auto& i : m_grabacion.items())
            if (i.kind == Kind::Text && i.text.trimmed() == t)
                return &i;
        return nullptr;
    }
    // The box outlines' left and right edges (cm), right to left, one per box.
    std::vector<std::pair<double, double>> cajas() const
    {
        // Each box leaves two outlines in the recording, one above the other, with the same edges;
        // the second is skipped because its right edge equals the last one noted. The corners may
        // be recorded in either order, so the smaller x is taken as the left.
        std::vector<std::pair<double, double>> r;
        for (const auto& i : m_grabacion.items())
            if (i.kind == Kind::Box && (r.empty() || std::abs(std::max(i.x, i.x2) / kTwipsCm - r.back().second) > 1e-6))
                r.push_back({std::min(i.x, i.x2) / kTwipsCm, std::max(i.x, i.x2) / kTwipsCm});
        return r;
    }
    // Width in cm of a text in Arial 12.
    double ancho(const QString& t, bool negrita)
    {
        // Measured by the same printer that prints, and in centimetres, as that is its scale. It
        // leaves the font changed, so it is called when the printing is over.
        platform::Printer& p = m_grabacion.printer();
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(12);
        p.setFontBold(negrita);
        return p.textWidth(t);
    }

    std::pair<QString, QString> m_simbolos;
    double m_cambio = 0;
};

} // namespace

// Five boxes, Arial 12 with bold captions, the amounts as the editor's boxes hold them (a point,
// no separators) and no per-rate rows although the document has two rates.
TEST_F(FinalesSencillos, CajasSinDesgloseEnArial12)
{
    // Amounts of 1.02 at 21 % and 0.44 at 10 % are in the document, so it has a breakdown to show,
    // and this simpler block must still print one amount for each box.
    const Universal::Totales& t = m_d.Totales_Doc;
    ASSERT_TRUE(t.Muestra_Desglose);
    ASSERT_TRUE(t.Porc_Iva);
    imprime();
    // With two rates the single percentage of the I.V.A. caption comes from the computed totals,
    // so the expected text takes it from there and not from a fixed number.
    const QString porcIva = Basico::Numero_SQL(*t.Porc_Iva);
    const QString caja = Monedas::Formato_Moneda_Final("1", t.Iva);
    EXPECT_EQ(Monedas::Formato_Moneda_Final("1", t.Total), QStringLiteral("1.71"));
    // The texts in the order they print, box by box from right to left, each with its weight. The
    // withholding and the surcharge are zero here, so their captions stand without an amount.
    const struct {
        QString texto;
        bool negrita;
    } esperados[] = {
        {"Total", true},
        {QStringLiteral("1.71 €"), false},
        {QStringLiteral("Retención"), true},
        {"Recargo", true},
        {"I.V.A.(" + porcIva + "%)", true},
        {caja, false},
        {"Base imponible", true},
        {Monedas::Formato_Moneda_Final("1", t.Base), false},
        {"Observaciones:", true},
        {"Entregar", false},
        {"Forma de pago:", true},
    };
    QStringList impresos;
    for (const auto& i : m_grabacion.items())
        if (i.kind == Kind::Text && !i.text.trimmed().isEmpty())
            impresos << i.text.trimmed();
    // The second currency is not in the table of fonts, so it is added to the list by position:
    // eight texts belong to the boxes, and place 8 comes right after them. Its amount is 1.71 /
    // 166.386 = 0.0103, which reads 0.01.
    QStringList lista;
    for (const auto& e : esperados)
        lista << e.texto;
    // The second-currency total follows the boxes.
    lista.insert(8, QStringLiteral("0.01 Pts"));
    EXPECT_EQ(impresos, lista);
    for (const auto& e : esperados) {
        const platform::PrintedItem* i = texto(e.texto);
        ASSERT_TRUE(i) << e.texto.toStdString();
        EXPECT_EQ(i->font.name, "Arial") << e.texto.toStdString();
        EXPECT_EQ(i->font.size, 12) << e.texto.toStdString();
        EXPECT_EQ(i->font.bold, e.negrita) << e.texto.toStdString();
    }
    // Two outlines and one shaded box for each of the five.
    EXPECT_EQ(cuenta(Kind::Box), 10);
    EXPECT_EQ(cuenta(Kind::FilledBox), 5);
    for (const auto& i : m_grabacion.items()) {
        if (i.kind == Kind::FilledBox) {
            EXPECT_EQ(i.color, QColor(192, 192, 192));
        }
        if (i.kind == Kind::Box) {
            EXPECT_EQ(i.color, QColor(Qt::black));
        }
    }
    // A caption whose percentage is zero stands where it would with it.
    const platform::PrintedItem* ret = texto(QStringLiteral("Retención"));
    // The second box runs from 16 to 13 cm, so its middle is 14.5 and the caption starts half its
    // width to the left of that. The width is that of "Retención(%)", with the brackets and sign
    // but no number, although just "Retención" is printed.
    ASSERT_TRUE(ret);
    EXPECT_NEAR(ret->x / kTwipsCm, 16 + ((13 - 16) - ancho(QStringLiteral("Retención(%)"), true)) / 2, 1e-3);
    // The observations start one blank after their caption.
    EXPECT_NEAR(texto("Entregar")->x / kTwipsCm, 1 + ancho("Observaciones: ", true), 1e-3);
    EXPECT_EQ(m_d.Totales_Doc.Total, t.Total);
}

// With prices hidden the totals are asked for: No prints only the observations and the payment
// method, Yes the same page as with prices shown.
TEST_F(FinalesSencillos, PreciosOcultosPreguntan)
{
    // The page with prices shown is printed first and kept, as the answer Yes must give exactly
    // the same texts.
    imprime();
    const QStringList conPrecios = m_grabacion.printer().texts();
    fija("chPrecios", "1");
    for (const bool si : {false, true}) {
        SCOPED_TRACE(si);
        // A new script for each answer. The answer has to be given before printing, because the
        // question comes up in the middle of it.
        platform::MessageScript m;
        m.answer(si ? platform::MsgResult::Yes : platform::MsgResult::No);
        imprime();
        ASSERT_EQ(m.shown().size(), 1u);
        EXPECT_EQ(m.shown()[0].text, QStringLiteral("¿Desea imprimir los totales?"));
        EXPECT_EQ(m.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(m.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(m.shown()[0].icon, platform::MsgIcon::Question);
        if (si) {
            EXPECT_EQ(m_grabacion.printer().texts(), conPrecios);
        } else {
            EXPECT_EQ(cuenta(Kind::Box) + cuenta(Kind::FilledBox) + cuenta(Kind::Circle), 0);
            QStringList t = m_grabacion.printer().texts();
            // Texts of a single blank carry nothing and are dropped. The rest are compared
            // untrimmed, so "Entregar " keeps its last blank, and the payment caption stands alone
            // because the document names no method.
            t.removeAll(QStringLiteral(" "));
            EXPECT_EQ(t, (QStringList{"Observaciones:", "Entregar ", "Forma de pago:"}));
        }
    }
}

// Hidden boxes leave no gap; the first box shown starts at the table's right edge.
TEST_F(FinalesSencillos, CajasOcultasNoDejanHueco)
{
    // The boxes left are the withholding, now 2 cm wide, the I.V.A. and the base. From the right
    // edge at 19 they run to 17, then to 14 and then to 11.
    fija("chTTotal", "1");
    fija("chImp2", "1");
    fija("txtRetAncho", "2");
    imprime();
    const auto c = cajas();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[0].second, 19, 1e-6);
    EXPECT_NEAR(c[0].first, 17, 1e-6);
    EXPECT_NEAR(c[1].second, 17, 1e-6);
    EXPECT_NEAR(c[2].second, 14, 1e-6);
    EXPECT_FALSE(texto("Total"));
    EXPECT_FALSE(texto("Recargo"));
}

// The styles: curved ends are grey discs with a black half circle at each end of the row;
// pre-printed paper has no box nor caption and the tax amounts carry their percentage.
TEST_F(FinalesSencillos, Estilos)
{
    // One document and four styles, so the differences in the counts come from the style alone.
    for (int estilo = 0; estilo < 4; ++estilo) {
        SCOPED_TRACE(estilo);
        fija("Combo1", QString::number(estilo));
        imprime();
        // Five boxes with two outlines each, or none on pre-printed paper.
        EXPECT_EQ(cuenta(Kind::Box), estilo == 3 ? 0 : 10);
        EXPECT_EQ(cuenta(Kind::FilledBox), estilo == 0 || estilo == 2 ? 5 : 0);
        EXPECT_EQ(cuenta(Kind::Circle), estilo == 2 ? 2 : 0);
        EXPECT_EQ(cuenta(Kind::Arc), estilo == 2 ? 2 : 0);
        EXPECT_EQ(texto("Total") != nullptr, estilo != 3);
        EXPECT_EQ(texto("Observaciones:") != nullptr, estilo != 3);
        EXPECT_TRUE(texto(QStringLiteral("1.71 €")));
        const QString iva = Monedas::Formato_Moneda_Final("1", m_d.Totales_Doc.Iva);
        const QString porcIva = Basico::Numero_SQL(*m_d.Totales_Doc.Porc_Iva);
        // On pre-printed paper there is no caption to hold the percentage, so it goes with the
        // amount.
        EXPECT_TRUE(texto(estilo == 3 ? iva + " (" + porcIva + "%)" : iva));
        // Where the caption would end, printed or not.
        EXPECT_NEAR(texto("Entregar")->x / kTwipsCm, 1 + ancho("Observaciones: ", true), 1e-3);
        if (estilo != 2)
            continue;
        // The row of boxes runs from 19 - 5 x 3 = 4 to 19 cm. The discs are centred on those two
        // edges, the left one recorded first.
        std::vector<double> centros;
        for (const auto& i : m_grabacion.items()) {
            if (i.kind == Kind::Circle) {
                EXPECT_EQ(i.fill, QColor(192, 192, 192));
                EXPECT_EQ(i.color, QColor(192, 192, 192));
                centros.push_back(i.x / kTwipsCm);
            }
            if (i.kind == Kind::Arc) {
                EXPECT_EQ(i.color, QColor(Qt::black));
            }
        }
        ASSERT_EQ(centros.size(), 2u);
        EXPECT_NEAR(centros[0], 4, 1e-6);
        EXPECT_NEAR(centros[1], 19, 1e-6);
    }
}

// A total (the payable) of 60.10 in currency 1 at 166.386 a unit reads 0.36 in the second currency.
TEST_F(FinalesSencillos, SegundaMoneda)
{
    // New totals with two amounts set and the rest at zero. 60.10 / 166.386 = 0.3612, which reads
    // 0.36.
    m_d.Totales_Doc = Universal::Totales();
    m_d.Totales_Doc.Total = m_d.Totales_Doc.A_Pagar = 60.10;
    imprime();
    EXPECT_TRUE(texto(QStringLiteral("0.36 Pts")));
    // "1" hides the second currency.
    fija("chMon2", "1");
    imprime();
    EXPECT_FALSE(texto(QStringLiteral("0.36 Pts")));
    // An amount reading zero: its box and caption, no amount.
    EXPECT_TRUE(texto("Base imponible"));
    EXPECT_FALSE(texto("0.00"));
}

// The worked documents of the shop's taxes: each rate's base, VAT and surcharge row, the
// withholding, the total and the payable read back from the page equal the computed totals and
// the sums worked by hand.
TEST_F(ImpresionA4, DocumentosFiscalesResueltos)
{
    // Runs worked tax documents through the calculation and the main totals block, and compares
    // three things: the amounts on the page, the computed ones and the ones written by hand in the
    // table.
    testing_support::writeFile(m_datos.file("money.jpg"),
                               "Euro\r\nEuro\r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    fija("txtResTTotal", "Total");
    fija("txtResRet", QStringLiteral("Retención"));
    fija("txtResImp2", "Recargo");
    fija("txtResImp1", "I.V.A.");
    fija("txtResBase", "Base imponible");
    for (const char* c : {"chTTotal", "chRet", "chImp2", "chImp1", "chBase", "chPrecios"})
        fija(c, "0");
    struct Caso {
        const char* nombre;
        std::vector<Universal::Linea> lineas;
        std::function<void(Universal::Cabecera_Totales&)> cabecera;
        QStringList bases, ivas, recargos;
        const char* retencion;   // "" when none
        const char* total;       // the "Total" box: the payable, what the row adds up to
        const char* a_pagar;     // "" when no discount
    };
    // A line with what the totals need: units, price, amount and rate. Number, code, discount and
    // serial numbers stay empty.
    const auto linea = [](const char* uds, const char* precio, const char* importe, const char* tasa) {
        return Universal::Linea{QString(), QString(), QStringLiteral("A"), QString::fromLatin1(uds),
                                QString::fromLatin1(precio), QString(), QString::fromLatin1(importe), QString(),
                                QString::fromLatin1(tasa)};
    };
    const auto nada = [](Universal::Cabecera_Totales&) {};
    // In the first case 21 % of 37.20 is 7.81 and 10 % of 8.70 is 0.87, and 45.90 + 8.68 = 54.58.
    // In the second, 15 % of the base 45.90 is 6.885, which rounds to 6.89, and 54.58 - 6.89 =
    // 47.69. Where tax is included in the price it is taken out: 100.00 / 1.21 = 82.64, leaving
    // 17.36.
    const std::vector<Caso> casos = {
        {"factura", {linea("3", "12.40", "37.20", "21"), linea("2", "4.35", "8.70", "10")}, nada,
         {"37,20", "8,70"}, {"7,81", "0,87"}, {}, "", "54,58", ""},
        {"con retención", {linea("3", "12.40", "37.20", "21"), linea("2", "4.35", "8.70", "10")},
         [](Universal::Cabecera_Totales& c) { c.Retencion = 15; }, {"37,20", "8,70"}, {"7,81", "0,87"}, {}, "6,89",
         "47,69", ""},
        {"cliente con recargo", {linea("1", "80.00", "80.00", "21"), linea("5", "3.10", "15.50", "4")},
         [](Universal::Cabecera_Totales& c) { c.Recargo_Cliente = true; }, {"80,00", "15,50"}, {"16,80", "0,62"},
         {"4,16", "0,08"}, "", "117,16", ""},
        {"iva incluido", {linea("1", "100.00", "100.00", "21"), linea("2", "5.50", "11.00", "10")},
         [](Universal::Cabecera_Totales& c) { c.Iva_Incluido = true; }, {"82,64", "10,00"}, {"17,36", "1,00"}, {}, "",
         "111,00", ""},
        {"ticket", {linea("1", "2.35", "2.35", "10"), linea("1", "7.90", "7.90", "21")},
         [](Universal::Cabecera_Totales& c) { c.Ticket = true; }, {"2,14", "6,53"}, {"0,21", "1,37"}, {}, "", "10,25",
         ""},
        {"descuento de 10.00", {linea("1", "200.00", "200.00", "21"), linea("1", "30.00", "30.00", "10")},
         [](Universal::Cabecera_Totales& c) { c.Descuento_Abs = 10; }, {"192,73", "28,91"}, {"40,47", "2,89"}, {}, "",
         "265,00", "265,00"},
        // 19.99 at 4 % and 10.00 at 21 %, 0.79 off (0.50 and 0.29 of it) and 15 % withheld:
        // 29.27 + 2.83 - 4.39 = 27.71.
        {"descuento y retención", {linea("1", "19.99", "19.99", "4"), linea("1", "10.00", "10.00", "21")},
         [](Universal::Cabecera_Totales& c) {
             c.Descuento_Abs = 0.79;
             c.Retencion = 15;
         },
         {"19,51", "9,76"}, {"0,78", "2,05"}, {}, "4,39", "27,71", "27,71"},
        {"1.02 al 21 y 0.44 al 10", {linea("1", "1.02", "1.02", "21"), linea("1", "0.44", "0.44", "10")}, nada,
         {"1,02", "0,44"}, {"0,21", "0,04"}, {}, "", "1,71", ""},
    };
    const auto fmt = [](double v) { return ConfSep::Formateo_Numerico(Monedas::Formato_Moneda_Final("1", v)); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_grabacion.printer().clearItems();
        // Starts as the default header, and the case then changes what it is about, so nothing
        // passes from one case to the next.
        Universal::Cabecera_Totales cab;
        c.cabecera(cab);
        m_d.Doc.Lineas = c.lineas;
        // The calculation takes the withholding and the discount from the header and the page
        // takes them from the document, so both must say the same. A zero becomes an empty value,
        // which is what a document without them holds.
        m_d.Doc.Retencion = cab.Retencion ? std::optional<QString>(QStringLiteral("15")) : std::nullopt;
        m_d.Doc.TDescAbs = QStringLiteral("Pronto pago");
        // With 10.00 off 242.00 + 33.00 = 275.00, the rates bear 8.80 and 1.20 of it. The bases
        // become 233.20 / 1.21 = 192.73 and 31.80 / 1.10 = 28.91, and the payable is 265.00.
        m_d.Doc.ImpTDescAbs = cab.Descuento_Abs ? std::optional<double>(cab.Descuento_Abs) : std::nullopt;
        Universal::Datos_Totales datos = Universal::Datos_Documento(m_d.Doc.Lineas, m_d.Doc.Obra, cab);
        m_d.Totales_Doc = Universal::Calcula_Totales(datos);
        const Universal::Totales t = m_d.Totales_Doc;
        // The slices read below, four texts for the bases and two for the taxes, rest on there
        // being two rates.
        ASSERT_EQ(t.Tasas.size(), 2u);
        Universal::Impresion_A4 imp(m_d);
        imp.X_Inicio_Tabla = 19;
        imp.Y_Actual_Impresion = 20;
        imp.Imprime_Finales();
        const QStringList tx = textos();
        // When the caption is missing the result is a text that says so, which makes the
        // comparison fail with the caption's name in the message.
        const auto tras = [&](const QString& resena, int n) {
            const qsizetype k = tx.indexOf(resena);
            return k < 0 ? QStringList{QStringLiteral("sin ") + resena} : tx.mid(k + 1, n);
        };
        // Per rate: the computed amounts, the same as the hand's.
        QStringList bases, ivas, recargos;
        // Each rate adds its base and its percentage to the list, as the page prints them in turn.
        // Places 0 and 2 are therefore the two amounts compared with the hand's.
        for (const auto& r : t.Tasas) {
            bases << fmt(r.Base) << QStringLiteral("(%1%)").arg(r.Tasa);
            ivas << fmt(r.Iva);
            recargos << fmt(r.Recargo);
        }
        EXPECT_EQ(tras("Base imponible", 4), bases);
        EXPECT_EQ((QStringList{bases[0], bases[2]}), c.bases);
        EXPECT_EQ(tras("I.V.A.", 2), ivas);
        EXPECT_EQ(ivas, c.ivas);
        // For the customer with surcharge: 80.00 at 5.2 % is 4.16, and 15.50 at 0.5 % is 0.0775,
        // which rounds to 0.08.
        if (!c.recargos.isEmpty()) {
            EXPECT_EQ(tras("Recargo", 2), recargos);
            EXPECT_EQ(recargos, c.recargos);
        }
        const QString retencion = QString::fromLatin1(c.retencion);
        // Without a withholding the next text after its caption is the caption of the following
        // box, which shows that no amount was printed, not even a zero.
        if (retencion.isEmpty()) {
            EXPECT_EQ(tras(QStringLiteral("Retención"), 1), QStringList{"Recargo"});   // no amount
        }
        // With one, the caption carries the percentage, so it is looked up under that name.
        if (!retencion.isEmpty()) {
            EXPECT_EQ(tras(QStringLiteral("Retención(15%)"), 1), QStringList{fmt(t.Retencion)});
            EXPECT_EQ(fmt(t.Retencion), retencion);
        }
        // The total box is the payable: base, taxes and withholding of the row add up to it.
        EXPECT_EQ(tras("Total", 1), QStringList{fmt(t.A_Pagar)});
        EXPECT_EQ(fmt(t.A_Pagar), QString::fromLatin1(c.total));
        // Compared in whole cents, because sums of decimal amounts in floating point can differ in
        // the last digits. The second case gives 4590 + 868 - 689 = 4769.
        EXPECT_EQ(std::llround((t.Base + t.Iva + t.Recargo - t.Retencion) * 100), std::llround(t.A_Pagar * 100));
        // The discount line holds the amounts as the printed boxes show them.
        const QString pagar = QStringLiteral("Total a pagar: ") + fmt(t.A_Pagar);
        const bool hayPagar = std::any_of(tx.begin(), tx.end(), [&](const QString& s) { return s.contains(pagar); });
        // The comparison looks at the first character, which is the terminator when the text is
        // empty. The payable line must appear exactly in the cases with a discount.
        EXPECT_EQ(hayPagar, *c.a_pagar != 0);
        if (*c.a_pagar)
            EXPECT_EQ(fmt(t.A_Pagar), QString::fromLatin1(c.a_pagar));
        // Printing changed nothing.
        EXPECT_EQ(imp.Datos().Totales_Doc.Total, t.Total);
        EXPECT_EQ(m_d.Doc.Lineas, c.lineas);
    }
}

// A whole job over its pages: lot and serial-number lines ride with their article, every text once and
// in order, none past its frame's bottom; the page blocks once on every page; the total once, on the
// last page.
TEST_F(ImpresionA4, TrabajoEnteroConLineasDeSerie)
{
    testing_support::writeFile(m_datos.file("money.jpg"),
                               "Euro\r\nEuro\r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    // E1 is marked as an article with serial numbers and N1 is not. The odd lines of the document
    // use E1 and the even ones N1.
    ventas("INSERT INTO Arts (CBarras, Concepto, Especifica) VALUES ('E1', 'Con', 1), ('N1', 'Sin', 0)");
    ASSERT_TRUE(ConfImp::Asegura_Modelo());
    auto disposicion = ConfImp::Lee_Disposicion(ConfImp::Nombre_Serie(QStringLiteral("ConfImpFact.ini"), QString()));
    ASSERT_TRUE(disposicion);
    const ConfImp::Controles c = ConfImp::Carga_Controles(*disposicion, true);
    // Taken from the layout file and not from the fixture's controls, because the complete print
    // call used here reads the file.
    const double fondoLineas =
        (ConfImp::Numero(c.value("txtLinIniY")) + ConfImp::Numero(c.value("txtLinAlto"))) * kTwipsCm;
    const QString titulo = c.value("txtResNumero");   // the number's caption, a page block
    ASSERT_FALSE(titulo.isEmpty());

    struct Caso {
        int articulos, manos;
        bool obraPrimero;
        int paginas;
    };
    // Thirty articles make 73 concept lines and 15 serial lines, 88 in all; seventy make 173 and
    // 35, which is 208, and six labour lines add 12 more. The number of pages must be the same
    // whichever table goes first.
    for (const Caso& k : {Caso {1, 0, false, 1}, Caso {30, 0, false, 4}, Caso {70, 6, true, 8}, Caso {70, 6, false, 8}}) {
        SCOPED_TRACE(testing::Message() << k.articulos << " artículos, " << k.manos << " de obra, obra primero "
                                        << k.obraPrimero);
        m_grabacion.printer().clearItems();
        m_d.Doc.Lineas.clear();
        m_d.Doc.Obra.clear();
        QStringList esperadas;
        for (int i = 1; i <= k.articulos; ++i) {
            // The serial text goes on with the article's own prefix, "A1S" for article 1, so the
            // same filter that finds concept lines finds it too.
            const bool especifica = i % 2 == 1;
            const QString con = concepto(QStringLiteral("A%1").arg(i), 1 + (i - 1) % 4);
            m_d.Doc.Lineas.push_back({QString::number(i), especifica ? "E1" : "N1", con, "1", "2.50", QString(), "2.50",
                                      especifica ? QStringLiteral("A%1S").arg(i) : QString(), "21"});
            // The serial line is expected right after the last line of its concept. Being parted
            // from it, or printed before it, breaks the comparison.
            esperadas << con.split(u'\n');
            if (especifica)
                esperadas << QStringLiteral("A%1S").arg(i);
        }
        obra(k.manos);
        QStringList manos;
        for (const auto& o : m_d.Doc.Obra)
            manos << o.Nombre.split(u'\n');
        esperadas = k.obraPrimero ? manos + esperadas : esperadas + manos;
        // Comes after the lines and the labour are complete, since the total looked for on the
        // last page is computed from them.
        conTotales(m_d);
        // The layout file says which table goes first.
        disposicion = ConfImp::Lee_Disposicion(ConfImp::Nombre_Serie(QStringLiteral("ConfImpFact.ini"), QString()));
        // The choice goes from the control to the layout's line and then to the file, and this has
        // to happen before the print call, which reads it from there.
        ConfImp::Controles cc = ConfImp::Carga_Controles(*disposicion, true);
        cc[QStringLiteral("optMostrarMObra")] = k.obraPrimero ? "0" : "1";
        ASSERT_TRUE(ConfImp::Escribe_Control(*disposicion, cc, QStringLiteral("optMostrarMObra")));
        ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion(
            ConfImp::Nombre_Serie(QStringLiteral("ConfImpFact.ini"), QString()), *disposicion, false));

        Universal::Imprimir(m_d);
        QStringList impresas;
        int titulos = 0;
        std::vector<int> paginasTitulo, paginasTotal;
        // In the form the page shows, with a comma, so that it can be compared with whole texts.
        const QString total = ConfSep::Formateo_Numerico(Monedas::Formato_Moneda_Final("1", m_d.Totales_Doc.Total));
        for (const auto& i : m_grabacion.items()) {
            if (i.kind != Kind::Text)
                continue;
            const QString t = i.text.trimmed();
            if (t.size() > 1 && (t[0] == u'A' || t[0] == u'M') && t[1].isDigit()) {
                impresas << t;
                if (t[0] == u'A') {
                    EXPECT_LE(i.y2, fondoLineas + 0.5) << t.toStdString();
                }
            }
            // The caption of the document number stands for the blocks that repeat on each page:
            // it must be found once on each, from the first to the last.
            if (t == titulo) {
                ++titulos;
                paginasTitulo.push_back(i.page);
            }
            if (t == total)
                paginasTotal.push_back(i.page);
        }
        EXPECT_EQ(impresas, esperadas);
        // The last item recorded lies on the last page, which gives the number of pages without
        // asking the printer.
        const int ultima = m_grabacion.items().back().page;
        EXPECT_EQ(titulos, ultima);
        for (size_t p = 0; p < paginasTitulo.size(); ++p)
            EXPECT_EQ(paginasTitulo[p], int(p) + 1);
        // A list with one page in it says two things at once: the total was printed a single time,
        // and on the last page.
        EXPECT_EQ(paginasTotal, std::vector<int>{ultima});
        EXPECT_EQ(ultima, k.paginas);
        m_grabacion.printer().endDoc();
    }
}

// The party block: the party's data read by its name (a quote in it too), its code before the
// name while customer codes are used, the series after the number when the series prints.
TEST_F(ImpresionA4, BloqueDelCliente)
{
    // The doubled quote is SQL's way of writing one quote, so the stored name is O'Neill with a
    // single one. The lookup by that name has to cope with it as well.
    ventas("INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, Población, Provincia, CPostal, Tfno1) VALUES "
           "('C7', 'Bar O''Neill', 'B1234', 'Calle Mayor 1', 'Almazán', 'Soria', '42200', '975111222')");
    ventas("INSERT INTO Series (Serie, Imprimir) VALUES ('B', 1), ('C', 0)");
    struct Caso {
        bool codigos;
        const char* serie;
        const char* nombre;
        bool conSerie;
    };
    for (const Caso& c : {Caso {false, "B", "Bar O'Neill", true}, Caso {true, "C", "C7 Bar O'Neill", false}}) {
        SCOPED_TRACE(c.nombre);
        m_grabacion.printer().clearItems();
        // This setting turns the customer codes on or off, and it is saved before the page is
        // printed.
        ConfGral::Elementos_Conf_Gral() = {{2, 2, c.codigos ? "1" : "0"}};
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
        m_d.Doc.Numero = 41;
        m_d.Doc.Serie = QString::fromLatin1(c.serie);
        m_d.Doc.Cliente = QStringLiteral("Bar O'Neill");
        // Emptied so that a name left by the case before cannot be taken for the one looked up
        // now.
        m_d.Nombre.clear();
        Universal::Impresion_A4 imp(m_d);
        // Just this block is printed. It needs no lines, totals or page run.
        imp.Imprime_Cabecera_Documento();
        const QStringList t = textos();
        for (const QString& v : {QString::fromUtf8(c.nombre), QStringLiteral("Calle Mayor 1"),
                                 QStringLiteral("42200 Almazán"), QStringLiteral("Soria"), QStringLiteral("B1234"),
                                 QStringLiteral("975111222"), QStringLiteral("41")})
            EXPECT_TRUE(t.contains(v)) << v.toStdString() << " en " << t.join(u'|').toStdString();
        // Series B is marked to print and C is not, so "/B" must be on the page and "/C" must not.
        EXPECT_EQ(t.contains("/" + m_d.Doc.Serie), c.conSerie);
        EXPECT_EQ(imp.Datos().Nombre, "Bar O'Neill");
    }
}

// Supplier references in the code column of a purchase: the article's reference; a cell that
// holds a reference of an article with the line's concept as typed; that article's code when
// the concepts differ; nothing when nothing is found. Without them, the code.
TEST_F(ImpresionA4, ReferenciasDelProveedor)
{
    ventas("INSERT INTO Arts (CBarras, Concepto, Referencia) VALUES ('C1', 'Tornillo', 'REF1'), "
           "('C2', 'Tuerca', 'REF2')");
    m_d.Doc.Nombre_Form = QStringLiteral("Compras");
    struct Caso {
        const char* codigo;
        const char* concepto;
        const char* impreso;   // "" prints nothing in the code column
    };
    // With references on: C1 is a code, so its reference prints. REF2 is not a code but the
    // reference of C2; with the same concept it stays as typed, and with another concept it gives
    // way to C2. ZZ9 is neither. With them off, the code cell prints as it is in all four.
    const Caso casos[] = {
        {"C1", "Tornillo", "REF1"},
        {"REF2", "Tuerca", "REF2"},
        {"REF2", "Tuerca larga", "C2"},
        {"ZZ9", "Arandela", ""},
    };
    for (const bool referencias : {true, false}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.codigo << " " << c.concepto << " referencias " << referencias);
            m_grabacion.printer().clearItems();
            m_d.Doc.Lineas = {{"1", QString::fromLatin1(c.codigo), QString::fromLatin1(c.concepto), "1", "1.00",
                               QString(), "1.00", QString(), "21"}};
            m_d.Referencias_Proveedor = referencias;
            Universal::Impresion_A4 imp(m_d);
            imprime(imp);
            // What prints at the code column's start.
            QString columna;
            // The column starts at the table's left edge plus the separation, 1 + 0.1 = 1.1 cm.
            // Asking for a height below the table's top edge leaves out the heading of the same
            // column, which starts at the same x.
            for (const auto& i : m_grabacion.items())
                if (i.kind == Kind::Text && std::abs(i.x - 1.1 * kTwipsCm) < 1 && i.y > 9 * kTwipsCm + 1
                    && !i.text.trimmed().isEmpty())
                    columna = i.text;
            EXPECT_EQ(columna, referencias ? QString::fromLatin1(c.impreso) : QString::fromLatin1(c.codigo));
        }
    }
}

// The company block: the logo stretched into its box, the company text line by line at its
// place, the footer justified on the page's last lines; nothing of it on pre-printed paper. A
// logo that does not load (missing, not a picture, a drive-letter path) prints no picture and
// the rest goes on.
TEST_F(ImpresionA4, EmpresaLogoYPie)
{
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(m_datos.file("logo.png")));
    // A file that exists and has a picture's extension but holds text, so the failure comes when
    // it is decoded and not when it is looked for.
    testing_support::writeFile(m_datos.file("roto.png"), "no es una imagen");
    fija("chLogo", "0");
    // The logo's box starts at 1 cm across and 1.5 cm down and measures 4 x 2, so it ends at 5 and
    // 3.5 cm. The recorded picture is compared with these four edges.
    fija("txtLogoIniH", "1");
    fija("txtLogoIniY", "1.5");
    fija("txtLogoAncho", "4");
    fija("txtLogoAlto", "2");
    fija("txtEmpresaIniX", "12");
    fija("txtEmpresaIniY", "1");
    fija("txtEmpresa", "Ferretería Soto\nCalle Real 3");
    fija("txtPie", "Inscrita en el Registro Mercantil de Soria, tomo 1, folio 2, hoja SO-3. Los datos de "
                   "los clientes se tratan conforme a la ley vigente y nunca se ceden a terceros sin permiso.");
    struct Caso {
        const char* ruta;
        int estilo;
        bool logo, textos;
        bool aviso = false;   // a path out of the data folder is named, not read
    };
    // The upper-case name must find the lower-case file. The missing and the broken picture raise
    // no notice; the path with a drive letter does. Style 3 prints nothing of the block although
    // its logo is good.
    const Caso casos[] = {
        {"logo.png", 0, true, true},   {"LOGO.PNG", 1, true, true},    {"falta.png", 0, false, true},
        {"roto.png", 0, false, true},  {"C:\\logos\\logo.png", 0, false, true, true},
        {"logo.png", 3, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ruta << " estilo " << c.estilo);
        // A new script for each case, so its count of notices starts from zero.
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        m_grabacion.printer().clearItems();
        fija("lblRuta", QString::fromUtf8(c.ruta));
        fija("Combo1", QString::number(c.estilo));
        Universal::Impresion_A4 imp(m_d);
        imp.Imprime_Empresa_Pie();
        int imagenes = 0;
        // Starting values that the first footer text replaces. If there is no footer, the bottom
        // stays 0, which is what the check for pre-printed paper looks at.
        double pieX = 1e9, pieFondo = 0;
        QStringList empresa;
        for (const auto& i : m_grabacion.items()) {
            if (i.kind == Kind::Picture) {
                ++imagenes;
                EXPECT_NEAR(i.x, 1 * kTwipsCm, 1);
                EXPECT_NEAR(i.y, 1.5 * kTwipsCm, 1);
                EXPECT_NEAR(i.x2, 5 * kTwipsCm, 1);
                EXPECT_NEAR(i.y2, 3.5 * kTwipsCm, 1);
            }
            // Height tells the two texts apart: the company's stands in the top 5 cm and the
            // footer below 20 cm.
            if (i.kind == Kind::Text && i.y < 5 * kTwipsCm)
                empresa << i.text;
            if (i.kind == Kind::Text && i.y > 20 * kTwipsCm) {
                pieX = std::min(pieX, i.x);
                pieFondo = std::max(pieFondo, i.y2);
            }
        }
        EXPECT_EQ(imagenes, c.logo ? 1 : 0);
        EXPECT_EQ(mensajes.shown().size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_TRUE(mensajes.texts().value(0).contains(QString::fromUtf8(c.ruta)))
                << mensajes.texts().join(u'|').toStdString();
        }
        EXPECT_EQ(empresa, c.textos ? QStringList({"Ferretería Soto", "Calle Real 3"}) : QStringList());
        if (c.textos) {
            EXPECT_NEAR(pieX, 1.5 * kTwipsCm, 1);
            EXPECT_LE(pieFondo, 29.7 * kTwipsCm);
            // The footer is longer than one line and is recorded in several texts, so they are
            // joined before a word is looked for.
            EXPECT_TRUE(m_grabacion.printer().texts().join(u' ').contains(QStringLiteral("Soria,")));
        } else {
            EXPECT_EQ(pieFondo, 0);
        }
    }
    // Hidden logo.
    m_grabacion.printer().clearItems();
    fija("lblRuta", "logo.png");
    fija("Combo1", "0");
    fija("chLogo", "1");
    // The same good logo as in the first case, so its absence comes from the mark alone.
    Universal::Impresion_A4 sinLogo(m_d);
    sinLogo.Imprime_Empresa_Pie();
    for (const auto& i : m_grabacion.items())
        EXPECT_NE(i.kind, Kind::Picture);
}

// The repair block: each datum after its bold caption, fault and repair wrapped, the conformity
// text; a datum left empty prints nothing, not its caption either; the marks hide the device
// data or the fault part; pre-printed paper keeps the data at their places without captions.
TEST_F(ImpresionA4, DatosDeReparacion)
{
    // The first column is also the end of the caption's control name: "Tipo" gives "txtResTipo",
    // which receives the caption "Tipo:".
    const char* posiciones[][3] = {
        {"Tipo", "txtTipoIniX", "txtTipoIniY"},       {"Serie", "txtSerieIniX", "txtSerieIniY"},
        {"Marca", "txtMarcaIniX", "txtMarcaIniY"},    {"Modelo", "txtModeloIniX", "txtModeloIniY"},
        {"Averia", "txtAveriaIniX", "txtAveriaIniY"}, {"Rep", "txtRepIniX", "txtRepIniY"},
    };
    // The six data start at 5 cm and go down by 0.6 each, the last at 8.0, so they stay clear of
    // one another and of the conformity text at 10 cm.
    double y = 5;
    for (const auto& p : posiciones) {
        fija(p[1], "2");
        fija(p[2], QString::number(y));
        fija((QByteArray("txtRes") + p[0]).constData(), QString::fromLatin1(p[0]) + ":");
        y += 0.6;
    }
    fija("txtConformidad", "Conforme con la reparación");
    fija("txtConformidadIniX", "2");
    fija("txtConformidadIniY", "10");
    m_d.Doc.Tipo = QStringLiteral("Lavadora");
    // Left empty on purpose: neither its value nor "Serie:" appears in the lists expected below.
    m_d.Doc.NSerie = QString();
    m_d.Doc.Marca = QStringLiteral("Zanussi");
    m_d.Doc.Modelo = QStringLiteral("ZW-100");
    m_d.Doc.Averia = QStringLiteral("No centrifuga");
    m_d.Doc.Reparacion = QStringLiteral("Cambio de escobillas");
    struct Caso {
        const char* aparato;
        const char* averia;
        int estilo;
        QStringList textos;
    };
    // The expected texts in two parts, device and fault, so that each mark can be seen to remove
    // its own part and leave the other whole. The conformity text goes with the fault.
    const QStringList aparato = {"Tipo:", "Lavadora", "Marca:", "Zanussi", "Modelo:", "ZW-100"};
    const QStringList averia = {"Averia:", "No centrifuga", "Rep:", "Cambio de escobillas",
                                QStringLiteral("Conforme con la reparación")};
    // "1" hides a part. The last case is pre-printed paper: the values alone, in the same order.
    const Caso casos[] = {
        {"0", "0", 0, aparato + averia},
        {"1", "0", 0, averia},
        {"0", "1", 0, aparato},
        {"0", "0", 3, {"Lavadora", "Zanussi", "ZW-100", "No centrifuga", "Cambio de escobillas",
                       QStringLiteral("Conforme con la reparación")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.aparato << c.averia << c.estilo);
        m_grabacion.printer().clearItems();
        fija("chAparato", c.aparato);
        fija("chAveria", c.averia);
        fija("Combo1", QString::number(c.estilo));
        Universal::Impresion_A4 imp(m_d);
        imp.Imprime_Datos_Reparacion();
        EXPECT_EQ(textos(), c.textos);
        // A value starts one blank after its caption, printed or not.
        for (const auto& i : m_grabacion.items()) {
            if (i.text == QStringLiteral("Zanussi")) {
                // The width of the caption with its blank is measured in the caption's font, bold
                // Arial 10. The value must start at 2 cm plus that width, also in style 3, where
                // the caption is not printed.
                platform::Printer& p = m_grabacion.printer();
                p.setFontName(QStringLiteral("Arial"));
                p.setFontSize(10);
                p.setFontBold(true);
                EXPECT_NEAR(i.x, (2 + p.textWidth(QStringLiteral("Marca: "))) * kTwipsCm, 1);
            }
        }
    }
}

// A type with a layout script prints through it alone: no A4 layout is read or made, the printer
// is chosen once (by the script's printer), and the page holds what the script draws.
TEST_F(ImpresionA4, ElGuionVaPrimero)
{
    // The script is found by the type's name in the data folder; its one order prints a text that
    // could not come from the A4 page.
    testing_support::writeFile(m_datos.file("ConfImpFact.ame"), "TEXTO Desde el guion,1,2,Arial,12,0,0,0\r\n");
    int elecciones = 0;
    // The hook counts how often the printer is about to be used. The former hook is kept and put
    // back right after the print.
    auto previo = platform::setBeforePrintHook([&elecciones] { ++elecciones; });
    articulos(3, 1);
    conTotales(m_d);
    Universal::Imprimir(m_d);
    platform::setBeforePrintHook(std::move(previo));
    EXPECT_EQ(textos().filter(QStringLiteral("Desde el guion")).size(), 1);
    // The document has three articles, so an empty list shows that the A4 page was not printed
    // after the script as well.
    EXPECT_TRUE(lineas().isEmpty());
    EXPECT_EQ(elecciones, 1);
    EXPECT_FALSE(QFile::exists(m_datos.file("ConfImpFact.ini")));
    for (const auto& i : m_grabacion.items())
        EXPECT_NE(i.kind, Kind::Box);
}

// The main totals block in the curved style: a disc of the shade at the row's leftmost and
// rightmost box edges, outlined on its outer half in the table lines' colour, the caption band's
// edges running on to the page's sides; no ends in the other styles nor without a box.
TEST_F(FinalesSencillos, ExtremosCurvosDelBloquePrincipal)
{
    // The same four styles as for the simple block, now with the main totals block, which `false`
    // selects.
    for (int estilo = 0; estilo < 4; ++estilo) {
        SCOPED_TRACE(estilo);
        fija("Combo1", QString::number(estilo));
        imprime(false);
        EXPECT_EQ(cuenta(Kind::Circle), estilo == 2 ? 2 : 0);
        EXPECT_EQ(cuenta(Kind::Arc), estilo == 2 ? 2 : 0);
    }
    fija("Combo1", "2");
    imprime(false);
    // The pointers go into the recording and are valid until the next call to imprime, which
    // clears it. Each list keeps the order of printing, with the left end first.
    std::vector<const platform::PrintedItem*> circulos, arcos, lineasBanda;
    double bandaFondo = 0;
    for (const auto& i : m_grabacion.items()) {
        if (i.kind == Kind::Circle)
            circulos.push_back(&i);
        if (i.kind == Kind::Arc)
            arcos.push_back(&i);
        // The lines that run off to the page's sides are told from the others by their length, 100
        // cm, in either direction.
        if (i.kind == Kind::Line && std::abs(std::abs(i.x2 - i.x) - 100 * kTwipsCm) < 1)
            lineasBanda.push_back(&i);
        if (i.kind == Kind::FilledBox)
            bandaFondo = std::max(i.y, i.y2);
    }
    ASSERT_EQ(circulos.size(), 2u);
    ASSERT_EQ(arcos.size(), 2u);
    const double y0 = 20 * kTwipsCm;
    // The shaded band goes from the table's bottom at 20 cm down to the foot of the shaded boxes.
    // The disc's radius is half that height, so it covers the band's end exactly, and its centre
    // lies R below the top.
    const double R = (bandaFondo - y0) / 2;
    // The outer edges of the five 3 cm boxes: 19 - 15 = 4 on the left and 19 on the right.
    const double bordes[] = {4, 19};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(circulos[k]->x, bordes[k] * kTwipsCm, 1);
        EXPECT_NEAR(circulos[k]->y, y0 + R, 1);
        EXPECT_NEAR(circulos[k]->radius, R, 1);
        EXPECT_EQ(circulos[k]->fill, QColor(192, 192, 192));
        EXPECT_NEAR(arcos[k]->x, bordes[k] * kTwipsCm, 1);
        EXPECT_EQ(arcos[k]->color, QColor(Qt::black));
    }
    // In radians, 1.5708 is a quarter turn and 4.7124 three quarters. From the first to the second
    // the arc passes through the left side; from the second back to the first it passes through
    // the right, so each one outlines the half that faces outwards.
    EXPECT_NEAR(arcos[0]->startAngle, 1.5708, 1e-9);
    EXPECT_NEAR(arcos[0]->endAngle, 4.7124, 1e-9);
    EXPECT_NEAR(arcos[1]->startAngle, 4.7124, 1e-9);
    EXPECT_NEAR(arcos[1]->endAngle, 1.5708, 1e-9);
    // Two at each end, for the top and the bottom of the band. The first two belong to the left
    // end and the last two to the right.
    ASSERT_EQ(lineasBanda.size(), 4u);
    EXPECT_GT(lineasBanda[0]->x2, lineasBanda[0]->x);   // from the left end rightwards
    EXPECT_LT(lineasBanda[2]->x2, lineasBanda[2]->x);
    EXPECT_NEAR(lineasBanda[1]->y, bandaFondo, 1);

    // Every box hidden: no band to end.
    for (const char* c : {"chTTotal", "chRet", "chImp2", "chImp1", "chBase"})
        fija(c, "1");
    imprime(false);
    EXPECT_EQ(cuenta(Kind::Circle) + cuenta(Kind::Arc), 0);
}
