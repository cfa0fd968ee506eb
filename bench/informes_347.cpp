// The yearly list of operations with third parties (Dec347::Calcula_Lista, as its window calls it:
// "Ventas.mdb" opened, the year's file attached) of a shop with 20,000 customers and 2,000
// invoices in the year (among 25,000 tickets), made by the program's creation code with its
// indexes. Against the same list in raw SQLite on a kept connection ("Ventas.mdb" with the year
// attached): the year's invoices summed by customer through the date's index, each sum's party
// found by name), measured in the same run. Goal: 2 times the floor at most.
// Usage: bench_informes_347 [customers] [invoices]
#include <QDate>
#include <QTemporaryDir>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/Dec347.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int clientes = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int facturas = argc > 2 ? std::atoi(argv[2]) : 2000;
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
        auto ins = shopdata::prepared(*db, "INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)");
        for (int c = 0; c < clientes; ++c)
            if (!ins->exec({QString::number(c + 1), QStringLiteral("Cliente %1").arg(c)}))
                shopdata::die(ins->lastError());
        if (!t.commit())
            shopdata::die(db->lastError());
    }
    // The invoices go to one customer in ten; the tickets make the rest of the year.
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2) "
                                          "VALUES (?, '', ?, ?, ?, 0)");
        for (int n = 0; n < facturas; ++n) {
            const QDate d = QDate(2026, 1, 1).addDays(n % 365);
            if (!cab->exec({n + 1, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
                            QStringLiteral("Cliente %1").arg((n * 10) % clientes), double(100 + (n * 37) % 1500)}))
                shopdata::die(cab->lastError());
        }
        auto ticket = shopdata::prepared(db, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1) "
                                             "VALUES (?, '', ?, 'Contado', 15)");
        for (int n = 0; n < 25000; ++n)
            if (!ticket->exec({n + 1, QDate(2026, 1, 1).addDays(n % 365).toString(QStringLiteral("yyyy-MM-dd 10:00:00"))}))
                shopdata::die(ticket->lastError());
    });

    QElapsedTimer timer;
    const int vueltas = 20;
    sqlite3* raw = shopdata::rawOpen(ventas);
    shopdata::rawExec(raw, QStringLiteral("ATTACH DATABASE '%1' AS ano").arg(ano).toUtf8().constData());
    long grupos = 0;
    sqlite3_stmt* st = shopdata::rawPrepare(
        raw, "SELECT p.Codigo, p.Nombre, s.suma FROM (SELECT Cliente, SUM(TotalMon1) AS suma FROM ano.GralFact "
             "WHERE Fecha >= '2026-01-01' AND Fecha < '2027-01-01' AND Cliente <> '' GROUP BY Cliente) s "
             "JOIN Clientes p ON p.rowid = (SELECT MIN(rowid) FROM Clientes q WHERE q.Nombre = s.Cliente) ORDER BY 2");
    timer.start();
    for (int v = 0; v < vueltas; ++v) {
        while (sqlite3_step(st) == SQLITE_ROW)
            grupos += sqlite3_column_double(st, 2) >= 3005.07;
        sqlite3_reset(st);
    }
    const double suelo = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    sqlite3_finalize(st);
    sqlite3_close(raw);

    Dec347::Filtros f;
    f.Minimo = 0;
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    std::size_t filas = 0;
    timer.restart();
    for (int v = 0; v < vueltas; ++v) {
        auto db = Basico::abreVentas();
        filas += Dec347::Calcula_Lista(*db, f).filas.size();
    }
    const double medido = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    const QByteArray que = QStringLiteral("347: %1 clientes, %2 facturas").arg(clientes).arg(facturas).toUtf8();
    shopdata::report(que.constData(), medido, suelo, 2);
    std::printf("%zu rows listed, %ld parties above the default minimum\n", filas / vueltas, grupos / vueltas);
    return filas > 0 ? 0 : 1;
}
