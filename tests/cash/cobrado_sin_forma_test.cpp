// A sale saved collected names the method of the list that took it (the box empty or a method
// typed that is not on the list is reachable with "Cobro total" off): the save refuses any other.
#include "dias_tienda_fixture.h"

#include "reports/InfVentas.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

struct SinFormaCaso {
    const char* nombre;
    const char* forma;     // as the invoice's method box held it
    const char* rechazo;   // the save's message; nullptr: saved
};

void PrintTo(const SinFormaCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class CobradoSinFormaTest : public DiasTiendaTest, public ::testing::WithParamInterface<SinFormaCaso> {};

const SinFormaCaso kSinFormaCasos[] = {
    {"SinForma", "", "sin"},
    {"SoloEspacios", "  ", "sin"},
    {"FormaQueNoEstaEnLaLista", "Bizum", "Bizum"},
    {"FormaEnMinusculas", "efectivo", "efectivo"},
    {"FormaDeLaLista", "Efectivo", nullptr},
};

// An invoice saved "Cobrado" names a method of the list, or its save refuses it and stores
// nothing; the sales report's columns add up to its day and its totals.
TEST_P(CobradoSinFormaTest, UnaVentaCobradaNombraSuForma)
{
    const SinFormaCaso& c = GetParam();
    const QDate dia(2025, 5, 14);
    a(dia, 10);
    caja({{"A1", 1, 10.00}}, {{QStringLiteral("Efectivo"), 1000}});
    auto f = documento("Fact", {{"A1", 1, 10.00, 21}}, c.forma, true);
    const auto r = Universal::Graba_Documento(f);
    if (c.rechazo) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QLatin1String(c.rechazo) == QLatin1String("sin")
                               ? Universal::kMsgDocCobradoSinForma
                               : Universal::kMsgDocFormaNoListada.arg(QString::fromLatin1(c.rechazo)));
        EXPECT_EQ(ultimo("Fact"), 0);
    } else {
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    const Cifras cifras = lee(dia);
    const qint64 venta = c.rechazo ? 1000 : 2210;
    EXPECT_EQ(cifras.Ventas, venta);
    EXPECT_EQ(cifras.Caja, venta);
    ASSERT_TRUE(cifras.Informe_Total);
    EXPECT_EQ(*cifras.Informe_Total, venta);
    EXPECT_EQ(cifras.Informe, (std::map<QString, qint64> {{QStringLiteral("Efectivo"), venta}}));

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
