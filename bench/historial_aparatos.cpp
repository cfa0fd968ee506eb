// The repair history of one serial number over five yearly files of 25,000 headers per repair
// type (invoices, delivery notes, repair orders, quotes), searched as the history window does
// (HistorialAp::Lector, its connections kept while the window is open; the first search of a
// window, which opens the files, is shown too). Floor from the same run: one indexed query per year (the four
// tables joined) on connections kept open. Goal: the window open within 3 times the floor in every
// round. Rounds alternate which side goes first; each prints its ratio of processor time.
// Last measured (16 Dec 2026, Release, 8 cores shared with other builds, load about 17, 7 rounds):
// the window open 2.18 median (2.08-3.38), within 3 in 6 of 7 rounds; its first search 48.8
// (38.6-56.9). Before the stored dates were read by hand (wall time, load 18-19): 4.53 (3.00-7.15).
// With the statement's text built once (16 Dec 2026, load about 13, 11 rounds): the window open
// 2.09 median (1.84-2.28), within 3 in 11 of 11 rounds; its first search 40.7 (35.1-45.0).
// Usage: bench_historial_aparatos [headers per type] [rounds] [rounds]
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
    const int rondas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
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
    const auto nuevas = [&] {
        for (int v = 0; v < kVueltas; ++v)
            filas = HistorialAp::Localizar(serie).size();
    };
    HistorialAp::Lector lector;
    const auto abierta = [&] {
        for (int v = 0; v < kVueltas; ++v)
            filas = lector.Localizar(serie).size();
    };

    std::vector<std::unique_ptr<platform::Database>> abiertas;
    for (int a = hoy; a > hoy - kAnos; --a)
        abiertas.push_back(platform::Database::open(dir.filePath(Basico::Nombre_Base_Ano(a))));
    size_t suelo_filas = 0;
    // One statement per year: the four tables' indexed lookups joined.
    QByteArray union_sql;
    for (const char* tabla : kTablas)
        union_sql += QByteArray(union_sql.isEmpty() ? "" : " UNION ALL ") + "SELECT Fecha, Averia, Reparacion, Numero FROM "
                     + tabla + " WHERE NSerie = ?1";
    const auto suelo = [&] {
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
    };
    const auto mide = [](auto&& f) {
        const double cpu0 = shopdata::cpuMicros();
        f();
        return (shopdata::cpuMicros() - cpu0) / kVueltas;
    };
    abierta();
    suelo();
    if (filas != suelo_filas)
        shopdata::die(QStringLiteral("filas distintas: %1 y %2").arg(filas).arg(suelo_filas));
    std::printf("history of one serial over %d years of %d headers per type: %zu documents, %d rounds\n", kAnos, cabeceras,
                filas, rondas);
    shopdata::Rounds ventana("  window open, against one indexed query per year", 3.0);
    shopdata::Rounds primera("  first search (files opened), against the same floor", 0);
    for (int r = 0; r < rondas; ++r) {
        double v, n, f;
        if (r % 2)
            f = mide(suelo), v = mide(abierta), n = mide(nuevas);
        else
            v = mide(abierta), n = mide(nuevas), f = mide(suelo);
        ventana.add(v, f);
        primera.add(n, f);
    }
    ventana.summary();
    primera.summary();
    return 0;
}
