// The document search (Loc::Localizar) over a shop-sized year of invoices: 25,000 invoices of
// ten lines each (250,000 lines), made by the program's creation code. Each search is measured
// against two floors of the same run: one plain read of the year's lines on a kept connection
// ("SELECT Numero, Serie, Concepto FROM DetFact") and the search's own statement run through
// the layer on a kept connection.
// Goal: each search within 3 times the read of the year's lines. The same statement through the
// layer is shown beside it without a goal (it tells the layer's share).
// Last measured (16 Dec 2026, Release, 8 cores shared with other helpers' builds and benches, load
// 21-22; one run of the default size; wall time, as measured here): against the read of the year's
// lines, the whole year 1.11, by concept 0.70, by serial number 0.20; against the same statement
// through the layer 5.72, 1.60 and 0.65.
// Run of 17 Dec 2026 (Release, pinned to cores 6-7, the other helpers' builds and tests on the
// other six, load 20; the default size): against one read of the year's lines: the whole year 2.30,
// by concept 2.51, by serial number 1.30: within its goal.
// Run of 17 Dec 2026 (Release, pinned to core 6 alone, the other helpers' builds on cores 0-5, load 8-10; the
// default size): the whole year 3.62 (193 ms against 53 ms; 4.64 of the same statement through the layer), by
// concept 2.19, by serial number 1.05: the whole year above its goal. The search built its 25,000 rows in a
// list of its own and then moved them one by one into the result's, whose growth by doubling took new memory
// from the system again: the first year's rows are now handed over whole. Then (load 16-18, three runs): the
// whole year 2.15, 2.36, 2.40; by concept 2.05, 1.95, 2.23; by serial number 0.91, 0.80, 0.99: within its
// goal. One wall-time measure a search (three searches): it swings with the load. Against the same statement
// through the layer the whole year still reads 3.6-3.9 (the search by serial number, which opens the file
// afresh as well but lists one row, 1.00-1.04): the cost lies in the 25,000 rows made and freed, not traced
// further.
// Usage: bench_busqueda_documentos [invoices]
#include <QDate>
#include <QTemporaryDir>

#include "documents/Localizar.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "shop_data.h"

namespace {

constexpr int kAno = 2025;
constexpr int kVueltas = 3;

double lecturaLineas(platform::Database& db)
{
    QElapsedTimer t;
    t.start();
    long n = 0;
    for (int v = 0; v < kVueltas; ++v) {
        auto q = shopdata::prepared(db, "SELECT Numero, Serie, Concepto FROM DetFact");
        while (q->next())
            n += q->text(2).size() > 0;
    }
    if (n == 0)
        shopdata::die(QStringLiteral("sin líneas"));
    return double(t.nsecsElapsed()) / kVueltas / 1000.0;
}

double mismaConsulta(platform::Database& db, const Loc::Filtros& f)
{
    const Loc::Consulta c = Loc::Consulta_Ano(f);
    QElapsedTimer t;
    t.start();
    for (int v = 0; v < kVueltas; ++v) {
        auto q = db.prepare(c.sql);
        if (!q || !q->bind(c.valores))
            shopdata::die(db.lastError());
        while (q->next()) {
        }
    }
    return double(t.nsecsElapsed()) / kVueltas / 1000.0;
}

void mide(const char* que, const Loc::Filtros& f, platform::Database& db, double lineas)
{
    size_t halladas = 0;
    QElapsedTimer t;
    t.start();
    for (int v = 0; v < kVueltas; ++v)
        halladas = Loc::Localizar(f).filas.size();
    const double us = double(t.nsecsElapsed()) / kVueltas / 1000.0;
    std::printf("%s: %zu documents\n", que, halladas);
    shopdata::report("  against one read of the year's lines", us, lineas, 3.0);
    shopdata::report("  against the same statement through the layer", us, mismaConsulta(db, f));
}

} // namespace

int main(int argc, char** argv)
{
    const int facturas = argc > 1 ? std::atoi(argv[1]) : 25000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    const QString ruta = dir.filePath(QStringLiteral("%1.mdb").arg(kAno));
    shopdata::makeFilled(ruta, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, DNI, TotalMon1, TotalMon2, "
                                          "Importe, Pago, Vendedor) VALUES (?, ?, ?, ?, '00000000T', 121, 0.73, 100, "
                                          "'1CONTADO', 'Ana')");
        auto lin = shopdata::prepared(db, "INSERT INTO DetFact (Numero, Serie, Concepto, NSerie) VALUES (?, ?, ?, ?)");
        for (int n = 1; n <= facturas; ++n) {
            const QString serie = n % 2 ? QStringLiteral("A") : QStringLiteral("B");
            const QDate d = QDate(kAno, 1, 1).addDays((n * 365LL) / (facturas + 1));
            if (!cab->exec({n, serie, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Cliente %1").arg(n % 900)}))
                shopdata::die(cab->lastError());
            for (int l = 0; l < 10; ++l)
                if (!lin->exec({n, serie, QStringLiteral("Artículo número %1").arg((n * 10 + l) % 5000),
                                QStringLiteral("SN%1").arg(n * 10 + l)}))
                    shopdata::die(lin->lastError());
        }
    });
    auto db = platform::Database::open(ruta);
    if (!db)
        shopdata::die(QStringLiteral("no se abre el año"));
    const double lineas = lecturaLineas(*db);

    Loc::Filtros f;
    f.Nombre_Form = QStringLiteral("Fact");
    f.Inicio = QDate(kAno, 1, 1);
    f.Fin = QDate(kAno, 12, 31);
    mide("whole year, no line filter", f, *db, lineas);
    f.Concepto = QStringLiteral("número 123");
    mide("by concept", f, *db, lineas);
    f.Concepto.clear();
    f.NSerie = QStringLiteral("SN123450");
    mide("by serial number", f, *db, lineas);
    return 0;
}
