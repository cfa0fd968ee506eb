/*
 * Checks the calculations behind printed listings and charts, all on plain values with no printer
 * or window. The listing side covers which cells count as numeric, how columns are shared out
 * among page parts, how a grid is scaled and how a page is titled. The chart side goes from text
 * to drawing: a column list and cell texts become numbers, and series of numbers become line
 * segments with y growing downwards. Only the page title depends on outside state, the platform
 * clock.
 */
#include <gtest/gtest.h>

#include "foundation/grafico.h"
#include "foundation/listado.h"
#include "platform/clock.h"

using namespace Basico;

// Blanks are allowed around a number but not inside it: " 7 " passes, "1 234" does not. A long
// barcode counts as a number too.
TEST(Listado, NumericCellsAreTheSpanishAndTheMachineForms)
{
    const struct {
        const char* texto;
        bool numero;
    } casos[] = {
        {"12", true},        {"-3", true},        {"+3", true},       {"12.5", true},
        {"1.234,56", true},  {"12,50", true},     {",5", true},       {" 7 ", true},
        {"1.234.567", true}, {"8412345678901", true},
        {"", false},         {"-", false},        {".", false},       {"12a", false},
        {"25/12/2016", false}, {"1,2,3", false},  {"A1", false},      {"1 234", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Es_Numerico(QString::fromUtf8(c.texto)), c.numero) << c.texto;
}

TEST(Listado, PartsHoldTheColumnsThatFitAcross)
{
    struct Parte {
        int primera, ultima;
        bool recortada;
    };
    // Columns join a part while their sum does not pass the width: 4000 + 6000 fills 10000
    // exactly, 6001 starts another part. In "three parts", 6000 + 6000 is too much, 6000 + 3000
    // fits, and 8000 more does not. A column wider than the page stands alone and is marked
    // Recortada. With no columns there is still one part, whose Ultima of -1 makes its inclusive
    // range empty.
    const struct {
        const char* caso;
        std::vector<double> anchos;
        double ancho;
        std::vector<Parte> partes;
    } casos[] = {
        {"fits", {2000, 3500, 1500}, 10000, {{0, 2, false}}},
        {"exactly the width", {4000, 6000}, 10000, {{0, 1, false}}},
        {"one twip more", {4000, 6001}, 10000, {{0, 0, false}, {1, 1, false}}},
        {"three parts", {6000, 6000, 3000, 8000}, 10000, {{0, 0, false}, {1, 2, false}, {3, 3, false}}},
        {"a column wider than the page", {2000, 12000, 3000}, 10000,
         {{0, 0, false}, {1, 1, true}, {2, 2, false}}},
        {"no column", {}, 10000, {{0, -1, false}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto partes = Partes_Listado(c.anchos, c.ancho);
        ASSERT_EQ(partes.size(), c.partes.size());
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i].Primera, c.partes[i].primera) << i;
            EXPECT_EQ(partes[i].Ultima, c.partes[i].ultima) << i;
            EXPECT_EQ(partes[i].Recortada, c.partes[i].recortada) << i;
        }
    }

    // More parts than the letters A to F: every column still gets printed, once.
    const std::vector<double> anchas(9, 9000);
    // Two columns of 9000 pass 10000, so each of the nine gets its own part.
    const auto partes = Partes_Listado(anchas, 10000);
    ASSERT_EQ(partes.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(partes[i].Primera, i);
    EXPECT_EQ(Letra_Parte(1), "A");
    EXPECT_EQ(Letra_Parte(6), "F");
    EXPECT_EQ(Letra_Parte(7), "G");
    EXPECT_EQ(Letra_Parte(26), "Z");
    // Part numbers start at 1, and after Z at 26 the letters go on in pairs.
    EXPECT_EQ(Letra_Parte(27), "AA");
    EXPECT_EQ(Letra_Parte(28), "AB");
}

TEST(Listado, GridScaleFillsTheWidth)
{
    // 16000 / (1000 + 0 + 3000) = 4; a column of width 0 adds nothing.
    EXPECT_DOUBLE_EQ(Escala_Grid({1000, 0, 3000}, 16000), 4.0);
    // A sum of 0 gives scale 1, with no division by it.
    EXPECT_DOUBLE_EQ(Escala_Grid({0, 0}, 16000), 1.0);   // nothing visible
    EXPECT_DOUBLE_EQ(Escala_Grid({}, 16000), 1.0);
}

TEST(Listado, PageTitleCarriesTheDateAndThePage)
{
    // The date is fixed so the expected title holds on whatever day the test runs, and reset below
    // so later tests do not inherit it.
    platform::Clock::set(QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
    EXPECT_EQ(Titulo_Pagina_Listado(QStringLiteral("Localización de Artículos"), 12),
              QStringLiteral("Vendaro - Localización de Artículos - 07/03/2024 - Pág. 12"));
    platform::Clock::reset();
}

TEST(Grafico, ColumnListsAndValues)
{
    // Empty pieces between dashes are dropped, repeated columns stay, and text that is no number
    // gives 0. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const struct {
        const char* lista;
        std::vector<int> columnas;
    } listas[] = {
        {"3", {3}}, {"2-2", {2, 2}}, {"1-4-5", {1, 4, 5}}, {"--2--3-", {2, 3}}, {"", {}},
        {"2.5", {2}}, {"3.5", {4}}, {"abc", {0}},
    };
    for (const auto& l : listas)
        EXPECT_EQ(Columnas_Grafico(QString::fromUtf8(l.lista)), l.columnas) << l.lista;

    const struct {
        const char* texto;
        double valor;
    } valores[] = {
        {"12,50", 12.5}, {"1.234,56", 1234.56}, {"40", 40}, {"12.5", 12.5}, {"-3", -3},
        {"12 uds", 12}, {"", 0}, {"abc", 0},
    };
    for (const auto& v : valores)
        EXPECT_DOUBLE_EQ(Valor_Grafico(QString::fromUtf8(v.texto)), v.valor) << v.texto;
}

TEST(Grafico, LinesSpreadAcrossAndScaleToNineTenths)
{
    // Five points leave four gaps, so x advances 4000 / 4 = 1000. The largest value, 40, takes
    // nine tenths of the height: 10 lies at 3000 - 10 * 2700 / 40 = 2325 and 40 at 300.
    const auto trazos = Trazos_Grafico({{10, 20, 40, 20, 10}}, 4000, 3000);
    ASSERT_EQ(trazos.size(), 5u);
    const double x[] = {0, 1000, 2000, 3000, 4000};
    const double y[] = {2325, 1650, 300, 1650, 2325};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(trazos[i].X2, x[i]) << i;
        EXPECT_DOUBLE_EQ(trazos[i].Y2, y[i]) << i;
        EXPECT_DOUBLE_EQ(trazos[i].X1, i ? x[i - 1] : 0) << i;   // from the point before
        // The first segment has no point before it, so it starts and ends at the same place.
        EXPECT_DOUBLE_EQ(trazos[i].Y1, i ? y[i - 1] : y[0]) << i;
    }

    // The largest value of any series sets the scale; each series is a line of its own.
    const auto dos = Trazos_Grafico({{10, 10}, {20, 40}}, 1000, 1000);
    // Segments of all series come in one flat list, two per series here, so index 2 opens the
    // second series, numbered 1.
    ASSERT_EQ(dos.size(), 4u);
    EXPECT_EQ(dos[2].Serie, 1);
    // The scale uses 40 from the other series: 1000 - 10 * 22.5 = 775, not 100 as its own maximum
    // would give.
    EXPECT_DOUBLE_EQ(dos[1].Y2, 1000 - 10 * 900.0 / 40);
    EXPECT_DOUBLE_EQ(dos[2].X1, 0);   // the second line starts at its own first point
    EXPECT_DOUBLE_EQ(dos[2].Y1, 1000 - 20 * 900.0 / 40);

    // Nothing above 0: every point on the bottom edge; a single row at the left edge.
    for (const auto& t : Trazos_Grafico({{0, -5, 0}}, 1000, 1000))
        EXPECT_DOUBLE_EQ(t.Y2, 1000);
    const auto una = Trazos_Grafico({{7}}, 1000, 1000);
    ASSERT_EQ(una.size(), 1u);
    EXPECT_DOUBLE_EQ(una[0].X2, 0);
    // 7 * (900 / 7) may not come out as exactly 900 in floating point, hence the tolerance.
    EXPECT_NEAR(una[0].Y2, 100, 1e-9);
    EXPECT_TRUE(Trazos_Grafico({}, 1000, 1000).empty());
}
