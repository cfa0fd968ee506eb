// The printout of the closing per payment method on a new shop: desk invoices paid in cash
// through the payment window, for a customer charged the equivalence surcharge or not. Each rate's
// block names the VAT and, apart, the surcharge, each with its own amount; the block adds up.
#include <gtest/gtest.h>

#include "dias_tienda_fixture.h"
#include "escritorio_fixture.h"

namespace {

using dias_tienda::DiasTiendaTest;

struct Cierre_Recargo {
    const char* nombre;
    std::vector<escritorio_test::Linea> lineas;   // net prices
    bool recargo;
    QStringList bloque;                           // the 21 % block as printed, blanks collapsed
};

void PrintTo(const Cierre_Recargo& c, std::ostream* os)
{
    *os << c.nombre;
}

class CierreContRecargoTest : public DiasTiendaTest, public ::testing::WithParamInterface<Cierre_Recargo> {};

TEST_P(CierreContRecargoTest, ElRecargoSeImprimeAparteDelIva)
{
    const Cierre_Recargo& c = GetParam();
    const QDate dia(2025, 5, 14);
    a(dia, 10);
    auto d = documento("Fact", c.lineas);
    escritorio_test::totales(d, c.recargo);
    const qint64 pagable = std::llround(Universal::Valor(d.A_Pagar) * 100);
    const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), pagable}});
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    const CierreCont::Resultado r = CierreCont::Calcula_Cierre_Contable(dia, QStringLiteral("Efectivo"), std::nullopt);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.Total_Lista, pagable);
    const QStringList impreso =
        CierreCont::Texto_Cierre_Contable(r, {QStringLiteral("EMPRESA"), QString(), 40, dia.toString(QStringLiteral("dd/MM/yyyy")),
                                              QStringLiteral("Efectivo"), r.Numero, QStringLiteral("IVA")})
            .split(QStringLiteral("\r\n"));
    QStringList bloques;
    for (const QString& l : impreso) {
        const QString x = l.simplified();
        if (x.contains(QStringLiteral(" al 21%:")) || x.startsWith(QStringLiteral("R.Eq.")))
            bloques << x;
    }
    EXPECT_EQ(bloques, c.bloque) << impreso.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, CierreContRecargoTest,
    ::testing::Values(
        // 9.50 at 21 % with 5.2 %: 2.00 of VAT and 0.49 of surcharge, 11.99.
        Cierre_Recargo {"ConRecargo", {{"B2", 1, 9.50, 21}}, true,
                        {"Base al 21%: 9.50", "IVA al 21%: 2.00", "R.Eq. al 5.2%: 0.49", "Importe al 21%: 11.99"}},
        Cierre_Recargo {"SinRecargo", {{"B2", 1, 9.50, 21}}, false,
                        {"Base al 21%: 9.50", "IVA al 21%: 2.00", "Importe al 21%: 11.50"}}),
    [](const ::testing::TestParamInfo<Cierre_Recargo>& i) { return std::string(i.param.nombre); });

} // namespace
