// The day closing (Cierre2::Cierre, as its window calls it: "Ventas.mdb" opened, the yearly file
// attached, the settings read) of a day of 2,000 tickets and 300 movements, in a year file of
// 20,000 tickets and in one of 200,000 (ten lines each), made by the program's creation code with
// its indexes; each against the same day's lines read through the date's index, one grouped pass
// on a kept raw connection, measured in the same run. Goals: 5 times the floor at most, and the
// closing in the large year at most 1.25 times the one in the small year. Also a first closing
// after the stored balances were purged from 1 January (the balances rolled over the whole
// year), against one grouped pass over the year's tickets. Both shops are made first, then
// measured in turns, the best of the rounds kept for each, so that a slower moment of the
// machine falls on both alike; each side in processor time (four closings, four floors a round,
// the one that goes first alternating with the round). Also against the reading before the
// record (the record set aside), goal 1.1.
// Last measured (16 Dec 2026, Release, the run pinned to a core the other helpers' builds and tests
// left free, load 15-16 on the others; one run of the default size, 41 s; processor time): the small
// year 2.56 (39.3 ms against 15.4 ms), the large year 2.70 (40.5 ms against 15.0 ms), the large
// against the small 1.03 (floor 0.98): within both goals. Against the reading before the record
// 1.11 (small year) and 1.10 (large): at the line. The first closing after the purge 2.20 of its
// floor, 1.49 of the reading before the record: not within 1.1 (the earlier runs below read 2.17
// and 1.35). Why: over a long range the sums read the record's rows of the range and then the
// stored headers of the same range again (Numero and Serie of each, by date), to find any document
// the record does not know, which would be read as stored (Ventas_Dia, ventasDiaHayDesconocidos);
// the reading before the record made only the headers' pass. Not mended: that check is what keeps
// the sums right for documents written by another program.
// Earlier, in wall time, which counted what the other processes took (16 Dec 2026, Release, 8 cores
// shared with other helpers' builds, benches and tests; wall time, as measured here, the best of
// five rounds each; two runs of the default size, 142 s and 132 s, at load 19-21 and 30-31): the
// small year 2.49 and 7.07; the large year 6.88 and 4.98; the first closing after the purge 3.50
// and 2.81; the large year against the small 1.61 (floor 0.59) and 0.81 (floor 1.14); against the
// reading before the record 0.94 and 0.91 (small year), 0.90 and 1.69 (large), the first closing
// after the purge 2.17 and 1.35. A floor's best of five read 16 to 28 ms in either year: at these
// loads a run's goals fall on which side drew the quieter moment (the small year's 5 and the large
// year's 1.25 each missed in one run of two, the reading before the record's 1.1 in both), so they
// are not shown held here. The run before (15 Dec 2026, load 12-15): the small year 2.52 and 2.78,
// the large year 3.54 and 5.16, the large against the small 1.29 and 1.96.
// Usage: bench_cierre [tickets of the small year] [tickets of the large year]
#include <QDate>
#include <functional>
#include <QTemporaryDir>

#include "cash/Cierre2.h"
#include "sales/Cobros_Registro.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shop_data.h"

