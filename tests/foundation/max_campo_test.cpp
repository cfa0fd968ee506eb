/*
 * Checks that Max_Campo gives the highest value of a numeric field in a database of the data
 * folder, named by file, table and field. When there is nothing to read, because the table is
 * empty or the file, table or field does not exist, the result is 0 and not an error.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"

using namespace Basico;

namespace {

// A yearly database with an empty "Entregas_Saldo" and a "Movimientos" holding ids 3, 41 and 7.
void creaBase(const QString& path)
{
    auto db = platform::Database::create(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Movimientos (ID LONG, Concepto VARCHAR(50))")));
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Entregas_Saldo (ID LONG)")));
    // The highest id is neither first nor last, so returning either end of the table would fail.
    for (int id : {3, 41, 7})
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Movimientos (ID, Concepto) VALUES (?, ?)"),
                                {id, QStringLiteral("x")}));
}

} // namespace

TEST(MaxCampo, HighestIdOrZero)
{
    testing_support::TempDataFolder datos;
    creaBase(datos.file(QStringLiteral("2016.mdb")));
    // The second case shows that a leading backslash and the case of the names make no difference.
    const struct {
        const char* base;
        const char* tabla;
        const char* campo;
        qint64 maximo;
    } cases[] = {
        {"2016.mdb", "Movimientos", "ID", 41},
        {"\\2016.MDB", "movimientos", "id", 41},
        {"2016.mdb", "Entregas_Saldo", "ID", 0},
        {"2017.mdb", "Movimientos", "ID", 0},
        {"2016.mdb", "NoHay", "ID", 0},
        {"2016.mdb", "Movimientos", "NoHay", 0},
        // Names that are not plain names never reach a statement.
        {"2016.mdb", "Movimientos; DROP TABLE Movimientos", "ID", 0},
        {"2016.mdb", "Movimientos", "ID) FROM Movimientos --", 0},
        {"2016.mdb", "", "ID", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Max_Campo(QString::fromUtf8(c.base), QString::fromUtf8(c.tabla), QString::fromUtf8(c.campo)),
                  c.maximo)
            << c.base << " " << c.tabla << " " << c.campo;
    }
    // Asked again after the cases with SQL inside the names: 41 shows that the table and its rows
    // are still there.
    EXPECT_EQ(Max_Campo(QStringLiteral("2016.mdb"), QStringLiteral("Movimientos"), QStringLiteral("ID")), 41);
    // A failed open never creates the file.
    EXPECT_FALSE(QFileInfo::exists(datos.file(QStringLiteral("2017.mdb"))));
}
