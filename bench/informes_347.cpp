// The yearly list of operations with third parties (Dec347::Calcula_Lista, as its window calls it:
// "Ventas.mdb" opened, the year's file attached) over 5,000 customers with 25,000 invoices, made by
// the program's creation code. Against one SQL query grouped by Cliente on a kept raw connection,
// measured in the same run. Goal: 3 times the floor at most.
// Usage: bench_informes_347 [customers]
#include <QDate>
#include <QTemporaryDir>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/Dec347.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int clientes = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int porCliente = 5;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(ventas, 100);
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
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2) "
                                          "VALUES (?, '', ?, ?, ?, 0)");
        for (int n = 0; n < clientes * porCliente; ++n) {
            const QDate d = QDate(2026, 1, 1).addDays(n % 365);
            if (!cab->exec({n + 1, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Cliente %1").arg(n % clientes),
                            double(100 + (n * 37) % 1500)}))
                shopdata::die(cab->lastError());
        }
    });

    QElapsedTimer timer;
    const int vueltas = 5;
    sqlite3* raw = shopdata::rawOpen(ano);
    long grupos = 0;
    timer.start();
    for (int v = 0; v < vueltas; ++v) {
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Cliente, SUM(TotalMon1) FROM GralFact GROUP BY Cliente");
        while (sqlite3_step(st) == SQLITE_ROW)
            grupos += sqlite3_column_double(st, 1) >= 3006;
        sqlite3_finalize(st);
    }
    const double suelo = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    sqlite3_close(raw);

    Dec347::Filtros f;
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    std::size_t filas = 0;
    timer.restart();
    for (int v = 0; v < vueltas; ++v) {
        auto db = Basico::abreVentas();
        filas += Dec347::Calcula_Lista(*db, f).filas.size();
    }
    const double medido = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    shopdata::report("third-party list, 5,000 customers, 25,000 invoices", medido, suelo, 3);
    std::printf("%zu rows listed, %ld groups above the minimum\n", filas / vueltas, grupos / vueltas);
    return filas > 0 ? 0 : 1;
}
