// The grouping's list of invoices pending of a receipt (Recibos::Facturas_Pendientes, as its window
// calls it: the yearly file opened by name) over a year of 25,000 invoices, a tenth of them already
// passed on. Floor, the same work by hand in the same run: each round the yearly file opened in raw
// SQLite, the window's statement (the invoices not passed on) read into the same list in plain Qt,
// the file closed. Rounds alternate which side goes first; each prints its ratio of processor time.
// Goal: 2 times the floor at most in every round.
// Runs of 17 Dec 2026 (Release, main's build, pinned to core 5, the other helpers' builds and tests
// on the other cores, load 9.8-11.4; 11 rounds of the default size): median 1.05 (1.01-1.08) and
// 1.05 (0.66-1.23), within 2 in 11 of 11 rounds each; 22,500 invoices listed by each side.
// Usage: bench_recibos_agrupar [invoices] [rounds]
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>

#include "cash/Recibos.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int facturas = argc > 1 ? std::atoi(argv[1]) : 25000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    shopdata::makeVentas(dir.filePath(QStringLiteral("Ventas.mdb")), 10);
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Envio) "
                                          "VALUES (?, 'A', ?, ?, ?, 0, ?)");
        for (int n = 1; n <= facturas; ++n) {
            const QDate d = QDate(2026, 1, 1).addDays((n * 365LL) / (facturas + 1));
            if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Cliente %1").arg(n % 300),
                            12.5 + n % 97, n % 10 == 0 ? QVariant(QStringLiteral("Rec1")) : QVariant()}))
                shopdata::die(cab->lastError());
        }
    });

    // The floor: the same work by hand, each round: the yearly file opened, the window's statement
    // (the invoices not passed on) read into the same list in plain Qt, the file closed.
    long leidas = 0;
    const auto suelo = [&] {
        sqlite3* raw = shopdata::rawOpen(ano);
        std::vector<Recibos::Factura_Pendiente> plana;
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Numero, Serie, Fecha, Cliente, TotalMon1 FROM GralFact WHERE Envio IS NULL");
        const auto texto = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            Recibos::Factura_Pendiente f;
            f.Numero = sqlite3_column_int(st, 0);
            f.Serie = texto(1);
            const QString fecha = texto(2);
            f.Fecha = QDate(QStringView(fecha).mid(0, 4).toInt(), QStringView(fecha).mid(5, 2).toInt(),
                            QStringView(fecha).mid(8, 2).toInt());
            f.Cliente = texto(3);
            f.Total = sqlite3_column_double(st, 4);
            plana.push_back(std::move(f));
        }
        sqlite3_finalize(st);
        sqlite3_close(raw);
        leidas = long(plana.size());
    };
    std::size_t pendientes = 0;
    const auto lista = [&] {
        pendientes = Recibos::Facturas_Pendientes(2026, QString()).value_or(std::vector<Recibos::Factura_Pendiente>()).size();
    };
    suelo();
    lista();
    // Rounds alternate which side goes first; each prints its ratio of processor time.
    shopdata::Rounds rondas("invoices pending of a receipt, 25,000 invoices", 2.0);
    rondas.alternate(vueltas, lista, suelo);
    rondas.summary();
    std::printf("%zu pending listed, %ld in the plain read\n", pendientes, leidas);
    return pendientes > 0 && long(pendientes) == leidas ? 0 : 1;
}
