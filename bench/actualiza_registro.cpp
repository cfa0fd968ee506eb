// The upgrade of a shop that comes from a version without the record of money taken
// (Cobros_Registro::Actualiza_Registro, as the login's start runs it): a year of 100,000 tickets
// of five lines, paid in cash or by card, made by the program's creation code with its indexes.
// Floor, measured in the same run: the same reads and writes in raw SQLite on the same files (every
// header and line of the year read, two rows a ticket written in one transaction into a table of
// the record's columns as the layout declares them, its texts compared as Spanish, and the record's
// two indexes made once the rows are in, as the upgrade makes them). Also the progress the start's
// bar is told: its steps, that the last reaches the maximum, and the longest stretch without a step.
// Goal: 2 times the floor at most (the median of five rounds, wall time).
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size): at load 9-10, 1.22 (1,453 ms
// against 1,195 ms) and 0.92 (1,132 ms against 1,237 ms); at load 15-16 (a build beside them), 1.18
// and 1.40: within its goal in every run. The bar reached its maximum in 204 steps; the longest
// stretch without a step 227-230 ms at load 9-10, 276-531 ms at load 15-16.
// Usage: bench_actualiza_registro [tickets] [rounds] [folder]
// With a folder, the shop is made there (when it holds none yet) and kept, so that another
// build's upgrade can be timed on the same files.
// Against the build whose upgrade wrote the record straight from its reading, in one currency
// (commit 6e2721e, which cannot run here: its upgrade timed by a local driver calling its
// Actualiza_Registro on fresh copies of one folder made by this bench, rounds alternated with
// this build's on 8 shared cores under a load of about 25): that build 1.75 s median, 2.64 s
// worst (processor 1.30 s, 1.78 s); this one 1.55 s, 2.36 s (processor 1.09 s, 1.59 s), over
// ten rounds each. Before its rows were written through one statement and both totals read with
// the documents, this one took 2.33 s against 1.67 s.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sales/Cobros_Registro.h"
#include "shop_data.h"

namespace {

struct Avance {
    int llamadas = 0, escribiendo = 0, ultimo = 0, maximo = 0;
    int salto = 0;      // the largest step between two told
    double hueco = 0;   // ms: the longest stretch without a step
    double cpu = 0;     // us of processor time
};

void preparaTienda(const QString& carpeta, int tickets)
{
    platform::setDataFolder(carpeta);
    platform::writeLines(carpeta + QStringLiteral("/money.jpg"),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString ventas = carpeta + QStringLiteral("/Ventas.mdb");
    shopdata::makeVentas(ventas, 1000);
    {
        auto db = platform::Database::open(ventas);
        for (const char* sql : {"DELETE FROM FPago", "DELETE FROM Bancos", "INSERT INTO Bancos (Nombre) VALUES ('Caja'), ('Banco Sur')",
                                "INSERT INTO FPago (Nombre, Banco) VALUES ('Efectivo', 'Caja'), ('Tarjeta', 'Banco Sur')",
                                "INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1)"})
            if (!db->execute(QString::fromLatin1(sql)))
                shopdata::die(db->lastError());
    }
    shopdata::makeFilled(carpeta + QStringLiteral("/2026.mdb"), Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralTicket (Numero, Serie, Fecha, Hora, Cliente, Pago, FPago1, IPago1, TotalMon1, "
                                          "TotalMon2) VALUES (?, '', ?, '10:00', 'Contado', ?, ?, ?, ?, ?)");
        auto lin = shopdata::prepared(db, "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1, TotalMon2) "
                                          "VALUES (?, '', ?, '1', 21, ?, ?)");
        for (int n = 1; n <= tickets; ++n) {
            const QDate d = QDate(2026, 1, 1).addDays((n * 364LL) / (tickets + 1));
            double total = 0;
            for (int k = 0; k < 5; ++k) {
                const double importe = double(1 + (n * 7 + k * 13) % 9999) / 100.0;
                total += importe;
                if (!lin->exec({n, shopdata::barcode((n * 5 + k) % 1000), importe, importe * 166.386}))
                    shopdata::die(lin->lastError());
            }
            const char* forma = n % 3 ? "Efectivo" : "Tarjeta";
            if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 10:00:00")), forma, forma, total, total, total * 166.386}))
                shopdata::die(cab->lastError());
        }
    });
}

// The upgrade from no record, its progress kept.
double actualiza(const QString& carpeta, Avance& a)
{
    platform::setDataFolder(carpeta);
    auto db = platform::Database::open(carpeta + QStringLiteral("/Ventas.mdb"));
    for (const char* t : {"Cobros", "Cobros_Pasos", "Cobros_Borrados"})
        if (!db->execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(t))))
            shopdata::die(db->lastError());
    a = {};
    QElapsedTimer t, paso;
    const double cpu = shopdata::cpuMicros();
    t.start();
    paso.start();
    const bool ok = Cobros_Registro::Actualiza_Registro(*db, [&](int hechos, int total, bool escribiendo) {
        a.hueco = std::max(a.hueco, double(paso.nsecsElapsed()) / 1e6);
        paso.restart();
        ++a.llamadas;
        a.escribiendo += escribiendo ? 1 : 0;
        a.salto = std::max(a.salto, hechos - a.ultimo);
        a.ultimo = hechos;
        a.maximo = total;
    });
    const double us = double(t.nsecsElapsed()) / 1000.0;
    a.cpu = shopdata::cpuMicros() - cpu;
    a.hueco = std::max(a.hueco, double(paso.nsecsElapsed()) / 1e6);
    if (!ok)
        shopdata::die(QStringLiteral("la actualización falló"));
    return us;
}

