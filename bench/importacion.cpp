// Importing workbook rows keyed by barcode into an article table of 100,000 (half the rows new,
// half existing) through the run the import window starts (workbook read, connection, name
// checks, numbering scan, one write per row), against the same upserts of the same rows in raw
// SQLite on one connection, the rows already in memory, measured in the same run: the reading
// of the sheet is inside the import, never in the floor. A full sheet by default (1,048,576
// rows). Goal: 2 times the floor at most, in processor time; the wall time is printed beside it,
// which adds what the import does on purpose and the floor does not (it commits every 500 ms,
// sooner while a till waits, each commit synced, and after each lets the waiting tills in: none
// here, so it goes on at once) and what the machine's other processes take.
// The floor writes with the import's own page cache while it writes (32 MB), as a careful hand would.
// Runs of 17 Dec 2026, late morning (Release, pinned to core 7; the article import's bench on core 6
// beside the first three, the generated money test on cores 0-4 beside all four; load 2-8):
// processor time 1.99, 2.01, 2.03, 2.14 (wall 2.68 in the last): at the goal's edge and over it in
// three of four, with another import writing the same disk beside it in three of them; the runs
// alone at load 4-8 earlier the same day read 1.92.
// Latest runs (17 Dec 2026, Release, pinned to core 7 with the other helpers' builds, tests and
// benches on the rest, load 11-21; three runs of the default size), since the import no longer
// sleeps 40 ms after each commit and sees the tills that wait instead: 1.31, 1.67, 1.79 in
// processor time (25.4 s against 19.4 s, 34.2 s against 20.4 s, 36.8 s against 20.6 s), 1.48,
// 2.06, 2.25 in wall time: within 2 in processor time in 3 runs of 3. The same three runs of the
// version before, half an hour earlier on the same core (load 10-33): 1.71, 1.67, 2.37 (2.84 in wall
// time in the last). With the look for a waiting till every 32 rows added, four runs (load 12-16,
// the last three beside the whole test suite on the other cores): 1.55 (32.2 s against 20.8 s),
// 2.82, 1.86, 2.17; the version without it, in turns with the last two: 1.85, 1.38. The look
// costs nothing measurable; the disk the other processes write to decides these swings.
// Runs before (17 Dec 2026, Release, pinned to two cores with another bench on one of them, load
// 15-21 on the machine; three runs of the default size): 2.44, 1.78, 1.88 in processor time (34.8 s
// against 14.3 s, 21.3 s against 11.9 s, 30.8 s against 16.3 s), 3.05, 2.07, 2.12 in wall time:
// within 2 in 2 runs of 3, not in every run at this load. Where the rest goes (callgrind, 100,000
// rows): the import 18.4e9 instructions against the floor's 10.5e9 (1.75); its statements cost
// what the floor's do (10.3e9), the sheet read twice (every cell checked before anything is
// written, then the rows written) 5.1e9 and its opening 0.8e9. Beyond instructions, each commit
// of about 500 ms writes again, through the journal and into the file, every page its rows
// touched (the same rows in one commit write a sixth of the pages: see bench_importa_articulos);
// that is what letting a waiting till in every half second costs, and it swings with the load.
// Before them (17 Dec 2026, Release, pinned to a core of its own beside another bench on the next,
// load 18-20; one run of the default size): 1.86 in processor time (39.7 s against 21.3 s; the
// workbook read alone 2.6 s), 2.22 in wall time (49.6 s against 22.3 s).
// Before the floor took that cache (17 Dec 2026, Release, pinned to a core the other helpers' builds
// and tests left free, load 19-20 on the others; one run of the default size): 1.26 in processor time (24.4 s
// against 19.4 s; the workbook read alone 2.7 s), 1.49 in wall time (29.6 s against 19.8 s). The
// run before it, in wall time alone (16 Dec 2026, load 15-17): 2.20 (30.2 s against 13.8 s): one
// run of wall time a side takes the disk and the load as they come.
// Earlier (16 Dec 2026, Release, 8 cores shared with other builds, load 7; one run of the
// default size, commits of 500 ms; wall time, as measured here): 1.92 (3.84 with commits of 250 ms
// and the engine's small cache, load 22).
// Before the 500 ms commits and the larger cache (16 Dec 2026, Release, 8 cores shared with other builds, load
// 20-21; one run of the default size (197 s); wall time, as measured here): 2.16 (92.0 s against
// 42.6 s; the workbook read alone 7.1 s), above its goal in this run: one run of wall time a side,
// each about a minute long, takes the others' load as it comes. The run before (15 Dec 2026, load
// 12): 1.12.
// Usage: bench_importacion [rows] [articles]
#include <QTemporaryDir>

#include "importer/Importacion.h"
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
    double cantidad;
    double precio;
};

