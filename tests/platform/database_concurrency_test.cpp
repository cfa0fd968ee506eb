/*
 * Runs two copies of a helper program against one database file and checks that the numbers they
 * print are, taken together, 1 to 1000. The test process creates the counter table, holds the
 * write lock while both helpers start, then lets go and reads their output after they exit.
 */
#include "database_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include "common/child_process.h"

// Two tills taking numbers from one counter at the same time never get the same number.
TEST_F(DatabaseTest, TwoProcessesTakeDistinctNumbersFromOneCounter)
{
    auto db = createDb();
    ASSERT_TRUE(db);
    run(*db, {"CREATE TABLE Contadores (Tipo VARCHAR(10), Valor LONG)",
              "INSERT INTO Contadores VALUES ('Ticket', 0)"});
    // Both takers start their work together: the write lock is held until both are ready.
    ASSERT_TRUE(db->beginWrite());
    const QString taker = QCoreApplication::applicationDirPath() + "/counter_taker";
    QProcess first;
    QProcess second;
    for (QProcess* p : {&first, &second}) {
        // Each helper gets the database path and a count of 500, so 1000 numbers are expected in
        // all. The path differs in case from the Ventas.mdb created above.
        p->start(taker, {file("ventas.mdb"), "500"});
        ASSERT_TRUE(p->waitForStarted());
    }
    for (QProcess* p : {&first, &second})
        ASSERT_TRUE(testing_support::waitForLine(*p, testing_support::kReadyLine, QProcess::StandardOutput))
            << p->readAllStandardError().toStdString();
    ASSERT_TRUE(db->rollback());
    db.reset();

    QList<qint64> numbers;
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(300000));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines)
            if (!line.isEmpty())
                numbers << line.toLongLong();
    }
    ASSERT_EQ(numbers.size(), 1000);
    // 1000 different whole numbers with a minimum of 1 and a maximum of 1000 can only be the full
    // run, so together these checks rule out both repeats and gaps.
    const QSet<qint64> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), 1000);
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 1);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 1000);
    EXPECT_EQ(platform::Database::open(file("Ventas.mdb"))->scalar("SELECT Valor FROM Contadores").toInt(), 1000);
}
