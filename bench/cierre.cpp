// The day closing (Cierre2::Cierre, as its window calls it: "Ventas.mdb" opened, the yearly file
// attached, the settings read) of a day of 2,000 tickets and 300 movements, in a year file of
// 20,000 tickets and in one of 200,000 (ten lines each), made by the program's creation code with
// its indexes; each against the closing's work done by hand in raw SQLite, measured in the same
// run (sueloCierre): "Ventas.mdb" opened and the year attached each time, the settings file read,
// and in one write transaction the banks, the record's rows of the day (sales and money by bank
// summed, each document noted), the record's lines of the day, the day's ticket labour and lines
// (quantity and amount summed by code), the day's ticket, delivery note and invoice headers (each
// looked up among the record's documents), each code's concept, the day's movements (summed by
// bank), each bank's opening balance and commission, what payments on account took by card and
// the day's closing number; it writes nothing, as the closing measured writes nothing: the first
// closing of the day stored its balances and took its number. Goals: 5 times the floor at most,
// and the closing in the large year at most 1.25 times the one in the small year. Also a first
// closing after the stored balances were purged from 1 January (the balances rolled over the whole
// year), against one grouped pass over the year's tickets and the day's floor. Both shops are made
// first, then measured in turns, the best of the rounds kept for each, so that a slower moment of
// the machine falls on both alike; each side in processor time (four closings, four floors a
// round, the one that goes first alternating with the round). Also against the reading before the
// record (the record set aside), goal 1.1.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size, 57-74 s each; six runs at load
// 8-10): against the floor, the small year 1.69, 1.96, 1.98, 2.53, 2.06, 1.88 (55-92 ms against 27-50
// ms), the large year 2.13, 2.09, 1.51, 1.92, 1.65, 1.73, the first closing after the purge 1.82, 1.75,
// 2.78, 2.91, 2.12, 1.66 (goal 5: met in every run); the large year against the small 1.19, 1.06, 1.23,
// 0.66, 1.08, 1.00 (goal 1.25: met in every run). Against the reading before the record (goal 1.1):
// the small year 0.97, 1.16, 1.05, 1.72, 0.87, 1.06, the large 1.08, 1.26, 1.26, 1.09, 1.11, 0.96: met
// in 4 and in 3 runs of 6; after the purge 1.22, 1.08, 1.31, 1.70, 1.50, 1.33: met in 1 of 6.
// Why the day's closing misses 1.1 in some runs at this load: its work is within it by little, and the
// best of five rounds in processor time swings more than that. Instructions (callgrind, eight closings
// each way, years of 20,000 and 60,000 tickets): the closing 363 and 368 million, the reading before
// the record 338 and 340 million, 1.07 and 1.08 (the floor 207 and 208 million: the closing 1.75 and
// 1.77 of it); in time, the best of five of the same closing read 55 to 101 ms from run to run and
// the reading before it 52 to 94 ms, so a run's ratio falls on which side drew the quieter rounds
// (at load 2-3 this morning: 1.04 and 1.06).
// Why the first closing after the purge is above 1.1 at any load: over a long range the sums read the
// record's rows of the range (a sale row and a payment row for each ticket, one pass in stored order)
// and then the stored headers of the same range again (Numero and Serie of each) to find any document
// the record does not know, which would be read as stored (Ventas_Dia, ventasDiaHayDesconocidos); the
// reading before the record made only the headers' pass. Instructions, three purged closings each way:
// 1.20 of the reading before the record in a year of 20,000 tickets, 1.32 in one of 60,000 (SQLite's
// own profile of one such closing over 198,000 tickets: the record's pass with the sums it feeds 341
// ms, the headers' pass 91 ms). Kept: that check keeps the sums right for documents written by another
// program, and the record's pass is what the closing reads the money by method from.
// Usage: bench_cierre [tickets of the small year] [tickets of the large year]
#include <QDate>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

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

const char* const kDiaTexto = "20260615";
const char* const kDiaSiguiente = "20260616";
const char* const kDiaFecha = "2026-06-15";
const char* const kDiaSiguienteFecha = "2026-06-16";

// A text column as bytes (empty for Null).
std::string columnaTexto(sqlite3_stmt* st, int c)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(st, c))) : std::string();
}

