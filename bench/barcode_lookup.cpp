// An article found by its bar code among 100,000 in "Ventas.mdb" made by the program's creation
// code (current layout and indexes): through platform::Query prepared once on a kept connection,
// through Database::openRecordset on a kept connection, and opening the file for every lookup;
// each against the same lookups in raw SQLite on a kept connection, measured in the same run.
// Goal: the lookup prepared once within 2 times the floor (wall time). The other two ways are shown
// beside it without a goal: they measure what a caller pays for openRecordset or for opening the
// file each time.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size): at load 9, the kept query 1.02
// (26.4 us against 25.8 us) and 1.01 (26.4 us against 26.0 us), a recordset per lookup 2.91 and
// 2.72, the file opened per lookup 28.3 and 28.8; at load 15 (a build beside them), the kept query
// 0.55 (37.1 us against 67.0 us, the floor slowed by the build) and 1.02: within its goal in every run.
// Usage: bench_barcode_lookup [lookups] [articles]
#include <QTemporaryDir>

#include "shop_data.h"

int main(int argc, char** argv)
{
    const int lookups = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(path, articles);
    const QString sql = QStringLiteral("SELECT cint, Concepto, PVPMon1, Existencias FROM Arts WHERE CBarras = ?");
    {
        auto db = platform::Database::open(path);
        auto plan = db->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        plan->bind({shopdata::barcode(1)});
        while (plan->next())
            std::printf("plan: %s\n", qPrintable(plan->text(3)));
    }
    const auto code = [&](int i) { return shopdata::barcode(int((qint64(i) * 7919) % articles)); };
    long found = 0;
    QElapsedTimer timer;

    // The floor: raw SQLite, one statement prepared once on a kept connection.
    timer.start();
    {
        sqlite3* raw = shopdata::rawOpen(path);
        sqlite3_stmt* st = shopdata::rawPrepare(raw, sql.toUtf8().constData());
        for (int i = 0; i < lookups; ++i) {
            const QByteArray c = code(i).toUtf8();
            shopdata::rawBindText(st, 1, c);
            if (sqlite3_step(st) == SQLITE_ROW) {
                found += sqlite3_column_int64(st, 0) > 0;
                found += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).size() > 0;
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    const double floor = double(timer.nsecsElapsed()) / lookups / 1000.0;

    timer.restart();
    {
        auto db = platform::Database::open(path);
        auto q = db->prepare(sql);
        for (int i = 0; i < lookups; ++i) {
            q->bind({code(i)});
            if (q->next()) {
                found += q->integer(0) > 0;
                found += q->text(1).size() > 0;
            }
        }
    }
    const double query = double(timer.nsecsElapsed()) / lookups / 1000.0;

    timer.restart();
    {
        auto db = platform::Database::open(path);
        for (int i = 0; i < lookups; ++i) {
            auto rs = db->openRecordset(sql, {code(i)});
            if (rs && !rs->eof()) {
                found += rs->value(QStringLiteral("cint")).toLongLong() > 0;
                found += rs->text(QStringLiteral("Concepto")).size() > 0;
            }
        }
    }
    const double recordset = double(timer.nsecsElapsed()) / lookups / 1000.0;

    const int opens = std::min(lookups, 2000);
    timer.restart();
    for (int i = 0; i < opens; ++i) {
        auto db = platform::Database::open(path);
        found += db && db->scalar(sql, {code(i)}).isValid();
    }
    const double perOpen = double(timer.nsecsElapsed()) / opens / 1000.0;

    std::printf("%d articles, %d lookups (%ld hits)\n", articles, lookups, found);
    shopdata::report("Query prepared once, kept connection", query, floor, 2.0);
    shopdata::report("openRecordset per lookup, kept connection", recordset, floor);
    shopdata::report("open + lookup + close per lookup", perOpen, floor);
    return 0;
}
