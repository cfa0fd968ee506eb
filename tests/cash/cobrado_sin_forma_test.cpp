// An invoice stored collected under a method the list lacks (as older versions let the desk save
// it with "Cobro total" off): every reader takes that money as the shop's cash, so the sales
// report's columns add up to its day and its totals, and the closing books it to the cash box.
#include "dias_tienda_fixture.h"

#include "reports/InfVentas.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

struct SinFormaCaso {
    const char* nombre;
    const char* forma;   // as the invoice's method box held it
};

void PrintTo(const SinFormaCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class CobradoSinFormaTest : public DiasTiendaTest, public ::testing::WithParamInterface<SinFormaCaso> {};

const SinFormaCaso kSinFormaCasos[] = {
    {"FormaQueNoEstaEnLaLista", "Bizum"},
    {"FormaEnMinusculas", "efectivo"},
};

TEST_P(CobradoSinFormaTest, ElDineroEsDeLaCaja)
{
    const QDate dia(2025, 5, 14);
    a(dia, 10);
    caja({{"A1", 1, 10.00}}, {{QStringLiteral("Efectivo"), 1000}});
    auto f = documento("Fact", {{"A1", 1, 10.00, 21}}, GetParam().forma, true);
    const auto r = escritorio_test::graba(f);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const Cifras c = lee(dia);
    EXPECT_EQ(c.Ventas, 2210);
    EXPECT_EQ(c.Bancos, (std::map<QString, qint64> {{QStringLiteral("Caja"), 2210}}));
    EXPECT_EQ(c.Caja, 2210);
    ASSERT_TRUE(c.Informe_Total);
    EXPECT_EQ(*c.Informe_Total, 2210);
    EXPECT_EQ(c.Informe, (std::map<QString, qint64> {{QStringLiteral("Efectivo"), 2210}}));

    // The report's totals: each method's is the sum of its column, the grand total theirs.
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    const QStringList formas = InfVentas::Carga_Formas_Pago(*db);
    const InfVentas::Resultado v = InfVentas::Calcula_Informe(*db, dia, dia, false, formas);
    qint64 columnas = 0;
    for (const QString& t : v.Totales_Forma)
        columnas += Cierre2::Centimos(Basico::Numero_Tecleado(t));
    EXPECT_EQ(Cierre2::Centimos(Basico::Numero_Tecleado(v.Total_General)), columnas);

}

INSTANTIATE_TEST_SUITE_P(CobradoSinForma, CobradoSinFormaTest, ::testing::ValuesIn(kSinFormaCasos),
                         [](const ::testing::TestParamInfo<SinFormaCaso>& i) { return std::string(i.param.nombre); });

} // namespace
