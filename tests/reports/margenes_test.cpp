#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/Margenes.h"

class MargenesTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ventas("DELETE FROM Arts");
        ventas("INSERT INTO Arts (CBarras, Concepto, PUCMon1, PUCMon2, ImpVenta) VALUES ('A', 'Alfa', 10, 1664, '21')");
    }
    Margenes::Resultado calcula(const std::vector<Margenes::Linea>& lineas, const char* tipo, const Margenes::Precios& p = {})
    {
        auto db = base();
        return Margenes::Calcula_Margenes(*db, lineas, QString::fromLatin1(tipo), p);
    }
};

// Each line's sale, cost (with the article's tax in a ticket) and margin, red when the margin is
// not above zero; an invoice whose prices include the taxes sells net of them, as it costs.
TEST_F(MargenesTest, LinesOfTicketsAndInvoices)
{
    struct Caso {
        const char* tipo;
        Margenes::Linea linea;
        const char *venta, *coste, *margen;
        bool rojo;
        Margenes::Precios precios {};
    };
    const Caso casos[] = {
        {"Ticket", {"A", "Alfa", "2", "30"}, "30.00", "24.20", "5.80", false},
        {"Ticket", {"A", "Alfa", "2", "30", "21"}, "30.00", "24.20", "5.80", false, {true, false}},
        {"Fact", {"A", "Alfa", "2", "30.25", "21"}, "25.00", "20.00", "5.00", false, {true, false}},
        {"Fact", {"A", "Alfa", "2", "30.25", ""}, "25.00", "20.00", "5.00", false, {true, false}},   // the article's rate
        {"Fact", {"A", "Alfa", "2", "31.55", "21"}, "25.00", "20.00", "5.00", false, {true, true}},   // and the surcharge
        {"Fact", {"A", "Alfa", "2", "22", "10"}, "20.00", "20.00", "0.00", true, {true, false}},
        {"Fact", {"A", "Alfa", "2", "30.25", "21"}, "30.25", "20.00", "10.25", false, {false, true}},   // net prices
        {"Fact", {"A", "Alfa", "2", "30"}, "30.00", "20.00", "10.00", false},
        {"Fact", {"A", "Alfa", "1", "10"}, "10.00", "10.00", "0.00", true},      // sold at cost
        {"Fact", {"A", "Alfa", "1", "5.004"}, "5.00", "10.00", "-5.00", true},   // below cost
        {"Fact", {"A", "Alfa", "1,5", "30"}, "30.00", "15.00", "15.00", false},  // a decimal comma
        {"Fact", {"", "Nota", "", ""}, "0.00", "0.00", "0.00", true},            // a text line
        {"Fact", {"Z", "Otro", "3", "9"}, "9.00", "0.00", "9.00", false},        // no such article
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.linea.Unidades.toStdString() + " " + c.linea.Total.toStdString());
        const auto r = calcula({c.linea}, c.tipo, c.precios);
        ASSERT_EQ(r.filas.size(), 1u);
        const Margenes::Fila& f = r.filas.front();
        EXPECT_EQ(f.Codigo, c.linea.Codigo);
        EXPECT_EQ(f.Concepto, c.linea.Concepto);
        EXPECT_EQ(f.Unidades, c.linea.Unidades);
        EXPECT_EQ(f.Venta, QString::fromLatin1(c.venta));
        EXPECT_EQ(f.Coste, QString::fromLatin1(c.coste));
        EXPECT_EQ(f.Margen, QString::fromLatin1(c.margen));
        EXPECT_EQ(f.Rojo, c.rojo);
    }
}

// The totals add the amounts shown; an empty document gives zeros and a red profit; the cost is
// the purchase price of the active currency.
TEST_F(MargenesTest, TotalsAndCurrency)
{
    auto r = calcula({{"A", "Alfa", "2", "30"}, {"A", "Alfa", "1", "8"}}, "Fact");
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("38.00"));
    EXPECT_EQ(r.Total_Compras, QStringLiteral("30.00"));
    EXPECT_EQ(r.Total_Beneficios, QStringLiteral("8.00"));
    EXPECT_FALSE(r.Beneficio_Rojo);

    r = calcula({}, "Ticket");
    EXPECT_TRUE(r.filas.empty());
    EXPECT_EQ(r.Total_Ventas, QStringLiteral("0.00"));
    EXPECT_EQ(r.Total_Beneficios, QStringLiteral("0.00"));
    EXPECT_TRUE(r.Beneficio_Rojo);

    Basico::Moneda_Activa = QStringLiteral("2");
    r = calcula({{"A", "Alfa", "1", "2000"}}, "Fact");
    EXPECT_EQ(r.filas.at(0).Coste, QStringLiteral("1664.00"));
    EXPECT_EQ(r.filas.at(0).Margen, QStringLiteral("336.00"));
}