namespace {

const QDate kDia(2026, 6, 15);

// Processor time a closing, the mean of `veces`.
double cierreMicros(int veces)
{
    const double desde = shopdata::cpuMicros();
    for (int i = 0; i < veces; ++i) {
        const auto r = Cierre2::Cierre(kDia, std::nullopt);
        if (!r.ok || r.Articulos.empty())
            shopdata::die(QStringLiteral("cierre: %1").arg(r.mensaje));
    }
    return (shopdata::cpuMicros() - desde) / veces;
}

double sueloMicros(sqlite3* db, const char* sql, const QByteArray& desde, const QByteArray& hasta, int veces)
{
    sqlite3_stmt* st = shopdata::rawPrepare(db, sql);
    const double cpu0 = shopdata::cpuMicros();
    qint64 filas = 0;
    for (int i = 0; i < veces; ++i) {
        shopdata::rawBindText(st, 1, desde);
        shopdata::rawBindText(st, 2, hasta);
        while (sqlite3_step(st) == SQLITE_ROW)
            ++filas;
        sqlite3_reset(st);
    }
    const double us = (shopdata::cpuMicros() - cpu0) / veces;
    sqlite3_finalize(st);
    if (filas == 0)
        shopdata::die(QStringLiteral("suelo sin filas"));
    return us;
}

struct Medida {
    double cierre = 0, suelo = 0, antes = 0;
};

const char* const kPorDia = "SELECT d.CBarras, SUM(d.Cantidad), SUM(d.TotalMon1) FROM DetTicket d JOIN GralTicket g "
                            "ON g.Numero = d.Numero AND g.Serie = d.Serie WHERE g.Fecha >= ? AND g.Fecha < ? GROUP BY d.CBarras";

struct Tienda {
    QString carpeta;
    int tickets = 0;
    sqlite3* raw = nullptr;
    Medida mejor;
};

// A shop of `tickets` tickets in its own folder, with its first closing of the day (which takes
// its number and stores the balances).
void preparaTienda(Tienda& t)
{
    const QString& carpeta = t.carpeta;
    const int tickets = t.tickets;
    platform::setDataFolder(carpeta);
    platform::writeLines(carpeta + QStringLiteral("/money.jpg"),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    platform::writeLines(carpeta + QStringLiteral("/IniCierres.ini"),
                         {"Caja", "0", "Banco Sur", "0", "Cobro total", "1", "Cierre albaranes", "0"});
    const QString ventas = carpeta + QStringLiteral("/Ventas.mdb");
    shopdata::makeVentas(ventas, 1000);
    {
        auto db = platform::Database::open(ventas);
        for (const char* sql : {"DELETE FROM FPago", "DELETE FROM Bancos",
                                "INSERT INTO Bancos (Nombre) VALUES ('Caja'), ('Banco Sur')",
                                "INSERT INTO FPago (Nombre, Banco) VALUES ('Efectivo', 'Caja'), ('Tarjeta', 'Banco Sur')",
                                "INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1)"})
            if (!db->execute(QString::fromLatin1(sql)))
                shopdata::die(db->lastError());
    }
    // 2,000 tickets on the day, the others spread over the year before it; ten lines each.
    const int delDia = 2000;
    const QString ano = carpeta + QStringLiteral("/2026.mdb");
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1, "
                                          "TotalMon2) VALUES (?, '', ?, ?, ?, ?)");
        auto lin = shopdata::prepared(db, "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, "
                                          "TotalMon1) VALUES (?, '', ?, '1', 21, ?)");
        for (int n = 1; n <= tickets; ++n) {
            const QDate d = n > tickets - delDia ? kDia : QDate(2026, 1, 1).addDays((n * 165LL) / (tickets - delDia + 1));
            double total = 0;
            for (int k = 0; k < 10; ++k) {
                const double importe = double(1 + (n * 7 + k * 13) % 9999) / 100.0;
                total += importe;
                if (!lin->exec({n, shopdata::barcode((n * 10 + k) % 1000), QString::number(importe, 'f', 2)}))
                    shopdata::die(lin->lastError());
            }
            if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 10:00:00")), n % 3 ? "1Efectivo" : "1Tarjeta", total,
                            total}))
                shopdata::die(cab->lastError());
        }
        auto mov = shopdata::prepared(db, "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, "
                                          "Entrada, Banco, Serie) VALUES (?, ?, ?, 'Mov', ?, ?, 'Caja', '')");
        for (int n = 1; n <= 300; ++n)
            if (!mov->exec({n, n, kDia.toString(QStringLiteral("yyyyMMdd")), 1.25 * n, n % 2}))
                shopdata::die(mov->lastError());
    });
    // The record of money taken as the upgrade seeds it from the stored tickets.
    shopdata::fillRecord(ventas);
    t.raw = shopdata::rawOpen(ano);
    cierreMicros(1);
}

// One round on the shop: steady closings and the floor, the one that goes first alternating with
// the round; the best kept.
void ronda(Tienda& t, int vuelta)
{
    platform::setDataFolder(t.carpeta);
    double cierre = 0, suelo = 0;
    if (vuelta % 2)
        suelo = sueloMicros(t.raw, kPorDia, "2026-06-15", "2026-06-16", 4), cierre = cierreMicros(4);
    else
        cierre = cierreMicros(4), suelo = sueloMicros(t.raw, kPorDia, "2026-06-15", "2026-06-16", 4);
    if (t.mejor.cierre == 0 || cierre < t.mejor.cierre)
        t.mejor.cierre = cierre;
    if (t.mejor.suelo == 0 || suelo < t.mejor.suelo)
        t.mejor.suelo = suelo;
    const double antes = shopdata::withoutRecord(t.carpeta + QStringLiteral("/Ventas.mdb"), [] { return cierreMicros(4); });
    if (t.mejor.antes == 0 || antes < t.mejor.antes)
        t.mejor.antes = antes;
}

