// The yearly list of operations with third parties (Dec347::Calcula_Lista, as its window calls it:
// on the "Ventas.mdb" connection the window keeps, the year's file attached, the default minimum)
// of a shop with 20,000 customers and 2,000 invoices in the year (half of them to customers that
// pass the minimum, half to customers with one invoice each; among 25,000 tickets), made by the
// program's creation code with its indexes. Against the same list in raw SQLite and plain Qt,
// measured in the same run: "Ventas.mdb" opened once with the collation its names need, the year
// attached once and kept, the year's invoices summed by customer through the date's index with the
// minimum (above 3,005.06) applied in the query, each remaining sum's party found by name, the rows
// with their totals rounded and written. The floor takes the rows in the order the engine gives
// them (name order, as the groups come), which the comparison with the program's rows checks. The
// sides alternate which goes first; each figure is its side's best of 20 rounds in wall time.
// Goal: 2 times the floor at most.
// Runs of 17 Dec 2026 (Release, main's build, pinned to core 5, the other helpers' builds and tests
// on the other cores, load 14.6-14.8; the default size): 0.93 (3.48 ms against 3.74 ms) and 0.86
// (3.14 ms against 3.65 ms), the same 100 rows on both sides: within its goal in both.
// Usage: bench_informes_347 [customers] [invoices] [rounds]
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/Conexion_Informe.h"
#include "reports/Dec347.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int clientes = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int facturas = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int vueltas = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(ventas, 100000);
    {
        auto db = platform::Database::open(ventas);
        platform::Transaction t(*db);
        shopdata::addCustomers(*db, clientes);
        if (!t.commit())
            shopdata::die(db->lastError());
    }
    // Every other invoice goes to one of 100 regular customers (about ten invoices each, above the
    // minimum); the rest to one customer in twenty, one invoice each (below it). The tickets make the
    // rest of the year.
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2) "
                                          "VALUES (?, '', ?, ?, ?, 0)");
        for (int n = 0; n < facturas; ++n) {
            const QDate d = QDate(2026, 1, 1).addDays(n % 365);
            if (!cab->exec({n + 1, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                            QStringLiteral("Cliente %1").arg(n % 2 ? (n / 2 % 100) * 20 + 10 : (n * 10) % clientes), double(100 + (n * 37) % 1500)}))
                shopdata::die(cab->lastError());
        }
        auto ticket = shopdata::prepared(db, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1) "
                                             "VALUES (?, '', ?, 'Contado', 15)");
        for (int n = 0; n < 25000; ++n)
            if (!ticket->exec({n + 1, QDate(2026, 1, 1).addDays(n % 365).toString(QStringLiteral("yyyy-MM-dd 10:00:00"))}))
                shopdata::die(ticket->lastError());
    });

    // The record of money taken as the upgrade fills it from the stored documents.
    shopdata::fillRecord(ventas);

    // Both sides as a computation runs from the window: the connection kept between two lists,
    // with the year attached to it, the rows made into texts. The floor attaches the year once;
    // the program looks at each call whether its file is still the one attached. The best of
    // several rounds, as the machine may be busy.
    const QByteArray anoUtf8 = ano.toUtf8();
    sqlite3* raw = shopdata::rawOpen(ventas);
    {
        sqlite3_stmt* at = shopdata::rawPrepare(raw, "ATTACH DATABASE ? AS ano");
        shopdata::rawBindText(at, 1, anoUtf8);
        shopdata::rawStep(raw, at);
        sqlite3_finalize(at);
    }
    const auto suelo = [&](std::vector<Dec347::Fila>& filas) {
        sqlite3_stmt* st = shopdata::rawPrepare(
            raw, "SELECT p.Codigo, p.Nombre, s.suma FROM (SELECT Cliente, SUM(TotalMon1) AS suma FROM ano.GralFact "
                 "WHERE Fecha >= '2026-01-01' AND Fecha < '2027-01-01' AND Cliente <> '' GROUP BY Cliente "
                 "HAVING round(suma, 2) > 3005.06) s "
                 "JOIN Clientes p ON p.rowid = (SELECT MIN(rowid) FROM Clientes q WHERE q.Nombre = s.Cliente)");
        const auto texto = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                     sqlite3_column_bytes(st, c));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            const double total = std::round(sqlite3_column_double(st, 2) * 100) / 100;
            filas.push_back({texto(0), texto(1), QString::number(total, 'f', 2), 2026});
        }
        sqlite3_finalize(st);
    };

    Dec347::Filtros f;
    f.Minimo = Dec347::Lee_Limite(Dec347::kMinimo_Defecto);
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    const auto programa = [&](std::vector<Dec347::Fila>& filas) {
        if (Informes::Conexion_Informe db(f.Inicio, f.Fin); db)
            filas = Dec347::Calcula_Lista(*db, f).filas;
    };

    QElapsedTimer timer;
    double medido = -1, suelo_us = -1;
    std::size_t filas = 0, filasSuelo = 0;
    bool iguales = true;
    for (int v = 0; v < vueltas; ++v) {
        std::vector<Dec347::Fila> a, b;
        // Each goes first in every other round: the second of a round finds the memory the
        // first gave back.
        const auto mide = [&](auto&& trabajo, std::vector<Dec347::Fila>& salida, double& mejor) {
            timer.start();
            trabajo(salida);
            const double us = double(timer.nsecsElapsed()) / 1000.0;
            mejor = mejor < 0 ? us : std::min(mejor, us);
        };
        if (v % 2 == 0) {
            mide(suelo, a, suelo_us);
            mide(programa, b, medido);
        } else {
            mide(programa, b, medido);
            mide(suelo, a, suelo_us);
        }
        filasSuelo = a.size();
        filas = b.size();
        iguales = iguales && a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](const Dec347::Fila& x, const Dec347::Fila& y) {
                   return x.Codigo == y.Codigo && x.Nombre == y.Nombre && x.Total == y.Total && x.Ano == y.Ano;
               });
    }
    sqlite3_close(raw);
    const QByteArray que = QStringLiteral("347: %1 clientes, %2 facturas").arg(clientes).arg(facturas).toUtf8();
    shopdata::report(que.constData(), medido, suelo_us, 2);
    std::printf("best of %d rounds; %zu rows listed, %zu by the floor, %s\n", vueltas, filas, filasSuelo,
                iguales ? "the same rows" : "ROWS DIFFER");
    return filas > 0 && iguales ? 0 : 1;
}
