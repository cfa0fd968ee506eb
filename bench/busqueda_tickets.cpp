// The touch ticket finder's concept search (LocTactil::Localizar with a concept) over three
// yearly files of 30,000 tickets each (three lines a ticket), made by the program's creation
// code. The floor, measured in the same run, is the same work by hand: the same statement in raw
// SQLite (the series and dates, the concept looked for in each header's lines with the same LIKE
// pattern), file after file, each file opened as the finder opens it and every row's columns read
// into a plain row; both must find the same tickets. Rounds alternate which side goes first; each
// prints its ratio of processor time. Goal: 2 times the floor at most in every round.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size; load 9-10; 9 rounds each): median
// 1.00 (0.85-1.03), 1.00 (0.70-1.04), 1.00 (0.98-1.37), 1.08 (0.92-1.15), within 2 in 9 of 9 rounds in
// each run; 270 tickets found by each side (about 390 ms a side a round).
// Usage: bench_busqueda_tickets [tickets a year] [rounds]
#include <QDate>
#include <QTemporaryDir>

#include "foundation/globales.h"
#include "platform/files.h"
#include "pos/LocTactil.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 30000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    const int anos[] = {2023, 2024, 2025};
    for (int ano : anos) {
        shopdata::makeFilled(dir.filePath(QStringLiteral("%1.mdb").arg(ano)), Esquema::Ano_Actual(), Esquema::Indices_Ano(),
                             [&](platform::Database& db) {
                                 auto cab = shopdata::prepared(db, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, "
                                                                   "TotalMon1, Importe, IPago1, IPago2, IPago3) "
                                                                   "VALUES (?, 'A', ?, 'Contado', 15, 12.4, 15, 0, 0)");
                                 auto lin = shopdata::prepared(db, "INSERT INTO DetTicket (Numero, Serie, Concepto) VALUES (?, 'A', ?)");
                                 for (int n = 1; n <= tickets; ++n) {
                                     const QDate d = QDate(ano, 1, 1).addDays((n * 365LL) / (tickets + 1));
                                     if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))}))
                                         shopdata::die(cab->lastError());
                                     for (int l = 0; l < 3; ++l)
                                         if (!lin->exec({n, QStringLiteral("Artículo número %1").arg((n * 3 + l) % 5000)}))
                                             shopdata::die(lin->lastError());
                                 }
                             });
    }
    // The floor: the same statement in raw SQLite (the series and dates, the concept looked for in
    // each header's lines), file after file, each opened as the finder opens it, every row's
    // columns read into a plain row.
    struct FilaSuelo {
        int numero;
        QString fecha, cliente;
        double total, base;
        bool sinPago;
    };
    long leidas = 0;
    const auto suelo = [&] {
        std::vector<FilaSuelo> filas;
        for (int ano = 2025; ano >= 2023; --ano) {
            sqlite3* raw = shopdata::rawOpen(dir.filePath(QStringLiteral("%1.mdb").arg(ano)));
            sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Numero, Fecha, Cliente, TotalMon1, TotalMon2, Importe, IPago1, IPago2, "
                                                         "IPago3 FROM GralTicket g WHERE Serie = 'A' AND Fecha >= '2023-01-01' AND "
                                                         "Fecha < '2026-01-01' AND EXISTS (SELECT 1 FROM DetTicket d WHERE d.Numero = "
                                                         "g.Numero AND d.Serie = g.Serie AND d.Concepto LIKE '%número 123%' ESCAPE '\\') "
                                                         "ORDER BY Numero DESC");
            while (sqlite3_step(st) == SQLITE_ROW)
                filas.push_back({sqlite3_column_int(st, 0),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1)),
                                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2)),
                                 sqlite3_column_double(st, 3), sqlite3_column_double(st, 5),
                                 sqlite3_column_double(st, 6) == 0 && sqlite3_column_double(st, 7) == 0 && sqlite3_column_double(st, 8) == 0});
            sqlite3_finalize(st);
            sqlite3_close(raw);
        }
        leidas = long(filas.size());
    };

    LocTactil::Filtros f;
    f.Serie = QStringLiteral("A");
    f.Inicio = QDate(2023, 1, 1);
    f.Fin = QDate(2025, 12, 31);
    f.Concepto = QStringLiteral("número 123");
    long halladas = 0;
    const auto busca = [&] { halladas = long(LocTactil::Localizar(f).filas.size()); };
    suelo();
    busca();
    // Rounds alternate which side goes first; each prints its ratio of processor time.
    shopdata::Rounds rondas("concept search, three years", 2.0);
    rondas.alternate(vueltas, busca, suelo);
    rondas.summary();
    std::printf("%ld tickets found, %ld by the floor\n", halladas, leidas);
    return halladas > 0 && halladas == leidas ? 0 : 1;
}