// A purge from 1 January: the next closing rolls the balances of every bank over the whole
// year. Purged and closed again several times; the floor is one grouped pass over the year's
// tickets and the day's pass.
void tras_purga(Tienda& t)
{
    platform::setDataFolder(t.carpeta);
    const char* porAno = "SELECT Pago, SUM(TotalMon1) FROM GralTicket WHERE Fecha >= ? AND Fecha < ? GROUP BY Pago";
    const int purgas = 5;
    double primero = 0;
    {
        auto db = platform::Database::open(t.carpeta + QStringLiteral("/2026.mdb"));
        for (int i = 0; i < purgas; ++i) {
            if (!db->execute(QStringLiteral("DELETE FROM Saldo")))
                shopdata::die(db->lastError());
            primero += cierreMicros(1);
        }
    }
    primero /= purgas;
    const double sueloAno = sueloMicros(t.raw, porAno, "2026-01-01", "2026-06-15", purgas) + t.mejor.suelo;
    shopdata::report("Primer cierre tras depurar desde el 1 de enero", primero, sueloAno, 5);
    const double antes = shopdata::withoutRecord(t.carpeta + QStringLiteral("/Ventas.mdb"), [&t, purgas] {
                             auto db = platform::Database::open(t.carpeta + QStringLiteral("/2026.mdb"));
                             double us = 0;
                             for (int i = 0; i < purgas; ++i) {
                                 if (!db->execute(QStringLiteral("DELETE FROM Saldo")))
                                     shopdata::die(db->lastError());
                                 us += cierreMicros(1);
                             }
                             return us;
                         })
                         / purgas;
    std::printf("Primer cierre tras depurar: %.2f veces el de la version sin registro (%.0f us)   (goal <= 1.1: %s)\n",
                primero / antes, antes, primero <= antes * 1.1 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    const int pequeno = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int grande = argc > 2 ? std::atoi(argv[2]) : 200000;
    QTemporaryDir dir;
    platform::Clock::set(QDateTime(kDia, QTime(20, 0)));
    Basico::Moneda_Activa = QStringLiteral("1");
    QDir(dir.path()).mkdir(QStringLiteral("pequeno"));
    QDir(dir.path()).mkdir(QStringLiteral("grande"));
    Tienda p {dir.filePath(QStringLiteral("pequeno")), pequeno, nullptr, {}};
    Tienda g {dir.filePath(QStringLiteral("grande")), grande, nullptr, {}};
    preparaTienda(p);
    preparaTienda(g);
    for (int i = 0; i < 5; ++i)
        for (Tienda* t : {&p, &g})
            ronda(*t, i);
    for (const Tienda* t : {&p, &g}) {
        const QByteArray que = QStringLiteral("Cierre de 2.000 tickets en un ano de %L1 tickets (best of 5 rounds)")
                                   .arg(t->tickets)
                                   .toUtf8();
        shopdata::report(que.constData(), t->mejor.cierre, t->mejor.suelo, 5);
        std::printf("  %.2f veces el de la version sin registro, Lee_Guardados (%.0f us)   (goal <= 1.1: %s)\n",
                    t->mejor.cierre / t->mejor.antes, t->mejor.antes, t->mejor.cierre <= t->mejor.antes * 1.1 ? "met" : "NOT MET");
    }
    tras_purga(g);
    {
        // What a start adds to look for the documents an older program changed, on the large year
        // (a file that does not note them yet is read whole, once).
        platform::setDataFolder(g.carpeta);
        QElapsedTimer t;
        t.start();
        const QString cambiados = Cobros_Registro::Toma_Cambiados();
        const double us = double(t.nsecsElapsed()) / 1000.0;
        std::printf("Documentos cambiados por un programa anterior, ano de %d tickets: %.0f us (%s)\n", g.tickets, us,
                    cambiados.isEmpty() ? "ninguno" : "alguno");
    }
    for (Tienda* t : {&p, &g})
        sqlite3_close(t->raw);
    const double crece = g.mejor.cierre / p.mejor.cierre;
    std::printf("El cierre en el ano grande: %.2f veces el del pequeno (suelo %.2f veces)   (goal <= 1.25: %s)\n", crece,
                g.mejor.suelo / p.mejor.suelo, crece <= 1.25 ? "met" : "NOT MET");
    return 0;
}
