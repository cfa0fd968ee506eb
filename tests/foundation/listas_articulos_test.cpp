/*
 * Checks the in-memory lists of article descriptions and barcodes read from the Arts table of
 * "Ventas.mdb". Each test builds that database in a temporary data folder, calls
 * Carga_Listas_Articulos and looks at the lists through their accessors. The load only asks for a
 * reading; the rows are fetched when an accessor next needs them, so the order of loads, table
 * changes and accesses matters. The lists are shared by the whole process and keep their contents
 * when a reading fails.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/listas_articulos.h"
#include "platform/database.h"

using namespace Basico;

namespace {

// "Ventas.mdb" with an Arts table holding (CBarras, Concepto) rows; a null QVariant is Null.
void creaArts(const testing_support::TempDataFolder& folder, const std::vector<std::pair<QVariant, QVariant>>& filas)
{
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral(
        "CREATE TABLE Arts (CInt LONG, CBarras VARCHAR(50), Concepto VARCHAR(100), PVPMon1 FLOAT, PVPMon2 FLOAT)")));
    int cint = 0;
    // Values are bound as parameters, so a null QVariant is stored as Null and not as empty text.
    for (const auto& [codigo, concepto] : filas)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Arts VALUES (?, ?, ?, 1.5, 1.5)"), {++cint, codigo, concepto}));
}

QString cod(const char* codigo)
{
    // leftJustified pads but does not cut, so a code longer than the fixed length must be passed
    // already shortened.
    return QString::fromLatin1(codigo).leftJustified(Largo_Codigo_Lista, u' ');
}

} // namespace

TEST(ListasArticulos, BothListsInTextOrderWithCodesInTwentyFiveCharacters)
{
    testing_support::TempDataFolder folder;
    creaArts(folder, {{"8400000000017", "zapato"},
                      {"123456789012345678901234567890", QStringLiteral("Álbum")},
                      {QVariant(), QVariant()},
                      {"b2", "abrigo"},
                      {"B1", "Bolso"}});
    Carga_Listas_Articulos();
    // The count leaves out entry zero, so five rows give lists of six entries.
    EXPECT_EQ(Num_Articulos_Listas(), 5);
    // The first empty text is entry zero and the second is the Null row. Case and accents do not
    // affect the order: abrigo, Álbum, Bolso.
    EXPECT_EQ(Conceptos_Articulos(), QStringList({"", "", "abrigo", QStringLiteral("Álbum"), "Bolso", "zapato"}));
    // The thirty-digit code keeps its first 25 characters, and the Null code becomes 25 blanks.
    EXPECT_EQ(Codigos_Barras_Articulos(),
              QStringList({cod(""), cod(""), cod("1234567890123456789012345"), cod("8400000000017"), cod("B1"), cod("b2")}));
}

TEST(ListasArticulos, EmptyTableLeavesOnlyEntryZero)
{
    testing_support::TempDataFolder folder;
    // One row is loaded first, so the empty result below must come from a new reading and not from
    // lists that were never filled.
    creaArts(folder, {{"1", "uno"}});
    Carga_Listas_Articulos();
    ASSERT_EQ(Num_Articulos_Listas(), 1);

    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Arts")));
    Carga_Listas_Articulos();
    EXPECT_EQ(Num_Articulos_Listas(), 0);
    // Entry zero remains even with no rows, so the size is one more than the count.
    EXPECT_EQ(Conceptos_Articulos().size(), 1);
    EXPECT_EQ(Codigos_Barras_Articulos().size(), 1);
}

// The lists are read when first needed, not when a load is asked for, and through the indexes.
TEST(ListasArticulos, ReadWhenFirstNeeded)
{
    testing_support::TempDataFolder folder;
    creaArts(folder, {{"1", "uno"}});
    Carga_Listas_Articulos();
    EXPECT_EQ(Num_Articulos_Listas(), 1);
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Arts (CBarras, Concepto) VALUES ('2', 'dos')")));
    // The lists were already read by the access above, so the new row stays unseen until another
    // load.
    EXPECT_EQ(Num_Articulos_Listas(), 1) << "no load asked for";
    Carga_Listas_Articulos();
    // This row goes in after the load but before any access, and "tres" still appears below.
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Arts (CBarras, Concepto) VALUES ('3', 'tres')")));
    EXPECT_EQ(Conceptos_Articulos(), QStringList({"", "dos", "tres", "uno"})) << "read at first use";

    // On a file with the layout's indexes neither list is sorted as a whole.
    for (const char* sql : {"CREATE INDEX IX_Arts_Concepto ON Arts (Concepto)", "CREATE INDEX IX_Arts_CBarras ON Arts (CBarras)"})
        ASSERT_TRUE(db->execute(QString::fromLatin1(sql)));
    for (const char* sql : {"SELECT Concepto FROM Arts ORDER BY Concepto", "SELECT CBarras FROM Arts ORDER BY CBarras"}) {
        auto plan = db->openRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(sql));
        ASSERT_TRUE(plan && !plan->eof());
        EXPECT_FALSE(plan->text(QStringLiteral("detail")).contains(QStringLiteral("TEMP B-TREE")))
            << plan->text(QStringLiteral("detail")).toStdString();
    }
}

TEST(ListasArticulos, UnreadableDatabaseLeavesTheListsAsTheyWere)
{
    testing_support::TempDataFolder folder;
    creaArts(folder, {{"1", "uno"}, {"2", "dos"}});
    Carga_Listas_Articulos();
    // These accesses also force the pending reading while the table still exists; without them
    // there would be no earlier contents to keep.
    const QStringList conceptos = Conceptos_Articulos();
    const QStringList codigos = Codigos_Barras_Articulos();

    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Arts")));
    // The connection is released before the file is removed further down, since Windows may refuse
    // to delete an open file.
    db.reset();
    Carga_Listas_Articulos();   // no table
    EXPECT_EQ(Num_Articulos_Listas(), 2);
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Ventas.mdb"))));
    Carga_Listas_Articulos();   // no database, none created
    // The failed reading must not leave a new, empty database in place of the missing one.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Ventas.mdb"))));
    EXPECT_EQ(Num_Articulos_Listas(), 2);
    EXPECT_EQ(Conceptos_Articulos(), conceptos);
    EXPECT_EQ(Codigos_Barras_Articulos(), codigos);
}
