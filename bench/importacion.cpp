// Importing 20,000 workbook rows keyed by barcode into an article table of 100,000 (half the
// rows new, half existing) through the run the import window starts (workbook read, connection,
// name checks, numbering scan, one write per row), against the same upserts in raw SQLite on
// one connection after the same workbook read, measured in the same run.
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

// The raw side: the same rows read from the workbook, then one search and one write per row.
void upsertsRaw(const QString& libro, const QString& base)
{
    const auto hoja = platform::readFirstSheet(libro);
    if (!hoja)
        shopdata::die(QStringLiteral("no se pudo leer el libro"));
    sqlite3* db = shopdata::rawOpen(base);
    shopdata::rawExec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* maximo = shopdata::rawPrepare(db, "SELECT max(cint) FROM Arts");
    sqlite3_step(maximo);
    qint64 cint = sqlite3_column_int64(maximo, 0);
    sqlite3_finalize(maximo);
    sqlite3_stmt* busca = shopdata::rawPrepare(db, "SELECT rowid, Existencias FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
    sqlite3_stmt* cambia = shopdata::rawPrepare(db, "UPDATE Arts SET Concepto = ?, Existencias = ?, PVPMon1 = ? WHERE rowid = ?");
    sqlite3_stmt* anade = shopdata::rawPrepare(db, "INSERT INTO Arts (cint, CBarras, Concepto, PVPMon1) VALUES (?, ?, ?, ?)");
    for (int fila = 1; fila <= hoja->rowCount(); ++fila) {
        const QByteArray codigo = hoja->text(fila, 1).toUtf8();
        const QByteArray concepto = hoja->text(fila, 2).toUtf8();
        const double cantidad = hoja->text(fila, 3).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        const double precio = hoja->text(fila, 4).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        shopdata::rawBindText(busca, 1, codigo);
        if (sqlite3_step(busca) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(busca, 0);
            const double existencias = sqlite3_column_double(busca, 1);
            sqlite3_reset(busca);
            shopdata::rawBindText(cambia, 1, concepto);
            sqlite3_bind_double(cambia, 2, existencias + cantidad);
            sqlite3_bind_double(cambia, 3, precio);
            sqlite3_bind_int64(cambia, 4, rowid);
            shopdata::rawStep(db, cambia);
        } else {
            sqlite3_reset(busca);
            sqlite3_bind_int64(anade, 1, ++cint);
            shopdata::rawBindText(anade, 2, codigo);
            shopdata::rawBindText(anade, 3, concepto);
            sqlite3_bind_double(anade, 4, precio);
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
    const int filas = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int articulos = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const QString nuestra = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString cruda = dir.filePath(QStringLiteral("Cruda.mdb"));
    shopdata::makeVentas(nuestra, articulos);
    shopdata::makeVentas(cruda, articulos);

    platform::WorkbookContent contenido;
    for (int i = 0; i < filas; ++i)
        contenido.rows.push_back({codigoFila(i, articulos), QStringLiteral("Artículo importado %1").arg(i), 1 + i % 5,
                                  2.5 + i % 100});
    const QString libro = dir.filePath(QStringLiteral("libro.xlsx"));
    QString error;
    if (!platform::writeWorkbook(libro, contenido, &error))
        shopdata::die(error);
    const QString fichero = dir.filePath(QStringLiteral("articulos.txt"));
    platform::writeLines(fichero, {"CBarras", "Código", "1", "0", "1", "1", "Concepto", "Concepto", "1", "0", "0", "0",
                                   "Existencias", "Unidades", "2", "0", "0", "0", "PVPMon1", "Precio", "2", "1", "0", "0",
                                   "cint", "Interno", "0", "0", "0", "0"});
    auto conf = Rorozuz::Lee_Configuracion(fichero);
    if (!conf)
        shopdata::die(QStringLiteral("no se pudo leer la configuración"));
    Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("1"), QStringLiteral("Col.1")}, {QStringLiteral("2"), QStringLiteral("Col.2")},
                                         {QStringLiteral("3"), QStringLiteral("Col.3")}, {QStringLiteral("4"), QStringLiteral("Col.4")}});

    QElapsedTimer reloj;
    reloj.start();
    upsertsRaw(libro, cruda);
    const double suelo = double(reloj.nsecsElapsed()) / 1000.0;

    reloj.restart();
    const auto r = Rorozuz::Importa_Datos(libro, nuestra, QStringLiteral("Arts"), *conf);
    const double medido = double(reloj.nsecsElapsed()) / 1000.0;
    if (!r.Hecha || !r.Errores.isEmpty())
        shopdata::die(QStringLiteral("la importación falló: %1 %2").arg(r.Error, r.Errores.value(0)));

    reloj.restart();
    const auto hoja = platform::readFirstSheet(libro);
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
    std::printf("workbook read alone: %.2f us\n", lectura);
    shopdata::report("import run, as the window starts it (total)", medido, suelo, 2.0);
    return a == b ? 0 : 1;
}
