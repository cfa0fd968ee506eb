#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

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

// Under a time limit, a built-in function is one step of the engine however long it runs: each
// call is weighed before it runs. Every built-in scalar of the engine, on texts of 2 MB and 1 MB
// in the orders that make them compare longest, ends or is stopped and named as past the time;
// those that would compare them for minutes are refused before they run (foreseen, not timed out),
// and nothing changes.
TEST(TimeBound, EveryBuiltInOnLongTextsEndsOrIsStopped)
{
    testing_support::TempDataFolder folder;
    auto db = platform::Database::create(folder.file(QStringLiteral("Prueba.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (A TEXT)")));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T VALUES ('uno')")));
    const qint64 mb = qint64(1) << 20;
    const QString largo(2000000, u'a');                          // 2 MB
    const QString casiIgual = QString(1000000, u'a') + u'b';     // found at no place of it
    const QString otroPrimero = QString(1000000, u'b') + u'a';   // its 'a' last of all

    // Those the engine would run for minutes: stopped before they run.
    const struct {
        const char* caso;
        QString sentencia;
        QVariantList valores;
    } largas[] = {
        {"instr", QStringLiteral("UPDATE T SET A = instr(?, ?)"), {largo, casiIgual}},
        {"replace", QStringLiteral("UPDATE T SET A = replace(?, ?, 'x')"), {largo, casiIgual}},
        {"trim", QStringLiteral("UPDATE T SET A = trim(?, ?)"), {largo, otroPrimero}},
        {"instr de lo que da printf",
         QStringLiteral("UPDATE T SET A = instr(printf('%.*c', 2000000, 'a'), printf('%.*c', 1000000, 'a') || 'b')"), {}},
    };
    for (const auto& c : largas) {
        SCOPED_TRACE(c.caso);
        TimeBound limite(*db, 2000, 64 * mb, 512 * mb);
        EXPECT_FALSE(db->execute(c.sentencia, c.valores));
        EXPECT_EQ(limite.failure(), TimeBound::Passed::Foreseen);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT A FROM T")).toString(), QStringLiteral("uno"));
    }

    // Every one of them, in three orders of the long texts.
    std::vector<std::pair<QString, int>> funciones;
    {
        auto rs = db->openRecordset(QStringLiteral("SELECT DISTINCT name, narg FROM pragma_function_list WHERE builtin "
                                                   "AND type = 's' AND narg <> 0 ORDER BY name, narg"));
        ASSERT_TRUE(rs);
        for (; !rs->eof(); rs->moveNext())
            funciones.emplace_back(rs->text(QStringLiteral("name")), int(rs->value(QStringLiteral("narg")).toLongLong()));
    }
    ASSERT_GT(funciones.size(), size_t(50));
    const QVariantList ordenes[] = {{largo, casiIgual}, {largo, otroPrimero}, {casiIgual, largo}};
    qint64 masLenta = 0;
    QString cualMasLenta;
    for (const auto& [nombre, argumentos] : funciones) {
        const int n = argumentos < 0 ? 3 : std::min(argumentos, 3);
        for (const QVariantList& orden : ordenes) {
            QStringList marcas;
            QVariantList valores;
            for (int i = 0; i < n; ++i) {
                marcas << QStringLiteral("?");
                valores << orden.value(std::min(i, 1));
            }
            const QString sentencia = QStringLiteral("UPDATE T SET A = typeof(%1(%2))").arg(nombre, marcas.join(u','));
            SCOPED_TRACE(sentencia.toStdString());
            TimeBound limite(*db, 2000, 64 * mb, 512 * mb);
            QElapsedTimer reloj;
            reloj.start();
            const bool hecha = db->execute(sentencia, valores);
            if (reloj.elapsed() > masLenta) {
                masLenta = reloj.elapsed();
                cualMasLenta = sentencia;
            }
            // Ended, refused by the function itself, or stopped and named: never left running.
            if (!hecha && limite.failure() == TimeBound::Passed::None)
                EXPECT_FALSE(db->lastError().isEmpty());
            ASSERT_TRUE(db->execute(QStringLiteral("UPDATE T SET A = 'uno'")));
        }
    }
    std::printf("%zu built-in functions; the slowest call: %lld ms (%s)\n", funciones.size(), masLenta,
                qPrintable(cualMasLenta));
}

