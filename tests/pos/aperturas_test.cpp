/*
 * Searches the fixture's drawer log by range of days and by seller, and checks both the rows found
 * and the count given for each seller.
 */
#include <gtest/gtest.h>

#include "pos/aperturas_fixture.h"

using pos_test::AperturasTest;

namespace {

TEST_F(AperturasTest, WholeDaysAndExactNames)
{
    const QStringList dependientes = Aperturas::Carga_Dependientes();
    EXPECT_EQ(dependientes, (QStringList {QStringLiteral("ANA"), QStringLiteral("LUIS")}));
    const QDate dia(2024, 3, 15);
    auto r = Aperturas::Busca_Aperturas(dia, dia, QString(), dependientes);
    ASSERT_TRUE(r);
    EXPECT_EQ(filas(*r), (QStringList {QStringLiteral("ANA|15/03/2024|09:30:07"), QStringLiteral("ana|15/03/2024|10:00:00"),
                                       QStringLiteral("LUIS|15/03/2024|23:59:59"), QStringLiteral("|15/03/2024|12:00:00")}));
    // Four rows are found but only two are counted: "ana" and the blank user equal no seller's
    // name exactly.
    EXPECT_EQ(r->totales, (std::vector<Aperturas::Total> {{QStringLiteral("ANA"), 1}, {QStringLiteral("LUIS"), 1}}));

    r = Aperturas::Busca_Aperturas(dia.addDays(-1), dia, QStringLiteral("ANA"), dependientes);
    EXPECT_EQ(r->filas.size(), 2u);
    EXPECT_EQ(r->totales.front().Aperturas, 2);
    r = Aperturas::Busca_Aperturas(dia, dia.addDays(-1), QString(), dependientes);
    EXPECT_TRUE(r->filas.empty());
    // The quotes must count as part of the name; pasted into the SQL text they would make the
    // condition true for every row.
    r = Aperturas::Busca_Aperturas(dia, dia, QStringLiteral("' OR ''='"), dependientes);
    EXPECT_TRUE(r->filas.empty());
    // A seller with no opening found still gets a total, of 0.
    EXPECT_EQ(r->totales.back().Aperturas, 0);
}

} // namespace
