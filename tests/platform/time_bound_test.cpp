#include <gtest/gtest.h>


#include "common/fixtures.h"
#include "platform/database.h"
#include "platform/time_bound.h"

using platform::TimeBound;

// A statement that passes a bound is stopped and the bound it passed named; what it would have
// changed is undone, and once the bound ends the connection works as before.
TEST(TimeBound, StopsAndNamesWhatPassesABound)
{
    testing_support::TempDataFolder folder;
    auto db = platform::Database::create(folder.file(QStringLiteral("Prueba.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (A TEXT)")));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T VALUES ('uno')")));
    const qint64 mb = qint64(1) << 20;
    const struct {
        const char* caso;
        QString sentencia;
        int ms;
        qint64 largo, memoria;
        TimeBound::Passed esperado;
    } casos[] = {
        {"sin fin", QStringLiteral("UPDATE T SET A = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c)"),
         100, 0, 0, TimeBound::Passed::Time},
        {"printf de 900 millones", QStringLiteral("UPDATE T SET A = printf('%.*c', 900000000, 'x')"), 5000, 64 * mb, 0,
         TimeBound::Passed::Length},
        {"format de 9 millones", QStringLiteral("UPDATE T SET A = format('%.*c', 9000000, 'x')"), 0, mb, 0, TimeBound::Passed::Length},
        {"printf que suma más de 1 MB", QStringLiteral("UPDATE T SET A = printf('%s%s%s', hex(zeroblob(200000)), hex(zeroblob(200000)), "
                                                       "hex(zeroblob(200000)))"),
         0, mb, 0, TimeBound::Passed::Length},
        {"randomblob de 400 millones", QStringLiteral("UPDATE T SET A = hex(randomblob(400000000))"), 5000, 64 * mb, 0,
         TimeBound::Passed::Length},
        {"memoria", QStringLiteral("UPDATE T SET A = hex(randomblob(20000000))"), 0, 0, 8 * mb, TimeBound::Passed::Memory},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            TimeBound limite(*db, c.ms, c.largo, c.memoria);
            EXPECT_FALSE(db->execute(c.sentencia));
            EXPECT_EQ(limite.failure(), c.esperado);
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT A FROM T")).toString(), QStringLiteral("uno"));
        // The engine's own printf is back, and so is its length.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT length(printf('%.*c', 2000000, 'x'))")).toLongLong(), 2000000);
    }
    // Within the bounds: printf as the engine writes it, NULL for a NULL format.
    TimeBound limite(*db, 5000, 64 * mb, 512 * mb);
    EXPECT_TRUE(db->execute(QStringLiteral("UPDATE T SET A = printf('%s-%05d', A, 42)")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT A FROM T")).toString(), QStringLiteral("uno-00042"));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT printf(NULL)")).isNull());
    EXPECT_EQ(limite.failure(), TimeBound::Passed::None);
}
