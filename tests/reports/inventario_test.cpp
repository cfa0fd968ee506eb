/*
 * Checks the stock valuation: the listed articles, their amounts at cost and at sale price with
 * and without VAT, the totals, the filters and the orders. Each test fills Arts, sets up a filter
 * and compares the returned rows by column position, so a change in the column order breaks these
 * checks. The active currency is shared state that picks the price columns.
 */
#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/Inventario.h"

class InventarioTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        // Starts from an empty table, so row counts and totals depend only on what the test
        // inserts.
        ventas("DELETE FROM Arts");
    }
    // PUCMon1Iva and PVPTickets1 are stored as 0, so the expected amounts with VAT come from the
    // net price and the rate of 21: a cost of 10 gives 12.10. The second currency gets its own
    // prices, 5 and 7, to tell its columns apart.
    void articulo(const char* codigo, const char* concepto, const QVariant& stock, const QVariant& coste, double pvp,
                  const char* marca = "")
    {
        ventas("INSERT INTO Arts (CBarras, Concepto, Existencias, PUCMon1, PUCMon1Iva, PVPMon1, PVPTickets1, PUCMon2, "
               "PVPMon2, ImpVenta, Marca) VALUES (?, ?, ?, ?, 0, ?, 0, ?, ?, '21', ?)",
               {QString::fromUtf8(codigo), QString::fromUtf8(concepto), stock, coste, pvp, 5, 7, QString::fromUtf8(marca)});
    }
    Inventario::Resultado calcula(const Inventario::Filtros& f)
    {
        auto db = base();
        return Inventario::Calcula_Inventario(*db, f);
    }
    static QStringList totales(const Inventario::Resultado& r)
    {
        return {r.Unidades, r.Total, r.Total_Iva, r.Total_PVP, r.Total_PVP_Iva};
    }
};

// A total is blank and adds nothing when the stock is not above 0, but the one at sale price with
// VAT: shown and summed for every listed article, zero and negative stock included.
TEST_F(InventarioTest, ValuesAndTotals)
{
    articulo("A", "Alfa", 3, 10, 20, "Acme");
    articulo("B", "Beta", -2, 10, 20);
    articulo("C", "Gamma", 0, QVariant(), 5);
    Inventario::Filtros f;
    f.Todos = true;
    auto r = calcula(f);
    ASSERT_EQ(r.filas.size(), 3u);
    EXPECT_EQ(r.filas[0], QStringList({"A", "Alfa", "3", "21", "10.00", "30.00", "12.10", "36.30", "20.00", "60.00",
                                       "24.20", "72.60"}));
    EXPECT_EQ(r.filas[1], QStringList({"B", "Beta", "-2", "21", "10.00", "", "12.10", "", "20.00", "", "24.20", "-48.40"}));
    EXPECT_EQ(r.filas[2], QStringList({"C", "Gamma", "0", "21", "", "", "0.00", "", "5.00", "", "6.05", "0.00"}));
    // Units are 3 - 2 + 0 = 1, and the last total is 72.60 - 48.40 + 0.00 = 24.20; the other three
    // come from Alfa alone.
    EXPECT_EQ(totales(r), QStringList({"1", "30.00", "36.30", "60.00", "24.20"}));

    f.Todos = false;
    r = calcula(f);
    ASSERT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(totales(r), QStringList({"3", "30.00", "36.30", "60.00", "72.60"}));

    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_EQ(calcula(f).filas.at(0).at(4), QStringLiteral("5.00"));
}

// Filters bound as values (a quote is plain text); an order outside the list sorts by code.
TEST_F(InventarioTest, FiltersAndOrders)
{
    articulo("A", "Alfa", 3, 10, 20, "Acme");
    articulo("B", "Beta", 5, 10, 30, "acme sur");
    articulo("C", "O'Neil", 1, 10, 40);
    Inventario::Filtros f;
    f.Marca = QStringLiteral("ACME");
    f.Orden = Inventario::Orden(3);
    EXPECT_EQ(f.Orden, QStringLiteral("PVPMon1 Desc"));
    auto r = calcula(f);
    ASSERT_EQ(r.filas.size(), 2u);
    // Beta at 30 goes before Alfa at 20; sorting by code would put A first.
    EXPECT_EQ(r.filas[0].at(0), QStringLiteral("B"));
    f = {};
    f.Concepto = QStringLiteral("'N");
    r = calcula(f);
    ASSERT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(r.filas[0].at(0), QStringLiteral("C"));
    // Wildcard characters are taken as typed.
    articulo("D", "50% DTO", 1, 10, 40, "X*Y");
    // An empty second value means that no row is expected. As a wildcard, "%" would match all four
    // articles and put A first.
    for (const auto& [texto, hallado] : std::initializer_list<std::pair<const char*, const char*>>{
             {"50%", "D"}, {"%", "D"}, {"_", ""}, {"A*", ""}, {"?lfa", ""}, {"[A]", ""}, {"\\", ""}}) {
        f = {};
        f.Concepto = QString::fromUtf8(texto);
        r = calcula(f);
        EXPECT_EQ(r.filas.empty() ? QString() : r.filas.at(0).at(0), QString::fromUtf8(hallado)) << texto;
        EXPECT_LE(r.filas.size(), 1u) << texto;
    }
    f = {};
    f.Marca = QStringLiteral("X*");
    EXPECT_EQ(calcula(f).filas.size(), 1u);
    f.Marca = QStringLiteral("?*Y");
    EXPECT_EQ(calcula(f).filas.size(), 0u);
    f = {};
    f.Codigo = QStringLiteral("A");
    EXPECT_EQ(calcula(f).filas.size(), 1u);
    f = {};
    f.Orden = QStringLiteral("Existencias; DROP TABLE Arts");
    // Four rows are the whole table: the unknown order neither stops the query nor removes
    // articles.
    EXPECT_EQ(calcula(f).filas.size(), 4u);
    EXPECT_EQ(Inventario::Orden(4), QStringLiteral("PVPMon1*Existencias Desc"));
}

// Each article's rate from its own entry: the VAT of an entry with two taxes, the default sales
// rate for an entry without a number or an article without code.
TEST_F(InventarioTest, RateOfEachArticle)
{
    struct Caso {
        const char *codigo, *entrada, *tasa, *pvpIva;
    };
    // The sale price is 20 throughout: at 10 it gives 22.00, where adding the 1.4 as well would
    // give 22.28, and at the default of 4 it gives 20.80.
    const Caso casos[] = {{"A", "10 + 1.4", "10", "22.00"}, {"B", "", "4", "20.80"}, {"", "21", "4", "20.80"},
                          {"C", "x", "4", "20.80"}};
    tasas({4, 21});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Leaves one article per case, so row 0 is the case under test.
        ventas("DELETE FROM Arts");
        ventas("INSERT INTO Arts (CBarras, Concepto, Existencias, PUCMon1, PVPMon1, PVPTickets1, ImpVenta) "
               "VALUES (?, 'X', 1, 10, 20, 0, ?)",
               {QString::fromLatin1(c.codigo), QString::fromLatin1(c.entrada)});
        const auto r = calcula({});
        ASSERT_EQ(r.filas.size(), 1u);
        EXPECT_EQ(r.filas[0].at(3), QString::fromLatin1(c.tasa));
        EXPECT_EQ(r.filas[0].at(10), QString::fromLatin1(c.pvpIva));
    }
}
