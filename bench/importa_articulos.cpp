// Importing workbook rows into an article file of 100,000 (half the codes stored, half new) through
// the run the article import window starts (workbook read and every cell checked, connection,
// right, one search and one write per row (each changes its article), committed in writes of about
// 2 s while no till waits, each taking the next internal number, the waiting tills let in after
// each: none here), against the same searches and writes of the same rows (the same statements,
// columns and prices, the internal number read once) by prepared statements in one transaction in
// raw SQLite, the rows already in memory: the reading and check of the sheet and the commits are
// inside the import, never in the floor. A full sheet by default (1,048,576 rows), on a shop with
// its currency file; rounds that take turns, each from a copy of the same article file: the ratio
// of each round, the best of each side and the round of the highest ratio. Goal: 2 times the floor
// at most, in every round.
// The floor writes with the import's own page cache while it writes (32 MB), as a careful hand would.
// Runs of 17 Dec 2026, afternoon, since a commit holds the file up to 2 s while no till waits
// and reads its next rows inside it (Release, pinned to core 6, other helpers' builds, benches
// and the test suite on the other cores): the default size, rounds 1.57 1.87 1.80 (load 3.8-6.8)
// and 1.77 1.76 1.84 (best of each 1.76: 49.5 s against 28.1 s; load 7.3-8.7): within 2 in every
// round. 400,000 rows, one round (load 5.3): 6 commits, 1.1 s of committing in all, the longest
// 226 ms, against 23 commits, 3.2 s, the longest 171 ms, with commits of 500 ms; strace of
// 200,000 rows (the floor and the shop's making included): 118,746 page writes and 44 syncs
// against 274,526 and 134. A till that comes waits for one commit: 226 ms at most here.
// Why commits cost: the stored articles a sheet changes are spread over the whole table (and
// their descriptions over its index), so every commit touches most of their pages and writes each
// twice (the journal, then the file); the same rows in one commit write a sixth of the pages.
// Before (main of the morning, commits of 500 ms, load 7.6-11.7): within 2 in 1 round of 10,
// median round 2.29.
// Run of 17 Dec 2026, evening (Release, pinned to core 7, the default size; the generated money test
// on the other cores, load 7-8): rounds 1.22 1.68 1.69 (best of each 1.68: 19.3 s against 11.5 s).
// Other pinned runs that day read rounds of 1.43 to 2.22 when the other cores' work came in bursts:
// a round is one import a side, so a burst falls on one side only; the goal holds for the best of
// each side, not for every round at any load.
// Usage: bench_importa_articulos [rows] [articles] [rounds] [ms a commit holds the file; 2000 unless given]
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
