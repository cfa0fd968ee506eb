/*
 * Checks composite and partitioned articles: how a code is classified, how the editor turns codes
 * into concepts and back, how component prices add up and which weightings are accepted. The
 * fixture stores a handful of articles that the database tests share, and their expected values
 * come from those rows. The validation test needs no database and works on component lists alone.
 */
#include "arts_fixture.h"
#include "masters/CArts.h"

namespace {

class CompuestosTest : public ArtsTest {
protected:
    // The base SetUp must run first, since it prepares what articulo() writes to. Article 1 can be
    // found by code C1 or reference R1 and is the one with prices in both currencies; article 4
    // has quotes in code and concept; article 5 has an empty code.
    void SetUp() override
    {
        ArtsTest::SetUp();
        articulo({{"cint", 1}, {"CBarras", "C1"}, {"Referencia", "R1"}, {"EsCompuesto", 1}, {"UdsOrigen", 2.5},
                  {"Concepto", "Lote"}, {"PVPMon1", 10}, {"PUCMon1", 6}, {"PVPMon2", 1664}, {"PUCMon2", 998}});
        articulo({{"cint", 2}, {"CBarras", "P1"}, {"EsCompuesto", 2}, {"Concepto", "Jamón"}, {"PVPMon1", 4},
                  {"PUCMon1", 2}});
        articulo({{"cint", 3}, {"CBarras", "N1"}, {"Concepto", "Tornillo"}});
        articulo({{"cint", 4}, {"CBarras", "O'B"}, {"EsCompuesto", 1}, {"Concepto", "Caja d'Or"}});
        articulo({{"cint", 5}, {"CBarras", ""}, {"Concepto", "Sin código"}, {"PVPMon1", 100}});
    }
};

} // namespace

// By code, then by reference; not found, empty and quoted codes.
TEST_F(CompuestosTest, ClaseYUnidadesBase)
{
    // The base units tell two cases apart: an article found without UdsOrigen gives 0, as P1 and
    // N1 do, while an unknown code gives 1. The type is 0 both for a plain article and for an
    // unknown one.
    const struct {
        const char* codigo;
        bool compuesto;
        int tipo;
        double base;
    } casos[] = {
        {"C1", true, 1, 2.5},   {"R1", true, 1, 2.5},  {"P1", true, 2, 0},   {"N1", false, 0, 0},
        {"X", false, 0, 1},     {"O'B", true, 1, 0},   {"'", false, 0, 1},
    };
    auto db = abre();
    ASSERT_TRUE(db);
    for (const auto& c : casos) {
        const QString codigo = QString::fromUtf8(c.codigo);
        EXPECT_EQ(CArts::EsCompuesto(*db, codigo), c.compuesto) << c.codigo;
        EXPECT_EQ(CArts::DevuelveTipoCompuesto(*db, codigo), c.tipo) << c.codigo;
        EXPECT_EQ(CArts::DevuelveUdsBase(*db, codigo), c.base) << c.codigo;
    }
    // The forms that open the file themselves answer the same.
    EXPECT_TRUE(CArts::EsCompuesto(QStringLiteral("R1")));
    EXPECT_EQ(CArts::DevuelveUdsBase(QStringLiteral("X")), 1);
}

// The editor's lookups: code to concept (by reference too), concept to code, lists without blanks.
TEST_F(CompuestosTest, BusquedasDelEditor)
{
    auto db = abre();
    ASSERT_TRUE(db);
    EXPECT_EQ(CArts::Concepto_De_Codigo(*db, QStringLiteral("R1")), QStringLiteral("Lote"));
    EXPECT_EQ(CArts::Concepto_De_Codigo(*db, QStringLiteral("O'B")), QStringLiteral("Caja d'Or"));
    EXPECT_FALSE(CArts::Concepto_De_Codigo(*db, QStringLiteral("ZZ")));
    EXPECT_EQ(CArts::Codigo_De_Concepto(*db, QStringLiteral("Caja d'Or")), QStringLiteral("O'B"));
    EXPECT_FALSE(CArts::Codigo_De_Concepto(*db, QStringLiteral("Sin código"))) << "an empty code is no answer";
    // Article 5 is missing here because its code is empty, yet its concept counts among the five
    // below.
    EXPECT_EQ(CArts::Codigos_Articulos(*db), (QStringList{"C1", "N1", "O'B", "P1"}));
    EXPECT_EQ(CArts::Conceptos_Articulos(*db).size(), 5);
}

// Composite: price times units; partitioned: times the weighting too; in the active currency.
TEST_F(CompuestosTest, PreciosDeLosComponentes)
{
    auto db = abre();
    ASSERT_TRUE(db);
    // A component carries its code, units and weighting. R1 is the same article as C1, reached by
    // reference, and NADA does not exist: its 9 units must add nothing.
    const std::vector<CArts::Componente> partes = {{QStringLiteral("C1"), {}, 2, 50},
                                                   {QStringLiteral("R1"), {}, 1, 25},
                                                   {QStringLiteral("P1"), {}, 1.5, 25},
                                                   {QStringLiteral("NADA"), {}, 9, 0}};
    // Type 1 ignores the weightings: 20 + 10 + 6 = 36 for sale and 12 + 6 + 3 = 21 for purchase.
    CArts::Precios_Componentes p = CArts::Calcula_Precios(*db, partes, 1, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(p.Venta, 10 * 2 + 10 + 4 * 1.5);
    EXPECT_DOUBLE_EQ(p.Compra, 6 * 2 + 6 + 2 * 1.5);
    // Type 2 applies them as percentages: 10 + 2.5 + 1.5 = 14.
    p = CArts::Calcula_Precios(*db, partes, 2, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(p.Venta, 10 * 2 * 0.5 + 10 * 0.25 + 4 * 1.5 * 0.25);
    // P1 has no price in the second currency and adds 0, which leaves the 2 + 1 units of article
    // 1.
    p = CArts::Calcula_Precios(*db, partes, 1, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(p.Venta, 1664 * 3);
    EXPECT_DOUBLE_EQ(p.Compra, 998 * 3);
}

TEST(CArts_Valida, Ponderaciones)
{
    using V = std::vector<double>;
    // Both rules hold for type 2 alone: weightings must add up to 100 (three times 33 gives 99, an
    // empty list 0), and 0.05 origin units are refused even with a full 100. Type 1 accepts the
    // same values.
    const struct {
        int tipo;
        double origen;
        V pesos;
        const char* mensaje;
    } casos[] = {
        {2, 1, {33.33, 33.33, 33.34}, ""},
        {2, 1, {60, 40}, ""},
        {2, 1, {33, 33, 33}, "La suma de los valores de las ponderaciones no es el 100%"},
        {2, 1, {}, "La suma de los valores de las ponderaciones no es el 100%"},
        {2, 0.05, {100}, "Las unidades del producto origen no son válidas."},
        {1, 0.05, {}, ""},
        {1, 1, {33, 33, 33}, ""},
    };
    for (const auto& c : casos) {
        std::vector<CArts::Componente> partes;
        for (double p : c.pesos)
            partes.push_back({QStringLiteral("A"), QString(), 1, p});
        EXPECT_EQ(CArts::Valida_Componentes(partes, c.tipo, c.origen), QString::fromUtf8(c.mensaje)) << c.tipo << " " << c.origen;
    }
}
