// 200,000 rows inserted into and read back from a yearly file's ticket lines (the program's
// creation code, current layout and indexes) through platform::Query prepared once, against the
// same work in raw SQLite on a kept connection, measured in the same run (wall time, one pass
// each).
// Goal: insert and forward-only read each within 2 times the floor. The Recordset read whole is shown
// without a goal: it holds every row in memory and moves by field name, the form kept for the
// few callers that go back and forth; a list reads forward only.
// Runs of 17 Dec 2026, evening (Release, pinned to core 7, the default size; the generated money
// test on the other cores, load 7-8): insert 0.94 and 1.08 (1.34 s against 1.41 s, 1.29 s against
// 1.19 s), forward-only read 0.66 and 0.66: within their goals in both; the whole read through
// Recordset 5.99 and 6.27 (687 ms against 115 ms; no goal: it keeps every value of every row as a
// variant, looked up by name). The floor's read goes first, on its own file.
// Usage: bench_rows_read_insert [rows]
#include <QTemporaryDir>

#include "shop_data.h"

namespace {

const char* const kInsert = "INSERT INTO DetTicket (Numero, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, "
                            "Serie, Tasa) VALUES (?, ?, ?, ?, ?, '0', ?, '', ?)";
const char* const kRead = "SELECT Numero, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Tasa FROM DetTicket";

QString conceptText(int i) { return QStringLiteral("Artículo número %1").arg(i % 100000); }

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("2026.mdb"));
    const QString raw = dir.filePath(QStringLiteral("2025.mdb"));
    shopdata::makeYear(ours, 0);
    shopdata::makeYear(raw, 0);
    // The texts are made outside the timings: both sides bind the same values.
    QStringList codes, concepts;
    for (int i = 0; i < rows; ++i) {
        codes << shopdata::barcode(i % 100000);
        concepts << conceptText(i);
    }
    QElapsedTimer timer;

    timer.start();
    {
        sqlite3* db = shopdata::rawOpen(raw);
        shopdata::rawExec(db, "BEGIN IMMEDIATE");
        sqlite3_stmt* st = shopdata::rawPrepare(db, kInsert);
        for (int i = 0; i < rows; ++i) {
            const QByteArray c = codes[i].toUtf8();
            const QByteArray t = concepts[i].toUtf8();
            sqlite3_bind_int64(st, 1, i / 10 + 1);
            shopdata::rawBindText(st, 2, c);
            shopdata::rawBindText(st, 3, t);
            shopdata::rawBindLineAmounts(st, 4);
            sqlite3_bind_double(st, 7, 21);
            shopdata::rawStep(db, st);
        }
        sqlite3_finalize(st);
        shopdata::rawExec(db, "COMMIT");
        sqlite3_close(db);
    }
    const double rawInsert = double(timer.nsecsElapsed()) / 1000.0;

    timer.restart();
    {
        auto db = platform::Database::open(ours);
        platform::Transaction t(*db);
        auto q = db->prepare(QString::fromLatin1(kInsert));
        const QVariant two(QStringLiteral("2")), price(QStringLiteral("1.5")), total(QStringLiteral("3"));
        for (int i = 0; i < rows; ++i)
            if (!q->exec({i / 10 + 1, codes[i], concepts[i], two, price, total, 21.0}))
                shopdata::die(q->lastError());
        if (!t.commit())
            shopdata::die(db->lastError());
    }
    const double insert = double(timer.nsecsElapsed()) / 1000.0;

    double sum = 0;
    long chars = 0;
    timer.restart();
    {
        sqlite3* db = shopdata::rawOpen(raw);
        sqlite3_stmt* st = shopdata::rawPrepare(db, kRead);
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += double(sqlite3_column_int64(st, 0)) + sqlite3_column_double(st, 6);
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).size();
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).size();
            sum += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4))).toDouble();
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    const double rawRead = double(timer.nsecsElapsed()) / 1000.0;

    timer.restart();
    {
        auto db = platform::Database::open(ours);
        auto q = db->prepare(QString::fromLatin1(kRead));
        while (q->next()) {
            sum += double(q->integer(0)) + q->number(6);
            chars += q->text(1).size() + q->text(2).size();
            sum += q->number(4);
        }
    }
    const double read = double(timer.nsecsElapsed()) / 1000.0;

    timer.restart();
    {
        auto db = platform::Database::open(ours);
        auto rs = db->openRecordset(QString::fromLatin1(kRead));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            sum += rs->number(QStringLiteral("Numero")) + rs->number(QStringLiteral("Tasa"));
            chars += rs->text(QStringLiteral("CBarras")).size() + rs->text(QStringLiteral("Concepto")).size();
            sum += rs->number(QStringLiteral("PVPMon1"));
        }
    }
    const double whole = double(timer.nsecsElapsed()) / 1000.0;

    std::printf("%d rows (check %.0f, %ld characters)\n", rows, sum, chars);
    shopdata::report("insert, Query prepared once, one transaction (total)", insert, rawInsert, 2.0);
    shopdata::report("read forward-only, Query (total)", read, rawRead, 2.0);
    shopdata::report("read whole, Recordset (total)", whole, rawRead);
    return 0;
}