// The same reads and writes in raw SQLite: every header and line of the year, two rows a ticket.
double suelo(const QString& carpeta)
{
    sqlite3* db = shopdata::rawOpen(carpeta + QStringLiteral("/Ventas.mdb"));
    shopdata::rawExec(db, QStringLiteral("ATTACH '%1' AS ano").arg(carpeta + QStringLiteral("/2026.mdb")).toUtf8().constData());
    shopdata::rawExec(db, "DROP TABLE IF EXISTS Suelo");
    // The record's columns as the program's layout declares them: its texts compared as Spanish.
    shopdata::rawExec(db, "CREATE TABLE Suelo (Fecha TEXT COLLATE NOCASE_ES, Hora TEXT COLLATE NOCASE_ES, Ano INTEGER, "
                          "Tipo TEXT COLLATE NOCASE_ES, Numero INTEGER, Serie TEXT COLLATE NOCASE_ES, Cliente TEXT COLLATE NOCASE_ES, "
                          "Forma TEXT COLLATE NOCASE_ES, Banco TEXT COLLATE NOCASE_ES, Clase INTEGER, Cobrado INTEGER, "
                          "Efectivo INTEGER, Vale INTEGER, Centimos INTEGER, Centimos2 INTEGER)");
    QElapsedTimer t;
    t.start();
    struct Fila {
        qint64 numero;
        QByteArray fecha, cliente, forma;
        qint64 centimos;
    };
    std::vector<Fila> filas;
    sqlite3_stmt* cab = shopdata::rawPrepare(db, "SELECT Numero, Serie, Fecha, Hora, Cliente, Pago, FPago1, IPago1, FPago2, IPago2, "
                                                 "FPago3, IPago3, TotalMon1, Envio FROM ano.GralTicket");
    while (sqlite3_step(cab) == SQLITE_ROW)
        filas.push_back({sqlite3_column_int64(cab, 0), QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(cab, 2)), 10),
                         QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(cab, 4))),
                         QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(cab, 6))),
                         qint64(sqlite3_column_double(cab, 12) * 100 + 0.5)});
    sqlite3_finalize(cab);
    sqlite3_stmt* lin = shopdata::rawPrepare(db, "SELECT Numero, Serie, TotalMon1, Tasa FROM ano.DetTicket");
    double suma = 0;
    while (sqlite3_step(lin) == SQLITE_ROW)
        suma += sqlite3_column_double(lin, 2);
    sqlite3_finalize(lin);
    shopdata::rawExec(db, "BEGIN");
    sqlite3_stmt* ins = shopdata::rawPrepare(db, "INSERT INTO Suelo VALUES (?, '10:00', 2026, 'Ticket', ?, '', ?, ?, 'Caja', ?, 1, 1, 0, ?, ?)");
    for (const Fila& f : filas)
        for (int clase = 0; clase < 2; ++clase) {
            shopdata::rawBindText(ins, 1, f.fecha);
            sqlite3_bind_int64(ins, 2, f.numero);
            shopdata::rawBindText(ins, 3, f.cliente);
            shopdata::rawBindText(ins, 4, clase ? f.forma : QByteArray());
            sqlite3_bind_int(ins, 5, clase);
            sqlite3_bind_int64(ins, 6, f.centimos);
            sqlite3_bind_int64(ins, 7, f.centimos * 166);
            shopdata::rawStep(db, ins);
        }
    sqlite3_finalize(ins);
    // The record's two indexes, made once its rows are in, as the upgrade makes them.
    shopdata::rawExec(db, "CREATE INDEX Suelo_Fecha ON Suelo (Fecha)");
    shopdata::rawExec(db, "CREATE INDEX Suelo_Numero ON Suelo (Numero, Serie)");
    shopdata::rawExec(db, "COMMIT");
    const double us = double(t.nsecsElapsed()) / 1000.0;
    shopdata::rawExec(db, "DROP TABLE Suelo");
    sqlite3_close(db);
    if (filas.empty() || suma <= 0)
        shopdata::die(QStringLiteral("suelo sin filas"));
    return us;
}

} // namespace

