// The touch ticket finder's concept search (LocTactil::Localizar with a concept) over three
// yearly files of 30,000 tickets each (three lines a ticket), made by the program's creation
// code, against a plain raw read of the same headers in SQLite measured in the same run. Rounds
// alternate which side goes first; each prints its ratio of processor time. No goal is set for
// it: it shows the finder's cost beside the floor.
// Last measured (16 Dec 2026, Release, 8 cores shared with other builds, load about 15, 9 rounds):
// 1.26 median (0.98-1.52). The wall-time figures of earlier runs (1.57 at load 19; 2.6-3.8 in
// other runs) measured the machine's load as much as the search.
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
    // The floor: every header of the series read in raw SQLite, file after file.
    long leidas = 0;
    const auto suelo = [&] {
        for (int ano : anos) {
            sqlite3* raw = shopdata::rawOpen(dir.filePath(QStringLiteral("%1.mdb").arg(ano)));
            sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Numero, Fecha, Cliente, TotalMon1, Importe, IPago1, IPago2, "
                                                         "IPago3 FROM GralTicket WHERE Serie = 'A' ORDER BY Numero DESC");
            while (sqlite3_step(st) == SQLITE_ROW)
                leidas += sqlite3_column_int(st, 0) > 0;
            sqlite3_finalize(st);
            sqlite3_close(raw);
        }
    };

    LocTactil::Filtros f;
    f.Serie = QStringLiteral("A");
    f.Inicio = QDate(2023, 1, 1);
    f.Fin = QDate(2025, 12, 31);
    f.Concepto = QStringLiteral("número 123");
    long halladas = 0;
    const auto busca = [&] { halladas = long(LocTactil::Localizar(f).filas.size()); };
    const auto mide = [](auto&& hace) {
        const double cpu0 = shopdata::cpuMicros();
        hace();
        return shopdata::cpuMicros() - cpu0;
    };
    suelo();
    busca();
    // Rounds alternate which side goes first; each prints its ratio of processor time.
    shopdata::Rounds rondas("concept search, three years", 0);
    for (int r = 0; r < vueltas; ++r) {
        double b, s;
        if (r % 2)
            s = mide(suelo), b = mide(busca);
        else
            b = mide(busca), s = mide(suelo);
        rondas.add(b, s);
    }
    rondas.summary();
    std::printf("%ld headers read a round, %ld tickets found\n", leidas / (vueltas + 1), halladas);
    return halladas > 0 ? 0 : 1;
}
