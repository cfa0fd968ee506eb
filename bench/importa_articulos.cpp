// Importing workbook rows into an article file of 100,000 (half the codes stored, half new) through
// the run the article import window starts (workbook read and every cell checked, connection,
// right, one search and one write per row (each changes its article), committed in writes of about
// 500 ms, each taking the next internal number, the waiting tills let in after each: none here),
// against the same searches and writes of the same rows (the same statements, columns and prices,
// the internal number read once) by prepared statements in one transaction in raw SQLite, the rows
// already in memory: the reading and check of the sheet and the commits are inside the import,
// never in the floor. A full sheet by default (1,048,576 rows), on a shop with its currency file;
// rounds that take turns, each from a copy of the same article file: the ratio of each round, the
// best of each side and the round of the highest ratio. Goal: 2 times the floor at most, in every
// round.
// A run after the merge (17 Dec 2026, pinned to core 6; bench_importacion on core 7 beside it, a
// build over cores 5-7 during its last round; load 2-8): rounds 2.29, 1.55, 3.42 (the last beside
// the build): not met, as below.
// Latest runs (17 Dec 2026, Release, pinned to core 6 with the other helpers' builds, tests and
// benches on the rest; two runs of five rounds of the default size each way, taking turns; wall
// time), since each commit's rows are read and checked before it takes the file and a stored
// article gets only the columns its row changes: rounds 2.26 2.53 1.97 2.20 2.48 (best of each
// 2.48: 52.6 s against 21.2 s; load 7.6-11.7), 2.67 2.33 2.21 2.32 2.16 (2.59: 61.4 s against
// 23.7 s; load 8.6-9.5): within 2 in 1 round of 10, median round 2.29; with the rows read ahead halved
// (32,768: still more than a commit writes here), 2.31 2.29 2.36 2.14 2.72 (2.14: 62.9 s against
// 29.4 s; load 9.0-9.7). The version before, on the same core in the runs around them: 1.51 2.67
// 2.74 2.24 2.37 (2.54; load 11.5-15.4), 2.82 2.76 2.74 2.20 2.17 (2.72; load 9.5-10.4): within 2
// in 1 of 10, median round 2.52. Still not met at this load, and not by the reading: the commits.
// Timed inside the import (a build with timers; one run of 400,000 rows, two rounds, load 7-9): 23
// and 27 commits, their writes 11.0 and 13.0 s, the commits themselves 3.1 and 5.1 s, the second
// reading of the sheet 1.9 and 2.1 s, against the floor's 8.6 and 10.2 s whole; strace of one round
// (the floor included): 505,262 page writes and 242 syncs. Every row of this sheet changes its
// article (each stored article takes a new description), so writing only the changed columns saves
// nothing here; a sheet that leaves descriptions and costs as stored writes far less (the till
// test's 200,000 rows after the import tool wrote the same: 5.0 s against 9.2 s before).
// Runs before (17 Dec 2026, Release, pinned to core 7 with the other helpers' builds, tests and
// benches on the rest, load 15-19; three runs of three rounds of the default size; wall time),
// since the import no longer sleeps 40 ms after each commit and sees the tills that wait instead:
// rounds 1.34 1.99 2.18 (best of each 1.94), 2.02 1.84 1.78 (1.78), 1.27 1.96 2.40 (1.70): within
// 2 in 6 rounds of 9, median round 1.96. The same runs of the version before, just before on
// the same core (load 10-33): 2.08 1.53 2.19 (2.08), 2.49 2.23 2.40 (2.40), 1.83 1.58
// 2.04 (1.80): within 2 in 3 of 9, median round 2.08. With the look for a waiting till every 32
// rows added, two runs (load 12-15, the second beside the whole test suite on the other cores):
// 1.40 2.18 2.41 (1.42), 2.06 2.85 2.05 (2.05). Still not in every round: the commits.
// strace, 400,000 rows, one round (the floor's writes included on both sides): 509,368 page
// writes and 270 syncs with the commits of 500 ms against 67,328 and 28 in one commit. The
// stored articles a sheet changes are spread over the whole table (and their descriptions over
// its index), so every commit of some thousands of rows touches most of their pages and writes
// each twice (the journal, then the file): about 6,000 writes a commit, some 3,000 pages, well
// within the 32 MB cache, so no spill adds to them. Longer commits would write fewer, but a
// till that waits would then wait for a longer commit to end.
// Last measured (16 Dec 2026, Release, 8 cores shared with other helpers' builds, benches and
// tests, load 24-29; one run of three rounds (741 s) of the default size; wall time, as measured
// here): rounds 3.10, 2.40, 5.61; best of each 3.10 (112.4 s against 36.3 s; the workbook read
// alone 12.5 s), above its goal in every round of this run: the import writes its file through the
// disk the other helpers' builds and tests were writing to, the floor's rows are in memory, and one
// round of the import took 266 s against 112 s in another. The run before (15 Dec 2026, load 11):
// rounds 1.15, 1.39, 1.02; best of each 1.30.
// The floor writes with the import's own page cache while it writes (32 MB), as a careful hand would.
// Runs before (17 Dec 2026, Release, pinned to two cores with another bench on one of them, load
// 21-25 on the machine; three runs of three rounds of the default size; wall time): rounds 2.01
// 1.55 2.06 (best of each 1.70: 29.4 s against 17.3 s), 2.28 2.76 2.37 (2.37), 2.28 2.48 1.89
// (2.13): within 2 in 2 rounds of 9, not met at this load. Why: the commits. The same program on
// 400,000 rows, one round each, a minute apart (load 21): 2.30 with its commits of about 500 ms
// (`400000 100000 1`), 1.49 with the whole run in one commit (`400000 100000 1 100000000`); the
// process wrote 410,122 pages (pwrite) against 67,328, with 22 commits more: each commit writes
// again, through the journal and into the file, every page its rows touched, and rows spread over
// the table and its indexes touch most of them in every commit. That, with the 40 ms gap after
// each, is what letting a waiting till in every half second costs; longer commits would keep the
// tills waiting longer. The rest is the sheet read twice (every cell checked before anything is
// written): callgrind, 100,000 rows: the import 17.4e9 instructions against the floor's 10.9e9
// (1.60), its statements the floor's (10.3e9), the sheet read twice 4.2e9 and its opening 0.8e9.
// Run before (17 Dec 2026, Release, pinned to a core of its own beside another bench on the next,
// load 18-20; three rounds of the default size; wall time): rounds 2.38, 1.48, 1.56, within 2 in 2
// of 3, the first above it; best of each 1.88 (27.6 s against 14.7 s; the workbook read alone
// 3.2 s); the round of the highest ratio 34.9 s against 14.7 s.
// Before the floor took that cache (17 Dec 2026, Release, pinned to a core the other helpers' builds and tests left
// free, load 15-18 on the others; one run of three rounds (169 s) of the default size; wall
// time): rounds 1.80, 1.62, 1.96, within 2 in 3 of 3; best of each 1.80 (25.2 s against 14.0 s;
// the workbook read alone 3.6 s); the round of the highest ratio 37.5 s against 19.1 s.
// Usage: bench_importa_articulos [rows] [articles] [rounds] [ms a commit holds the file; 500 unless given]
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "masters/ImpVen.h"
#include "platform/files.h"
#include "platform/spreadsheet.h"
#include "shop_data.h"