// The raw side: the rows in memory, then one search and one write per row.
void upsertsRaw(const std::vector<FilaCruda>& filas, const QString& base)
{
    sqlite3* db = shopdata::rawOpen(base);
    // The import's own cache while it writes, so neither side spills more than the other.
    shopdata::rawExec(db, ("PRAGMA cache_size = -" + QByteArray::number(platform::Database::kBulkCacheKiB)).constData());
    shopdata::rawExec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* maximo = shopdata::rawPrepare(db, "SELECT max(cint) FROM Arts");
    sqlite3_step(maximo);
    qint64 cint = sqlite3_column_int64(maximo, 0);
    sqlite3_finalize(maximo);
    sqlite3_stmt* busca = shopdata::rawPrepare(db, "SELECT rowid, Existencias FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
    sqlite3_stmt* cambia = shopdata::rawPrepare(db, "UPDATE Arts SET Concepto = ?, Existencias = ?, PVPMon1 = ? WHERE rowid = ?");
    sqlite3_stmt* anade = shopdata::rawPrepare(db, "INSERT INTO Arts (cint, CBarras, Concepto, PVPMon1) VALUES (?, ?, ?, ?)");
    for (const FilaCruda& f : filas) {
        shopdata::rawBindText(busca, 1, f.codigo);
        if (sqlite3_step(busca) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(busca, 0);
            const double existencias = sqlite3_column_double(busca, 1);
            sqlite3_reset(busca);
            shopdata::rawBindText(cambia, 1, f.concepto);
            sqlite3_bind_double(cambia, 2, existencias + f.cantidad);
            sqlite3_bind_double(cambia, 3, f.precio);
            sqlite3_bind_int64(cambia, 4, rowid);
            shopdata::rawStep(db, cambia);
        } else {
            sqlite3_reset(busca);
            sqlite3_bind_int64(anade, 1, ++cint);
            shopdata::rawBindText(anade, 2, f.codigo);
            shopdata::rawBindText(anade, 3, f.concepto);
            sqlite3_bind_double(anade, 4, f.precio);
            shopdata::rawStep(db, anade);
        }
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
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const QString nuestra = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString cruda = dir.filePath(QStringLiteral("Cruda.mdb"));
    shopdata::makeVentas(nuestra, articulos);
    shopdata::makeVentas(cruda, articulos);

    platform::WorkbookContent contenido;
    std::vector<FilaCruda> crudas;
    for (int i = 0; i < filas; ++i) {
        const QString codigo = codigoFila(i, articulos);
        const QString concepto = QStringLiteral("Artículo importado %1").arg(i);
        contenido.rows.push_back({codigo, concepto, 1 + i % 5, 2.5 + i % 100});
        crudas.push_back({codigo.toUtf8(), concepto.toUtf8(), double(1 + i % 5), 2.5 + i % 100});
    }
    const QString libro = dir.filePath(QStringLiteral("libro.xlsx"));
    QString error;
    if (!platform::writeWorkbook(libro, contenido, &error))
        shopdata::die(error);
    contenido = {};
    const QString fichero = dir.filePath(QStringLiteral("articulos.txt"));
    platform::writeLines(fichero, {"CBarras", "Código", "1", "0", "1", "1", "Concepto", "Concepto", "1", "0", "0", "0",
                                   "Existencias", "Unidades", "2", "0", "0", "0", "PVPMon1", "Precio", "2", "1", "0", "0",
                                   "cint", "Interno", "0", "0", "0", "0"});
    auto conf = Rorozuz::Lee_Configuracion(fichero);
    if (!conf)
        shopdata::die(QStringLiteral("no se pudo leer la configuración"));
    Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("1"), QStringLiteral("Col.1")}, {QStringLiteral("2"), QStringLiteral("Col.2")},
                                         {QStringLiteral("3"), QStringLiteral("Col.3")}, {QStringLiteral("4"), QStringLiteral("Col.4")}});

    // Each side in processor time (the goal) and in wall time, which adds the import's gaps for
    // waiting tills after each commit, its commits' syncs and what other processes take.
    QElapsedTimer reloj;
    reloj.start();
    double cpu0 = shopdata::cpuMicros();
    upsertsRaw(crudas, cruda);
    const double suelo = shopdata::cpuMicros() - cpu0;
    const double sueloPared = double(reloj.nsecsElapsed()) / 1000.0;

    reloj.restart();
    cpu0 = shopdata::cpuMicros();
    const auto r = Rorozuz::Importa_Datos(libro, nuestra, QStringLiteral("Arts"), *conf);
    const double medido = shopdata::cpuMicros() - cpu0;
    const double medidoPared = double(reloj.nsecsElapsed()) / 1000.0;
    if (!r.Hecha || !r.Errores.isEmpty())
        shopdata::die(QStringLiteral("la importación falló: %1 %2").arg(r.Error, r.Errores.value(0)));

    reloj.restart();
    const int leidas = shopdata::sheetRowsRead(libro);
    const double lectura = double(reloj.nsecsElapsed()) / 1000.0;

    auto db = platform::Database::open(nuestra);
    auto raw = platform::Database::open(cruda);
    const QString resumen = QStringLiteral("SELECT count(*), sum(Existencias), max(cint), sum(PVPMon1) FROM Arts");
    auto texto = [&](platform::Database& d) {
        auto q = d.prepare(resumen);
        q->next();
        return QStringLiteral("%1|%2|%3|%4").arg(q->text(0), q->text(1), q->text(2), q->text(3));
    };
    const QString a = texto(*db), b = texto(*raw);
    std::printf("%d rows into %d articles: %d added, %d changed (ours %s, raw %s)\n", filas, articulos, r.Anadidos,
                r.Modificados, qPrintable(a), qPrintable(b));
    std::printf("workbook read alone (%d rows): %.2f us\n", leidas, lectura);
    shopdata::report("import run with its sheet read, as the window starts it (total)", medido, suelo, 2.0);
    std::printf("  wall time %.0f us against %.0f us: %.2f\n", medidoPared, sueloPared, medidoPared / sueloPared);
    return a == b ? 0 : 1;
}
