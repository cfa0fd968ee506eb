// The repair history of one serial number over five yearly files of 25,000 headers per repair
// type (invoices, delivery notes, repair orders, quotes), searched as the history window does
// (HistorialAp::Lector, its connections kept while the window is open; the first search of a
// window, which opens the files, is shown too). Floor from the same run, the same work by hand:
// one statement per year (the four tables' indexed lookups joined), prepared once on raw SQLite
// connections kept open, every row's columns read into the same plain row the window lists (the
// date turned to "dd/MM/yyyy"); both rows are compared column by column. Goal: the window open
// within 3 times the floor in every round. Rounds alternate which side goes first; each prints
// its ratio of processor time. The first search opens five files, which the floor never does: it
// is shown without a goal.
// Runs of 17 Dec 2026, evening (Release, pinned to core 7, the default size; the generated money test
// on the other cores, load 7-8; 11 rounds each): the window open median 1.50 (1.16-1.87), 1.54
// (1.19-1.72), 1.48 (0.98-1.92), within 3 in 11 of 11 rounds in each run; its first search median
// 27.4 (24.1-31.5), 28.7 (24.7-30.7), 27.2 (19.6-34.3) times the same floor (no goal: it opens five
// files, whose cost moves with the machine's other work more than the floor's indexed reads do).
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
const char* const kEtiquetas[] = {"Fact", "Alb", "Rep", "Pres"};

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

    // The floor: raw SQLite on connections kept open, one statement per year prepared once (the
    // four tables' indexed lookups joined), each row's columns read into the same plain row the
    // window lists (the date turned to "dd/MM/yyyy" by hand).
    struct FilaSuelo {
        QString fecha, averia, reparacion, numero, etiqueta;
    };
    QByteArray union_sql;
    for (int t = 0; t < 4; ++t)
        union_sql += QByteArray(union_sql.isEmpty() ? "" : " UNION ALL ") + "SELECT Fecha, Averia, Reparacion, Numero, '" + kEtiquetas[t]
                     + "' FROM " + kTablas[t] + " WHERE NSerie = ?1";
    std::vector<sqlite3*> abiertas;
    std::vector<sqlite3_stmt*> consultas;
    for (int a = hoy; a > hoy - kAnos; --a) {
        abiertas.push_back(shopdata::rawOpen(dir.filePath(Basico::Nombre_Base_Ano(a))));
        consultas.push_back(shopdata::rawPrepare(abiertas.back(), union_sql.constData()));
    }
    const QByteArray serieUtf8 = serie.toUtf8();
    const auto texto = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    std::vector<FilaSuelo> suelo_leidas;
    const auto suelo = [&] {
        for (int v = 0; v < kVueltas; ++v) {
            std::vector<FilaSuelo> leidas;
            for (sqlite3_stmt* st : consultas) {
                sqlite3_reset(st);
                sqlite3_bind_text(st, 1, serieUtf8.constData(), int(serieUtf8.size()), SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    FilaSuelo f;
                    const char* fecha = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    if (fecha && sqlite3_column_bytes(st, 0) >= 10) {
                        const char d[10] = {fecha[8], fecha[9], '/', fecha[5], fecha[6], '/', fecha[0], fecha[1], fecha[2], fecha[3]};
                        f.fecha = QString::fromLatin1(d, 10);
                    }
                    f.averia = texto(st, 1);
                    f.reparacion = texto(st, 2);
                    f.numero = texto(st, 3);
                    f.etiqueta = texto(st, 4);
                    leidas.push_back(std::move(f));
                }
            }
            suelo_leidas = std::move(leidas);
        }
    };
    const auto mide = [](auto&& f) {
        const double cpu0 = shopdata::cpuMicros();
        f();
        return (shopdata::cpuMicros() - cpu0) / kVueltas;
    };
    abierta();
    suelo();
    // The same rows, column by column.
    const std::vector<HistorialAp::Fila> ventanaFilas = lector.Localizar(serie);
    if (ventanaFilas.size() != suelo_leidas.size())
        shopdata::die(QStringLiteral("filas distintas: %1 y %2").arg(ventanaFilas.size()).arg(suelo_leidas.size()));
    for (size_t i = 0; i < ventanaFilas.size(); ++i) {
        const HistorialAp::Fila& a = ventanaFilas[i];
        const FilaSuelo& b = suelo_leidas[i];
        if (a.Fecha != b.fecha || a.Averia != b.averia || a.Reparacion != b.reparacion || a.Numero != b.numero || a.Etiqueta != b.etiqueta)
            shopdata::die(QStringLiteral("fila %1 distinta: %2 %3 %4 y %5 %6 %7")
                              .arg(i)
                              .arg(a.Fecha, a.Numero, a.Etiqueta, b.fecha, b.numero, b.etiqueta));
    }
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
    for (sqlite3_stmt* st : consultas)
        sqlite3_finalize(st);
    for (sqlite3* db : abiertas)
        sqlite3_close(db);
    return 0;
}
