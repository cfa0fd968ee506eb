// The statistics of a document type as its window builds them (Est::Construye_Estadistica with
// "Ventas.mdb" opened and the year's file attached, then its orders and totals) over a year of
// 250,000 ticket lines of 100,000 articles, made by the program's creation code. Against the same
// grouping by article code in one SQL query (lines joined to headers) in raw SQLite, the year's
// file opened each time as the window opens its files and each group's code, concept and sums read
// into a plain row, measured in the same run. Rounds alternate which side goes first; each prints
// its ratio of processor time. Goal: 3 times the floor at most in every round. The buyers of 200
// articles (Est::Desglosa_Compradores) are measured once beside it (wall time) against the same
// lookup per concept, goal 3.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size; load 9-10; 9 rounds each): the
// statistics median 1.17 (1.03-1.31), 1.21 (0.91-1.31), 1.21 (0.76-1.33), 1.23 (1.14-1.34), within 3 in
// 9 of 9 rounds in each run; the buyers 1.20, 1.26, 1.35, 1.21: within their goals.
// Usage: bench_estadistica [lines] [rounds]
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/Est.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 250000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    shopdata::PrintedMessages mensajes;
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    shopdata::makeVentas(dir.filePath(QStringLiteral("Ventas.mdb")), 100);
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeYear(ano, lineas);

    // The floor opens the year's file each time, as the window opens its files, and reads each
    // group's code, concept and sums into a plain row.
    struct Grupo {
        QString codigo, concepto;
        double unidades, total1, total2;
    };
    const auto texto = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    long grupos = 0;
    const auto suelo = [&] {
        sqlite3* raw = shopdata::rawOpen(ano);
        sqlite3_stmt* st = shopdata::rawPrepare(
            raw, "SELECT d.CBarras, d.Concepto, SUM(d.Cantidad), SUM(d.TotalMon1), SUM(d.TotalMon2) FROM GralTicket g "
                 "JOIN DetTicket d ON d.Numero = g.Numero AND d.Serie = g.Serie "
                 "WHERE g.Fecha >= ? AND g.Fecha < ? GROUP BY d.CBarras");
        sqlite3_bind_text(st, 1, "2026-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "2027-01-01", -1, SQLITE_STATIC);
        std::vector<Grupo> leidos;
        while (sqlite3_step(st) == SQLITE_ROW)
            leidos.push_back({texto(st, 0), texto(st, 1), sqlite3_column_double(st, 2), sqlite3_column_double(st, 3),
                              sqlite3_column_double(st, 4)});
        sqlite3_finalize(st);
        sqlite3_close(raw);
        grupos = long(std::count_if(leidos.begin(), leidos.end(), [](const Grupo& g) { return g.unidades > 0; }));
    };

    Est::Filtros f;
    f.Nombre_Form = QStringLiteral("Ticket");
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    std::size_t filas = 0;
    const auto estadistica = [&] {
        auto db = Basico::abreVentas();
        const Est::Estadistica e = Est::Construye_Estadistica(*db, f);
        filas = Est::Ordena_Por_Cantidad(e.Articulos()).size();
        Est::Ordena_Obra_Por_Horas(e.Obra());
        Est::Muestra_Totales(e);
    };
    suelo();
    estadistica();
    // Rounds alternate which side goes first; each prints its ratio of processor time.
    shopdata::Rounds rondas("document statistics, a year of 250,000 lines", 3.0);
    rondas.alternate(vueltas, estadistica, suelo);
    rondas.summary();
    std::printf("%zu articles, %ld groups in the floor\n", filas, grupos);

    QElapsedTimer timer;
    sqlite3* raw = nullptr;
    // The buyers of 200 articles (the breakdown ticked), against the same lookup per concept.
    QStringList conceptos;
    for (int i = 0; i < 200; ++i)
        conceptos << QStringLiteral("Artículo número %1").arg(i * 37);
    raw = shopdata::rawOpen(ano);
    long compradores = 0;
    timer.restart();
    sqlite3_stmt* st = shopdata::rawPrepare(
        raw, "SELECT d.Cantidad, g.Cliente, g.DNI, g.Calle, g.[Población] FROM DetTicket d "
             "JOIN GralTicket g ON g.Numero = d.Numero AND g.Serie = d.Serie "
             "WHERE d.Concepto = ? AND g.Fecha >= '2026-01-01' AND g.Fecha < '2027-01-01'");
    for (const QString& c : conceptos) {
        shopdata::rawBindText(st, 1, c.toUtf8());
        while (sqlite3_step(st) == SQLITE_ROW)
            ++compradores;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const double sueloDesglose = double(timer.nsecsElapsed()) / 1000.0;
    sqlite3_close(raw);
    QList<int> noLeidos;
    std::size_t desglosados = 0;
    timer.restart();
    {
        auto db = Basico::abreVentas();
        for (const auto& l : Est::Desglosa_Compradores(*db, f.Nombre_Form, conceptos, f.Inicio, f.Fin, noLeidos))
            desglosados += l.size();
    }
    const double medidoDesglose = double(timer.nsecsElapsed()) / 1000.0;
    shopdata::report("buyers of 200 articles, a year of 250,000 lines", medidoDesglose, sueloDesglose, 3);
    std::printf("%zu buyer rows, %ld in the floor\n", desglosados, compradores);
    return filas > 0 && desglosados > 0 ? 0 : 1;
}
