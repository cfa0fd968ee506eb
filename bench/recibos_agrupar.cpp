// The grouping's list of invoices pending of a receipt (Recibos::Facturas_Pendientes, as its
// window calls it: the yearly file opened by name, the money settings read) over a year of 25,000
// invoices, a tenth of them already passed on, against one plain read of GralFact's same columns
// on a kept raw connection into the same list, measured in the same run. Goal: 2 times the floor
// at most.
// Last measured (15 Dec 2026, Release, 8 cores shared with other builds, load 18; three runs of the
// default size one after another; the times are wall time, as measured here): 1.40 median
// (0.86-1.85).
// Usage: bench_recibos_agrupar [invoices]
#include <QDate>
#include <QTemporaryDir>

#include "cash/Recibos.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int facturas = argc > 1 ? std::atoi(argv[1]) : 25000;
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

    QElapsedTimer timer;
    const int vueltas = 5;
    // The floor: the same columns read on a kept raw connection into the same list, in plain Qt.
    sqlite3* raw = shopdata::rawOpen(ano);
    long leidas = 0;
    timer.start();
    for (int v = 0; v < vueltas; ++v) {
        std::vector<Recibos::Factura_Pendiente> plana;
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Numero, Serie, Fecha, Cliente, TotalMon1, Envio FROM GralFact");
        const auto texto = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 5) != SQLITE_NULL)
                continue;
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
        leidas += long(plana.size());
    }
    const double suelo = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    sqlite3_close(raw);

    std::size_t pendientes = 0;
    timer.restart();
    for (int v = 0; v < vueltas; ++v)
        pendientes += Recibos::Facturas_Pendientes(2026, QString()).value_or(std::vector<Recibos::Factura_Pendiente>()).size();
    const double lista = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    shopdata::report("invoices pending of a receipt, 25,000 invoices", lista, suelo, 2);
    std::printf("%zu pending listed, %ld in the plain read\n", pendientes / vueltas, leidas / vueltas);
    return pendientes > 0 && long(pendientes) == leidas ? 0 : 1;
}
