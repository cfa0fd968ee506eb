// Importing workbook rows keyed by barcode into an article table of 100,000 (half the rows new,
// half existing) through the run the import window starts (workbook read, connection, name
// checks, numbering scan, one write per row), against the same upserts of the same rows in raw
// SQLite on one connection, the rows already in memory, measured in the same run: the reading
// of the sheet is inside the import, never in the floor. A full sheet by default (1,048,576
// rows). Goal: 2 times the floor at most, in processor time; the wall time is printed beside it,
// which adds what the import does on purpose and the floor does not (it commits every 2 s, at
// once when a till waits, each commit synced, and after each lets the waiting tills in: none
// here, so it goes on at once) and what the machine's other processes take.
// The floor writes with the import's own page cache while it writes (32 MB), as a careful hand would.
// Runs of 17 Dec 2026, afternoon, since a commit holds the file up to 2 s while no till waits
// (Release, pinned to core 6, the test suite or other helpers' benches on the other cores, load
// 3.4-7.4; the default size), taking turns with main's build of the morning (commits of 500 ms):
// this build 1.80 and 1.69 in processor time (44.0 s against 24.5 s, 44.7 s against 26.4 s), 1.90
// and 1.76 in wall time; the morning's 2.16 and 1.99 (2.73 and 2.34 in wall time). Within 2 in
// both runs. Evening (pinned to core 7, the generated money test on the other cores, load 7-8):
// 1.74 in processor time (18.4 s against 10.6 s), 1.61 in wall time. Unpinned beside a build or
// the test suite the wall time read up to 2.7: the processor time is the figure the goal is for.
// Why commits cost: each writes again, through the journal and into the file, every page its
// rows touched (the same rows in one commit write a sixth of the pages: see
// bench_importa_articulos); the fewer commits while no till waits, the less. Callgrind, 100,000
// rows (earlier today): the import 18.4e9 instructions against the floor's 10.5e9 (1.75); its
// statements cost what the floor's do (10.3e9), the sheet read twice (every cell checked before
// anything is written, then the rows written) 5.1e9 and its opening 0.8e9.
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