int main(int argc, char** argv)
{
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rondas = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir dir;
    const QString carpeta = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.path();
    platform::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(20, 0)));
    Basico::Moneda_Activa = QStringLiteral("1");
    if (!QFileInfo::exists(carpeta + QStringLiteral("/2026.mdb"))) {
        QDir().mkpath(carpeta);
        preparaTienda(carpeta, tickets);
    }
    std::vector<double> tiempos, suelos, cpus;
    Avance a;
    for (int i = 0; i < rondas; ++i) {
        tiempos.push_back(actualiza(carpeta, a));
        cpus.push_back(a.cpu);
        suelos.push_back(suelo(carpeta));
    }
    std::sort(tiempos.begin(), tiempos.end());
    std::sort(suelos.begin(), suelos.end());
    std::sort(cpus.begin(), cpus.end());
    const QByteArray que = QStringLiteral("Actualización de un año de %L1 tickets (median of %2)").arg(tickets).arg(rondas).toUtf8();
    shopdata::report(que.constData(), tiempos[tiempos.size() / 2], suelos[suelos.size() / 2], 2.0);
    std::printf("  peor %.0f ms, mejor %.0f ms; suelo peor %.0f ms; tiempo de procesador: mediana %.0f ms, peor %.0f ms\n",
                tiempos.back() / 1000.0, tiempos.front() / 1000.0, suelos.back() / 1000.0, cpus[cpus.size() / 2] / 1000.0,
                cpus.back() / 1000.0);
    std::printf("Avance: %d pasos contados (%d con la escritura abierta), el último %d de un máximo de %d (%s); el mayor salto "
                "%.1f %% del máximo; el tramo más largo sin avanzar %.0f ms\n",
                a.llamadas, a.escribiendo, a.ultimo, a.maximo, a.ultimo == a.maximo && a.maximo > 0 ? "llega al final" : "NO LLEGA",
                a.maximo > 0 ? 100.0 * a.salto / a.maximo : 0.0, a.hueco);
    return 0;
}
