// The purchase-order proposal at start over a shop's articles: the show-at-start check and the
// whole under-minimum list for every supplier, as the main window's
// first activation runs them (connections and settings reads included), against the same
// SELECT read to its end on a kept connection (the floor), measured in the same run.
//
// Goal: 2 times the floor at most.
// Last measured (16 Dec 2026, Release, 8 cores shared with other helpers' builds and benches, load
// 31; one run of the default size; wall time, as measured here): 1.26.
// Run of 17 Dec 2026 (Release, pinned to cores 6-7, the other helpers' builds and tests on the
// other six, load 26; the default size): 1.21 (53.8 ms against 44.5 ms): within its goal.
// Run of 17 Dec 2026 (Release, pinned to core 6 alone, the other helpers' builds on cores 0-5, load 11; the
// default size): 1.10 (30.4 ms against 27.5 ms): within its goal.
// Usage: bench_propuesta_pedidos [articles] [runs]
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

#include "documents/Peds.h"
#include "foundation/esquema.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

int main(int argc, char** argv)
{
    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int veces = argc > 2 ? std::atoi(argv[2]) : 10;

    QTemporaryDir carpeta;
    platform::setDataFolder(carpeta.path());
    const QString ruta = carpeta.filePath(QStringLiteral("Ventas.mdb"));
    {
        auto db = platform::Database::create(ruta);
        if (!db || !Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual())) {
            std::fprintf(stderr, "cannot create Ventas.mdb\n");
            return 1;
        }
        platform::Transaction t(*db);
        auto q = db->prepare(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, Proveedor, Existencias, E_Minimas, "
                                            "E_Maximas) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < articulos; ++i) {
            // One article in ten under its minimum.
            const double existencias = i % 10 == 0 ? 2 : 20;
            q->exec({i + 1, QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("Artículo número %1").arg(i),
                     QStringLiteral("Proveedor %1").arg(i % 50), existencias, 5, 30});
        }
        q.reset();
        t.commit();
    }
    std::printf("%d articles, 10 %% under minimum, %d runs\n", articulos, veces);

    // Warm the file cache.
    std::size_t lineas = Peds::Calcula_Propuesta(0, QStringLiteral("Todos"))->size();

    QElapsedTimer reloj;
    reloj.start();
    for (int v = 0; v < veces; ++v) {
        if (Peds::Muestra_Al_Inicio())
            lineas = Peds::Calcula_Propuesta(0, QStringLiteral("Todos"))->size();
    }
    const double programa = double(reloj.nsecsElapsed()) / veces;

    auto db = platform::Database::open(ruta);
    sqlite3* crudo = db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(crudo,
                       "SELECT CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas FROM Arts "
                       "WHERE Existencias < E_Minimas ORDER BY Proveedor, CBarras",
                       -1, &st, nullptr);
    std::size_t filas = 0;
    reloj.restart();
    for (int v = 0; v < veces; ++v) {
        filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c)
                sqlite3_column_text(st, c);
            for (int c = 3; c < 6; ++c)
                sqlite3_column_double(st, c);
            ++filas;
        }
        sqlite3_reset(st);
    }
    const double suelo = double(reloj.nsecsElapsed()) / veces;
    sqlite3_finalize(st);

    const double ratio = suelo > 0 ? programa / suelo : 0.0;
    std::printf("proposal at start (%zu lines)   %10.2f ms  floor %10.2f ms (%zu rows)  ratio %5.2f   (goal <= 2.0: %s)\n", lineas,
                programa / 1e6, suelo / 1e6, filas, ratio, ratio <= 2.0 ? "met" : "NOT MET");
    return 0;
}