namespace {

QString codigoFila(int i, int articulos)
{
    return i % 2 == 0 ? shopdata::barcode((i * 7) % articulos) : QStringLiteral("N%1").arg(i, 8, 10, QLatin1Char('0'));
}

struct FilaCruda {
    QByteArray codigo;
    QByteArray concepto;
    double coste;
};

void escrituraRaw(const std::vector<FilaCruda>& filas, const QString& base)
{
    sqlite3* db = shopdata::rawOpen(base);
    // The import's own cache while it writes, so neither side spills more than the other.
    shopdata::rawExec(db, ("PRAGMA cache_size = -" + QByteArray::number(platform::Database::kBulkCacheKiB)).constData());
    shopdata::rawExec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* maximo = shopdata::rawPrepare(db, "SELECT max(cint) FROM Arts");
    sqlite3_step(maximo);
    qint64 cint = sqlite3_column_int64(maximo, 0);
    sqlite3_finalize(maximo);
    // The same statements as the import's: the stored tax entry read with the row, the same
    // columns written (brand, family and supplier empty), the ticket prices at 21 %.
    sqlite3_stmt* busca = shopdata::rawPrepare(db, "SELECT rowid, ImpVenta FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
    sqlite3_stmt* cambia = shopdata::rawPrepare(
        db, "UPDATE Arts SET Concepto = ?, PUCMon1 = ?, PUCMon2 = ?, PUCMon1Iva = ?, PUCMon2Iva = ?, CAlmacen = -1, "
            "Marca = NULL, Familia = NULL, Proveedor = NULL, PVPMon1 = ?, PVPMon2 = ?, PVPTickets1 = ?, PVPTickets2 = ? "
            "WHERE rowid = ?");
    sqlite3_stmt* anade = shopdata::rawPrepare(
        db, "INSERT INTO Arts (Concepto, PUCMon1, PUCMon2, PUCMon1Iva, PUCMon2Iva, CAlmacen, Marca, Familia, Proveedor, "
            "PVPMon1, PVPMon2, PVPTickets1, PVPTickets2, CInt, CBarras, ImpVenta, ImpCompra) "
            "VALUES (?, ?, ?, ?, ?, -1, NULL, NULL, NULL, ?, ?, ?, ?, ?, ?, '21', '21')");
    for (const FilaCruda& f : filas) {
        const QByteArray& codigo = f.codigo;
        const QByteArray& concepto = f.concepto;
        const double coste = f.coste;
        const double iva = Monedas::Redondea_Decimales(coste * 1.21, 2);
        const double venta = Monedas::Redondea_Decimales(coste * 1.3, 2);
        const double ticket = Monedas::Redondea_Decimales(venta * 1.21, 2);
        shopdata::rawBindText(busca, 1, codigo);
        const bool existe = sqlite3_step(busca) == SQLITE_ROW;
        const qint64 rowid = existe ? sqlite3_column_int64(busca, 0) : 0;
        sqlite3_reset(busca);
        sqlite3_stmt* st = existe ? cambia : anade;
        int c = 1;
        shopdata::rawBindText(st, c++, concepto);
        for (double v : {coste, coste, iva, iva, venta, venta, ticket, ticket})
            sqlite3_bind_double(st, c++, v);
        if (existe) {
            sqlite3_bind_int64(st, c++, rowid);
        } else {
            sqlite3_bind_int64(st, c++, ++cint);
            shopdata::rawBindText(st, c++, codigo);
        }
        shopdata::rawStep(db, st);
    }
    sqlite3_finalize(busca);
    sqlite3_finalize(cambia);
    sqlite3_finalize(anade);
    shopdata::rawExec(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    const int filas = argc > 1 ? std::atoi(argv[1]) : platform::kSheetMaxRows;
    const int articulos = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int rondas = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    if (argc > 4)
        platform::Database::setBulkCommitMs(std::max(1, std::atoi(argv[4])));
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Tasas_Impuestos = {0, 21, 0};
    // The currency a shop keeps (its article prices in two decimals), as the other benches set it.
    Basico::Moneda_Activa = QStringLiteral("1");
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString nuestra = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString cruda = dir.filePath(QStringLiteral("Cruda.mdb"));
    // Each round starts both sides from a copy of the same article file.
    const QString inicial = dir.filePath(QStringLiteral("Inicial.mdb"));
    shopdata::makeVentas(inicial, articulos);
    const auto copia = [&](const QString& destino) {
        for (const char* resto : {"", "-wal", "-shm", "-journal"})
            QFile::remove(destino + QLatin1String(resto));
        if (!QFile::copy(inicial, destino))
            shopdata::die(QStringLiteral("no se pudo copiar %1").arg(destino));
    };

    platform::WorkbookContent contenido;
    std::vector<FilaCruda> crudas;
    for (int i = 0; i < filas; ++i) {
        const QString codigo = codigoFila(i, articulos);
        const QString concepto = QStringLiteral("Artículo importado %1").arg(i);
        contenido.rows.push_back({codigo, concepto, 2.5 + i % 100});
        crudas.push_back({codigo.toUtf8(), concepto.toUtf8(), 2.5 + i % 100});
    }
    const QString libro = dir.filePath(QStringLiteral("libro.xlsx"));
    QString error;
    if (!platform::writeWorkbook(libro, contenido, &error))
        shopdata::die(error);
    contenido = {};

    ImpVen::Opciones o;
    o.Margen = 30;
    const QString resumen = QStringLiteral("SELECT count(*), max(cint), round(sum(PUCMon1Iva), 2), round(sum(PVPMon1), 2), "
                                           "round(sum(PVPTickets1), 2), count(ImpVenta) FROM Arts");
    auto texto = [&](const QString& base) {
        auto d = platform::Database::open(base);
        auto q = d->prepare(resumen);
        q->next();
        return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(q->text(0), q->text(1), q->text(2), q->text(3), q->text(4), q->text(5));
    };
    QElapsedTimer reloj;
    bool iguales = true;
    std::vector<std::pair<double, double>> vueltas;   // ours, floor
    for (int v = 0; v < rondas; ++v) {
        copia(nuestra);
        copia(cruda);
        double us[2] = {0, 0};
        // Each goes first in every other round.
        for (int lado = 0; lado < 2; ++lado) {
            const bool propia = (lado == 0) == (v % 2 == 1);
            reloj.restart();
            if (propia) {
                const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, o);
                us[0] = double(reloj.nsecsElapsed()) / 1000.0;
                if (!r.Ok)
                    shopdata::die(r.Error);
            } else {
                escrituraRaw(crudas, cruda);
                us[1] = double(reloj.nsecsElapsed()) / 1000.0;
            }
        }
        vueltas.push_back({us[0], us[1]});
        const QString a = texto(nuestra), b = texto(cruda);
        iguales = iguales && a == b;
        if (v == 0)
            std::printf("%d rows into %d articles (ours %s, raw %s)\n", filas, articulos, qPrintable(a), qPrintable(b));
    }
    reloj.restart();
    const int leidas = shopdata::sheetRowsRead(libro);
    std::printf("workbook read alone (%d rows): %.2f us\n", leidas, double(reloj.nsecsElapsed()) / 1000.0);
    std::printf("ratio by round:");
    for (const auto& [medido, suelo] : vueltas)
        std::printf(" %.2f", medido / suelo);
    std::printf("\n");
    double medido = -1, suelo = -1;
    auto peor = vueltas.front();
    for (const auto& [m, f] : vueltas) {
        medido = medido < 0 ? m : std::min(medido, m);
        suelo = suelo < 0 ? f : std::min(suelo, f);
        if (m / f > peor.first / peor.second)
            peor = {m, f};
    }
    shopdata::report("article import run with its sheet read (best of each)", medido, suelo, 2.0);
    shopdata::report("article import, the round of the highest ratio", peor.first, peor.second, 2.0);
    return iguales ? 0 : 1;
}
