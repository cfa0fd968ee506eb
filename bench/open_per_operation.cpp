// What opening the database for every operation costs, as the system does it: N times
// (open, one indexed lookup, close) against the same N lookups on one kept connection.
// Usage: bench_open_per_operation [iterations] [rows]
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/database.h"

namespace {

// Fills a scratch table with an indexed text key, prints the lookup's query plan, then times one
// key sequence twice: with a connection opened and dropped in each pass, and with a single
// connection. Filling and lookups both build keys as the row number padded to six digits, so 42
// gives "000042".
QString code(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }

} // namespace

int main(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 20000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ventas.mdb"));
    {
        QString error;
        auto db = platform::Database::create(path, &error);
        if (!db) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        db->execute(QStringLiteral("CREATE TABLE Arts (Codigo VARCHAR(30), Concepto VARCHAR(100), PVP SINGLE)"));
        db->execute(QStringLiteral("CREATE INDEX IxCodigo ON Arts (Codigo)"));
        // One transaction spans the whole fill; without it each INSERT would commit on its own.
        platform::Transaction tx(*db);
        for (int i = 0; i < rows; ++i)
            db->execute(QStringLiteral("INSERT INTO Arts VALUES (?, ?, ?)"),
                        {code(i), QStringLiteral("Artículo %1").arg(i), i * 0.5});
        tx.commit();
        // Shows whether the lookup goes through IxCodigo; a table scan would make both timings
        // grow with the rows.
        auto plan = db->openRecordset(QStringLiteral("EXPLAIN QUERY PLAN SELECT Concepto FROM Arts WHERE Codigo = ?"),
                                      {code(1)});
        for (; plan && !plan->eof(); plan->moveNext())
            std::printf("plan: %s\n", qPrintable(plan->text(QStringLiteral("detail"))));
    }

    const QString lookup = QStringLiteral("SELECT Concepto FROM Arts WHERE Codigo = ?");
    // Both loops add to this, so when every lookup succeeds 2000 iterations print 4000 found.
    int found = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < iterations; ++i) {
        auto db = platform::Database::open(path);
        // The stride scatters the keys: with 20000 rows, i = 3 reads 23757 % 20000 = 3757.
        found += db && db->scalar(lookup, {code((i * 7919) % rows)}).isValid();
    }
    const double perOpen = double(timer.nsecsElapsed()) / iterations / 1000.0;

    timer.restart();
    {
        // Opened inside the timing, so this one open is spread over all the lookups.
        auto db = platform::Database::open(path);
        for (int i = 0; i < iterations; ++i)
            found += db->scalar(lookup, {code((i * 7919) % rows)}).isValid();
    }
    const double perKept = double(timer.nsecsElapsed()) / iterations / 1000.0;

    std::printf("%d rows, %d lookups (%d found)\n", rows, iterations, found);
    std::printf("open + lookup + close: %10.1f us each\n", perOpen);
    std::printf("lookup on a kept connection: %4.1f us each\n", perKept);
    std::printf("ratio: %.1f\n", perKept > 0 ? perOpen / perKept : 0.0);
    return 0;
}