// The closing's work by hand, on a raw connection: "Ventas.mdb" opened and the year's file
// attached, as the closing opens them; the closings' settings file read; in one write
// transaction: the banks, the record's rows of the day (sales summed, payments summed by bank,
// each document noted), the record's lines of the day, the day's ticket labour and lines (each
// code's quantity and amount summed), the day's ticket, delivery note and invoice headers (each
// looked up among the record's documents), each code's concept, the day's movements (summed by
// bank), each bank's opening balance, what payments on account took by card, each bank's
// commission and the day's closing number. Nothing is written: the day's balances and number
// are stored by the first closing, as for the closing measured.
struct SueloCierre {
    long filas = 0;      // rows read
    qint64 ventas = 0;   // the day's sales, in cents
};

SueloCierre sueloCierre(const QString& carpeta)
{
    SueloCierre r;
    QFile ajustes(carpeta + QStringLiteral("/IniCierres.ini"));
    if (!ajustes.open(QIODevice::ReadOnly) || ajustes.readAll().isEmpty())
        shopdata::die(QStringLiteral("IniCierres.ini"));
    sqlite3* db = shopdata::rawOpen(carpeta + QStringLiteral("/Ventas.mdb"));
    shopdata::rawExec(db, ("ATTACH DATABASE '" + (carpeta + QStringLiteral("/2026.mdb")).toUtf8() + "' AS ano").constData());
    shopdata::rawExec(db, "BEGIN IMMEDIATE");
    const auto consulta = [&](const char* sql, auto&& fila, auto&&... valores) {
        sqlite3_stmt* st = shopdata::rawPrepare(db, sql);
        int c = 1;
        (sqlite3_bind_text(st, c++, valores, -1, SQLITE_STATIC), ...);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++r.filas;
            fila(st);
        }
        sqlite3_finalize(st);
    };
    std::vector<std::string> bancos;
    consulta("SELECT Nombre FROM Bancos WHERE Nombre IS NOT NULL ORDER BY rowid",
             [&](sqlite3_stmt* st) { bancos.push_back(columnaTexto(st, 0)); });
    // The record's rows of the day: the documents, the sales and the money by bank.
    std::map<std::string, qint64> porBanco;
    std::set<std::pair<std::string, qint64>> documentos;
    consulta("SELECT Ano, Tipo, Numero, Serie, Clase, Centimos, Forma, Banco, Cobrado, Efectivo, Vale FROM Cobros "
             "WHERE Fecha >= ? AND Fecha < ? AND Tipo IN ('Ticket', 'Alb', 'Fact') ORDER BY rowid",
             [&](sqlite3_stmt* st) {
                 documentos.emplace(columnaTexto(st, 1) + '|' + columnaTexto(st, 3), sqlite3_column_int64(st, 2));
                 if (sqlite3_column_int(st, 4) == 0)
                     r.ventas += sqlite3_column_int64(st, 5);
                 else
                     porBanco[sqlite3_column_int(st, 8) ? columnaTexto(st, 7) : std::string("Pendiente")] += sqlite3_column_int64(st, 5);
             },
             kDiaTexto, kDiaSiguiente);
    consulta("SELECT Ano, Tipo, Numero, Serie, Datos FROM Cobros_Lineas WHERE Fecha >= ? AND Fecha < ?",
             [&](sqlite3_stmt* st) { r.filas += long(columnaTexto(st, 4).size() > 0); }, kDiaTexto, kDiaSiguiente);
    // The day's ticket labour and lines: each code's quantity and amount.
    qint64 obra = 0;
    consulta("SELECT g.rowid, d.Total, d.Horas FROM ano.GralTicket g JOIN ano.ObraTicket d ON d.Numero = g.Numero AND "
             "d.Serie = g.Serie WHERE g.Fecha >= ? AND g.Fecha < ? ORDER BY g.rowid, d.rowid",
             [&](sqlite3_stmt* st) { obra += std::llround(sqlite3_column_double(st, 1) * 100); }, kDiaFecha, kDiaSiguienteFecha);
    std::unordered_map<std::string, std::pair<double, qint64>> articulos;
    consulta("SELECT g.rowid, d.TotalMon1, d.Tasa, d.CBarras, d.Cantidad FROM ano.GralTicket g JOIN ano.DetTicket d "
             "ON d.Numero = g.Numero AND d.Serie = g.Serie WHERE g.Fecha >= ? AND g.Fecha < ? ORDER BY g.rowid, d.rowid",
             [&](sqlite3_stmt* st) {
                 auto& a = articulos[columnaTexto(st, 3)];
                 a.first += sqlite3_column_double(st, 4);
                 a.second += std::llround(sqlite3_column_double(st, 1) * 100);
             },
             kDiaFecha, kDiaSiguienteFecha);
    // The day's headers, each looked up among the record's documents.
    long desconocidos = 0;
    for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
        const QByteArray sql = QByteArray("SELECT Numero, Serie, Pago, TotalMon1, Iva_Incluido, Iva, RecEq, IvaFijado, REqFijado, "
                                          "ImpTDescAbs, Importe, Retencion FROM ano.Gral") + tipo + " WHERE Fecha >= ? AND Fecha < ?";
        consulta(sql.constData(),
                 [&](sqlite3_stmt* st) {
                     desconocidos += long(!documentos.contains({tipo + ('|' + columnaTexto(st, 1)), sqlite3_column_int64(st, 0)}));
                 },
                 kDiaFecha, kDiaSiguienteFecha);
    }
    if (desconocidos)
        shopdata::die(QStringLiteral("suelo: documentos que el registro no tiene"));
    // Each code's concept.
    sqlite3_stmt* concepto = shopdata::rawPrepare(db, "SELECT Concepto FROM Arts WHERE CBarras = ? LIMIT 1");
    long conConcepto = 0;
    for (const auto& [codigo, suma] : articulos) {
        sqlite3_bind_text(concepto, 1, codigo.data(), int(codigo.size()), SQLITE_STATIC);
        if (suma.second != 0 && sqlite3_step(concepto) == SQLITE_ROW)
            conConcepto += long(!columnaTexto(concepto, 0).empty());
        sqlite3_reset(concepto);
    }
    sqlite3_finalize(concepto);
    r.filas += conConcepto;
    // The day's movements, summed by bank; each bank's opening balance and commission.
    consulta("SELECT Numero, Serie, Concepto, Banco, Cantidad, Entrada FROM ano.Movimientos WHERE Fecha = ? ORDER BY rowid",
             [&](sqlite3_stmt* st) {
                 const qint64 c = std::llround(sqlite3_column_double(st, 4) * 100);
                 porBanco[columnaTexto(st, 3)] += sqlite3_column_int(st, 5) == 1 ? -c : c;
             },
             kDiaTexto);
    for (const std::string& banco : bancos) {
        const char* b = banco.c_str();
        consulta("SELECT Fecha, Saldo FROM ano.Saldo WHERE Banco = ? AND Fecha <= ? AND Saldo IS NOT NULL ORDER BY Fecha DESC LIMIT 1",
                 [&](sqlite3_stmt* st) { porBanco[banco] += std::llround(sqlite3_column_double(st, 1) * 100); }, b, kDiaTexto);
        consulta("SELECT Nombre, Comision FROM FPago WHERE Banco = ? ORDER BY rowid",
                 [&](sqlite3_stmt* st) { porBanco[banco] -= std::llround(sqlite3_column_double(st, 1)); }, b);
    }
    consulta("SELECT Banco, SUM(Centimos) FROM Cobros WHERE Tipo = 'Entrega' AND Efectivo = 0 AND Fecha >= ? AND Fecha < ? GROUP BY Banco",
             [&](sqlite3_stmt* st) { porBanco[columnaTexto(st, 0)] -= sqlite3_column_int64(st, 1); }, kDiaTexto, kDiaSiguiente);
    consulta("SELECT NumCierre FROM ano.NumCierres WHERE Fecha = ? ORDER BY rowid LIMIT 1", [&](sqlite3_stmt*) {}, kDiaTexto);
    shopdata::rawExec(db, "COMMIT");
    sqlite3_close(db);
    r.ventas += obra + qint64(porBanco.size());
    return r;
}

// Processor time the closing's work by hand, the mean of `veces`.
double sueloCierreMicros(const QString& carpeta, int veces)
{
    const double desde = shopdata::cpuMicros();
    for (int i = 0; i < veces; ++i)
        if (sueloCierre(carpeta).filas == 0)
            shopdata::die(QStringLiteral("suelo sin filas"));
    return (shopdata::cpuMicros() - desde) / veces;
}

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
        suelo = sueloCierreMicros(t.carpeta, 4), cierre = cierreMicros(4);
    else
        cierre = cierreMicros(4), suelo = sueloCierreMicros(t.carpeta, 4);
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
