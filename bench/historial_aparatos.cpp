// The repair history of one serial number over five yearly files of 25,000 headers per repair
// type (invoices, delivery notes, repair orders, quotes), searched as the history window does
// (HistorialAp::Lector, its connections kept while the window is open; the first search of a
// window, which opens the files, is shown too). Floor from the same run: one indexed query per year (the four
// tables joined) on connections kept open. Goal: within 3 times the floor.
// Last measured (15 Dec 2026, Release, 8 cores shared with other builds, load 18-19; three runs of
// the default size one after another; the times are wall time, as measured here): the window open
// 4.53 median (3.00-7.15), above the goal in every run; its first search 15.5 (7.8-22.9).
// Usage: bench_historial_aparatos [headers per type]
#include <QDate>
#include <QTemporaryDir>

#include "foundation/bases.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shop_data.h"
#include "workshop/HistorialAp.h"

namespace {

constexpr int kAnos = 5;
constexpr int kVueltas = 20;
const char* const kTablas[] = {"GralFact", "GralAlb", "GralReps", "GralPres"};

} // namespace

int main(int argc, char** argv)
{
    const int cabeceras = argc > 1 ? std::atoi(argv[1]) : 25000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const int hoy = QDate::currentDate().year();
    platform::Clock::set(QDateTime(QDate(hoy, 6, 1), QTime(10, 0)));
    for (int a = hoy - kAnos + 1; a <= hoy; ++a)
        shopdata::makeFilled(dir.filePath(Basico::Nombre_Base_Ano(a)), Esquema::Ano_Actual(), Esquema::Indices_Ano(),
                             [&](platform::Database& db) {
                                 for (const char* tabla : kTablas) {
                                     const QByteArray sql = QByteArray("INSERT INTO ") + tabla
                                                            + " (Numero, Serie, Fecha, NSerie, Averia, Reparacion) "
                                                              "VALUES (?, 'A', ?, ?, 'Ruido', 'Cambio de pieza')";
                                     auto q = shopdata::prepared(db, sql.constData());
                                     for (int n = 1; n <= cabeceras; ++n)
                                         if (!q->exec({n, QStringLiteral("%1-03-05 00:00:00").arg(a),
                                                       QStringLiteral("M%1").arg(n % 5000)}))
                                             shopdata::die(q->lastError());
                                 }
                             });
    const QString serie = QStringLiteral("M1234");

    // A search of a new window (its files opened), and the searches of an open window.
    size_t filas = 0;
    QElapsedTimer t;
    t.start();
    for (int v = 0; v < kVueltas; ++v)
        filas = HistorialAp::Localizar(serie).size();
    const double nueva = double(t.nsecsElapsed()) / kVueltas / 1000.0;
    HistorialAp::Lector lector;
    lector.Localizar(serie);
    t.restart();
    for (int v = 0; v < kVueltas; ++v)
        filas = lector.Localizar(serie).size();
    const double us = double(t.nsecsElapsed()) / kVueltas / 1000.0;

    std::vector<std::unique_ptr<platform::Database>> abiertas;
    for (int a = hoy; a > hoy - kAnos; --a)
        abiertas.push_back(platform::Database::open(dir.filePath(Basico::Nombre_Base_Ano(a))));
    size_t suelo_filas = 0;
    t.restart();
    // One statement per year: the four tables' indexed lookups joined.
    QByteArray union_sql;
    for (const char* tabla : kTablas)
        union_sql += QByteArray(union_sql.isEmpty() ? "" : " UNION ALL ") + "SELECT Fecha, Averia, Reparacion, Numero FROM "
                     + tabla + " WHERE NSerie = ?1";
    for (int v = 0; v < kVueltas; ++v) {
        suelo_filas = 0;
        for (auto& db : abiertas) {
            auto q = shopdata::prepared(*db, union_sql.constData());
            if (!q->bind({serie}))
                shopdata::die(q->lastError());
            while (q->next())
                ++suelo_filas;
        }
    }
    const double suelo = double(t.nsecsElapsed()) / kVueltas / 1000.0;
    if (filas != suelo_filas)
        shopdata::die(QStringLiteral("filas distintas: %1 y %2").arg(filas).arg(suelo_filas));
    std::printf("history of one serial over %d years of %d headers per type: %zu documents\n", kAnos, cabeceras, filas);
    shopdata::report("  window open, against one indexed query per year", us, suelo, 3.0);
    shopdata::report("  first search (files opened), against the same floor", nueva, suelo);
    return 0;
}
