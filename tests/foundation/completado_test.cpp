/*
 * Checks Empiezan_Por, which returns the values of a column that begin with a typed prefix, in the
 * column's own order. creaArts fills a small Ventas.mdb with awkward values, and a table of
 * prefixes states what each must find. A second test asks for values when the database is absent.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/completado.h"
#include "platform/database.h"

using namespace Basico;

namespace {

// "Ventas.mdb" with an Arts table holding these concepts (a null QVariant is Null), indexed.
void creaArts(const testing_support::TempDataFolder& folder, const QVariantList& conceptos)
{
    // Created in the temporary data folder, where Empiezan_Por finds it without being given a
    // path.
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Arts (CInt LONG, Concepto VARCHAR(100))")));
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE INDEX Arts_Concepto ON Arts (Concepto)")));
    int cint = 0;
    for (const QVariant& concepto : conceptos)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Arts VALUES (?, ?)"), {++cint, concepto}));
}

} // namespace

TEST(Completado, ValuesThatBeginWithWhatIsTypedInTheColumnsOrder)
{
    testing_support::TempDataFolder folder;
    // Inserted out of order on purpose, with a Null, an empty text, a pair differing only in case
    // and a literal percent sign.
    creaArts(folder, {"zapato", QStringLiteral("Álbum"), QVariant(), "", "abrigo", "ALFOMBRA", "alfombra", "Bolso",
                      "nuez", QStringLiteral("ñandú"), "al%go", "nzz"});
    // For "a" the percent sign sorts before letters and "Á" counts as "a", hence "al%go", "Álbum",
    // "ALFOMBRA". An empty prefix finds nothing, not everything.
    const struct {
        const char* prefijo;
        QStringList valores;
    } casos[] = {
        {"a", {"abrigo", "al%go", QStringLiteral("Álbum"), "ALFOMBRA"}},   // accents and case ignored, one of equals
        {"AL", {"al%go", QStringLiteral("Álbum"), "ALFOMBRA"}},
        {"al%", {"al%go"}},                                                   // no wildcards
        {"alb", {QStringLiteral("Álbum")}},
        {"n", {"nuez", "nzz"}},                                              // 'ñ' is not 'n'
        {"ñ", {QStringLiteral("ñandú")}},
        {"x", {}},
        {"", {}},
    };
    for (const auto& c : casos) {
        QStringList valores = Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("Concepto"), QString::fromUtf8(c.prefijo));
        EXPECT_EQ(valores.size(), c.valores.size()) << c.prefijo;
        // Stops at the shorter list, so a wrong count is reported without reading past the end.
        // Case is ignored because either "ALFOMBRA" or "alfombra" may stand for the pair.
        for (int i = 0; i < valores.size() && i < c.valores.size(); ++i)
            EXPECT_EQ(valores[i].compare(c.valores[i], Qt::CaseInsensitive), 0) << c.prefijo << " " << i;
    }
    // The limit of 2 keeps the first two of the four matches for "a".
    EXPECT_EQ(Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("Concepto"), QStringLiteral("a"), 2),
              (QStringList{"abrigo", "al%go"}))
        << "a few rows, never the whole table";
}

TEST(Completado, NothingWithoutTheFile)
{
    testing_support::TempDataFolder folder;
    // No Ventas.mdb was created here; the answer must be an empty list.
    EXPECT_TRUE(Empiezan_Por(QStringLiteral("Arts"), QStringLiteral("Concepto"), QStringLiteral("a")).isEmpty());
}