// The wrapped functions give what they give unwrapped: the engine's (JSON nests, aggregates of
// the same name stay aggregates, the engine's own control functions stay its own) and the
// program's (its LIKE with '*', '?', lists, accents and 'ñ' folded, its Jet functions); a call
// that takes milliseconds runs, whatever the length of its texts; and once the limit ends, the
// functions are what they were.
TEST(TimeBound, WrappedBuiltInsGiveTheEnginesResults)
{
    testing_support::TempDataFolder folder;
    auto db = platform::Database::create(folder.file(QStringLiteral("Prueba.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (A TEXT, N REAL)")));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T VALUES ('O''Brien', 1.25), ('otro', 7)")));
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE U (A TEXT)")));
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO U VALUES ('Aceite oliva 1L'), ('Café molido'), ('Ñandú de peluche'), "
                                           "('Nandu de trapo'), ('50% menos')")));
    const struct {
        const char* consulta;
        const char* resultado;
    } casos[] = {
        {"SELECT json_array(json_object('a', 1), json('[2]'))", "[{\"a\":1},[2]]"},
        {"SELECT json_extract(json_set('{\"a\":1}', '$.b', json('[3]')), '$.b')", "[3]"},
        {"SELECT max(N) FROM T", "7"},
        {"SELECT max(1, 5, 3) || min(4, 2)", "52"},
        {"SELECT group_concat(upper(A), '+') FROM T", "O'BRIEN+OTRO"},
        {"SELECT coalesce(NULL, replace(A, '''', '-')) FROM T LIMIT 1", "O-Brien"},
        {"SELECT iif(instr(A, 'B') > 0, substr(A, 3), 'no') FROM T LIMIT 1", "Brien"},
        {"SELECT round(N, 1) || ' ' || printf('%.2f', N) FROM T LIMIT 1", "1.3 1.25"},
        {"SELECT count(*) FROM T WHERE A LIKE 'o%' AND A GLOB '*r*'", "2"},
        {"SELECT date('2026-12-16', '+1 day')", "2026-12-17"},
        {"SELECT typeof(randomblob(4)) || length(zeroblob(3))", "blob3"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE 'aceite*'", "Aceite oliva 1L"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE 'ace?te%'", "Aceite oliva 1L"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE '[a]ceite*'", "Aceite oliva 1L"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE '[!a-m]*'", "Ñandú de peluche|Nandu de trapo|50% menos"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE '%cafe%'", "Café molido"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE '%CAFÉ%'", "Café molido"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE '%ñandu%'", "Ñandú de peluche"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE 'NANDÚ*'", "Nandu de trapo"},
        {"SELECT group_concat(A, '|') FROM U WHERE A LIKE '%!%%' ESCAPE '!'", "50% menos"},
        {"SELECT UCase('ñandú') || LCase('ÁÉ') || Len('café') || Mid('abcdef', 2, 3) || Mid('abc', 2) || Left('abc', 2) "
         "|| Right('abc', 1)",
         "ÑANDÚáé4bcdbcabc"},
        {"SELECT Val('12abc') + Int(2.7) + Year('2026-12-17') + Month('2026-12-17 10:00:00') + Day('2026-12-17')", "2069"},
        {"SELECT length(nullif(printf('%.*c', 30000, 'a'), printf('%.*c', 30000, 'b')))", "30000"},
        {"SELECT instr(printf('%.*c', 30000, 'a'), printf('%.*c', 30000, 'b'))", "0"},
        {"SELECT instr(printf('%.*c', 30000, 'a') || 'b', printf('%.*c', 29999, 'a') || 'b')", "2"},
        {"SELECT length(json_object(printf('%.*c', 30000, 'a'), printf('%.*c', 30000, 'b')))", "60007"},
        {"SELECT length(replace(printf('%.*c', 30000, 'a'), printf('%.*c', 30000, 'b'), 'x'))", "30000"},
        {"SELECT length(substr(printf('%.*c', 30000, 'a'), 2, 30000))", "29999"},
        {"SELECT length(trim(printf('%.*c', 30000, 'a'), printf('%.*c', 30000, 'b')))", "30000"},
        {"SELECT printf('%.*c', 30000, 'a') LIKE printf('%.*c', 30000, 'a')", "1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.consulta);
        const QString sinLimite = db->scalar(QString::fromUtf8(c.consulta)).toString();
        EXPECT_EQ(sinLimite, QString::fromUtf8(c.resultado));
        {
            TimeBound limite(*db, 5000, qint64(64) << 20, qint64(512) << 20);
            EXPECT_EQ(db->scalar(QString::fromUtf8(c.consulta)).toString(), sinLimite);
            EXPECT_EQ(limite.failure(), TimeBound::Passed::None);
        }
        EXPECT_EQ(db->scalar(QString::fromUtf8(c.consulta)).toString(), sinLimite);
    }
}
