// A 10-line ticket saved on a shop's files made by the program's creation code (100,000 articles
// in "Ventas.mdb", a year of 250,000 ticket lines in the yearly file, current layout and indexes),
// as the till saves it: Tactil::Graba_Ticket as the till calls it (its connection to "Ventas.mdb"
// with the year's file attached, the number checked again, header, lines, stock, counter, change
// records after the commit), and the whole sale as the payment window ends it
// (cobroTactil::Finaliza_Venta: number, pole display, print options, save, drawer opened through
// the ticket printer and logged in "Cajon.mdb", as the first start configures the series;
// nothing printed), with the settings held as the till window holds them and the settings files
// a day old, as a shop's are. The files lie on a memory file system (/dev/shm when there is one),
// where a flush costs nothing: the time is the processor's. The floor: the same rows written in
// raw SQLite on a connection kept open with its statements prepared (the year and "Cajon.mdb"
// attached), the record of money taken's rows included (those of Cobros and Cobros_Lineas that the
// program's first save of the same ticket wrote, each value bound), one commit, measured in the
// same run; the flushes of each side are counted (the databases' syncs). Rounds of 100 sales
// alternate each side with its floor.
// Goals: the ticket save within 3 times its floor's processor time, the whole sale within 2.5
// times, 12 flushes at most (11 for the ticket save). The file checks the sale makes are counted
// and timed in the same run (platform::FileCheckMeter): their share of the sale's wall time, goal
// 2 % at most, and the sale without it against the floor.
// Runs of 17 Dec 2026 (Release, main's build, pinned to core 5, the other helpers' builds and tests
// on the other cores, load 4.3-4.4; 7 rounds of the default size): the ticket save median 1.56
// (1.37-1.63) and 1.47 (1.24-1.58), within 3 in 7 of 7 rounds each; the whole sale 1.74 (1.47-2.03)
// and 1.86 (1.53-2.48), within 2.5 in 7 of 7 each; 7 flushes a sale (floor 7 and 10); the file
// checks 9 a sale, each answered by a kept check, 1.09-1.33 % of the sale, within 2 % in 14 of 14
// rounds. The share is of wall time: a round where the sale waits off the processor (its wall time
// twice its processor time) takes the checks' share over 2 %, as a round did with another run on
// the same core (2.20 %: 139 us of 6,324 us, the checks' 27-40 us in its other rounds).
// Usage: bench_ticket_save [tickets] [articles] [lines] [rounds] [customers (3/5 of the articles)]
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <optional>

#include "dialogs/Monedas.h"
#include "masters/Arts_Unidad.h"
#include "foundation/actualiza.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "pos/Tactil.h"
#include "pos/ConfTicket.h"
#include "pos/Tactil_Finaliza.h"
#include "masters/Series.h"
#include "shop_data.h"

namespace {

const char* const kCounter = "UPDATE Contadores SET Contador = Contador + 1 WHERE Nombre_Form = 'Ticket' AND Serie = ?";
const char* const kTake = "SELECT Contador FROM Contadores WHERE Nombre_Form = 'Ticket' AND Serie = ?";
const char* const kHeader = "INSERT INTO GralTicket (Numero, Fecha, Cliente, TotalMon1, Importe, Hora, Serie, "
                            "FPago1, IPago1) VALUES (?, ?, 'Contado', ?, ?, ?, ?, 'Efectivo', ?)";
const char* const kLine = "INSERT INTO DetTicket (Numero, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, "
                          "Serie, Tasa) VALUES (?, ?, ?, ?, ?, '0', ?, ?, 21)";
const char* const kStock = "UPDATE Arts SET Existencias = Existencias + ? WHERE CBarras = ?";

} // namespace

namespace {

struct Medida {
    double us = 0;
    double cpu = 0;
    double syncs = 0;
};

template <class F>
Medida mide(int veces, F&& f)
{
    const long syncs0 = shopdata::SyncCount::get().syncs();
    const double cpu0 = shopdata::cpuMicros();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < veces; ++i)
        f(i);
    return {double(timer.nsecsElapsed()) / veces / 1000.0, (shopdata::cpuMicros() - cpu0) / veces,
            double(shopdata::SyncCount::get().syncs() - syncs0) / veces};
}

void informa(const char* que, const Medida& m, const Medida& suelo, double goal, long maxSyncs)
{
    shopdata::report(que, m.cpu, suelo.cpu, goal);
    std::printf("%-58s wall %.0f us (floor %.0f)   flushes %.1f (floor %.1f)   (goal <= %ld: %s)\n", "", m.us, suelo.us,
                m.syncs, suelo.syncs, maxSyncs, m.syncs <= maxSyncs ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    shopdata::SyncCount::get();
    shopdata::PrintedMessages mensajes;
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 100;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int lines = argc > 3 ? std::atoi(argv[3]) : 250000;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
    const int customers = argc > 5 ? std::atoi(argv[5]) : articles * 3 / 5;
    // A memory file system: flushes cost nothing there.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/vendaro-bench-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/vendaro-bench-XXXXXX"));
    platform::setDataFolder(dir.path());
    // The ticket printer on LPT1, as the first start configures it, goes to a file (made first: under /dev a port's missing file is never made).
    qputenv("VENDARO_PORT_LPT1", dir.filePath(QStringLiteral("lpt1.txt")).toLocal8Bit());
    QFile(dir.filePath(QStringLiteral("lpt1.txt"))).open(QIODevice::WriteOnly);
    const int year = platform::Clock::today().year();
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString ano = dir.filePath(Basico::Nombre_Base_Ano(year));
    shopdata::makeVentas(ventas, articles);
    {
        auto db = platform::Database::open(ventas);
        platform::Transaction t(*db);
        shopdata::addCustomers(*db, customers);
        if (!t.commit())
            shopdata::die(db->lastError());
    }
    shopdata::makeYear(ano, lines);
    const auto code = [&](int t, int l) { return shopdata::barcode(int((qint64(t) * 7919 + l * 104729) % articles)); };
    const QByteArray fecha = platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    QFile money(dir.filePath(QStringLiteral("money.jpg")));
    if (!money.open(QIODevice::WriteOnly)
        || money.write("Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\nEUR\r\nPts\r\n") <= 0)
        shopdata::die(QStringLiteral("money.jpg"));
    money.close();
    Monedas::Establece_Valores();
    Basico::Moneda_Activa = QStringLiteral("1");

    // The first start's files: the ticket settings of the default series (a drawer opened through
    // the ticket printer) and "Cajon.mdb".
    ConfTicket::Asegura_Conf(Series::Serie_Defecto());
    const QString cajon = dir.filePath(QStringLiteral("Cajon.mdb"));
    Principal::Crea_Cajon();
    if (!QFile::exists(cajon))
        shopdata::die(QStringLiteral("Cajon.mdb"));

    // The floor: raw SQLite on a connection kept open, its statements prepared once.
    sqlite3* db = shopdata::rawOpen(ventas);
    shopdata::rawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS ano").arg(ano).toUtf8().constData());
    shopdata::rawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS cajon").arg(cajon).toUtf8().constData());
    sqlite3_stmt* counter = shopdata::rawPrepare(db, kCounter);
    sqlite3_stmt* take = shopdata::rawPrepare(db, kTake);
    sqlite3_stmt* header = shopdata::rawPrepare(db, kHeader);
    sqlite3_stmt* line = shopdata::rawPrepare(db, kLine);
    sqlite3_stmt* stock = shopdata::rawPrepare(db, kStock);
    sqlite3_stmt* drawer = shopdata::rawPrepare(db, "INSERT INTO cajon.Aperturas (Usuario, Fecha) VALUES ('', ?)");
    // The record of money taken's rows of a ticket saved by the till and of a whole sale, as the
    // program's first save of each wrote them.
    shopdata::RecordRows registroTicket, registroVenta;
    const auto sueloCon = [&](int t, bool conCajon) {
        shopdata::rawExec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_text(counter, 1, "", 0, SQLITE_STATIC);
        sqlite3_step(counter);
        sqlite3_reset(counter);
        sqlite3_bind_text(take, 1, "", 0, SQLITE_STATIC);
        sqlite3_step(take);
        const qint64 numero = sqlite3_column_int64(take, 0) + 100000;
        sqlite3_reset(take);
        sqlite3_bind_int64(header, 1, numero);
        shopdata::rawBindText(header, 2, fecha);
        sqlite3_bind_double(header, 3, 30);
        sqlite3_bind_double(header, 4, 30);
        sqlite3_bind_text(header, 5, "11:00", 5, SQLITE_STATIC);
        sqlite3_bind_text(header, 6, "", 0, SQLITE_STATIC);
        sqlite3_bind_double(header, 7, 30);
        shopdata::rawStep(db, header);
        for (int l = 0; l < 10; ++l) {
            shopdata::rawLineWithStock(db, line, stock, numero, l, code(t, l));
        }
        (conCajon ? registroVenta : registroTicket).write(numero);
        if (conCajon) {
            sqlite3_bind_text(drawer, 1, "20260101100000", -1, SQLITE_STATIC);
            shopdata::rawStep(db, drawer);
        }
        shopdata::rawExec(db, "COMMIT");
    };
    const auto suelo = [&](int t) { sueloCon(t, false); };
    // The sale's floor: the save's rows and the drawer's opening logged in "Cajon.mdb".
    const auto sueloVenta = [&](int t) { sueloCon(t, true); };

    // A new ticket of ten lines as the till holds it.
    const auto ticketDe = [&](int t) {
        Tactil::Ticket ticket;
        ticket.Ano = year;
        ticket.Numero_Ticket = 1;
        ticket.Fecha_Ticket = platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
        ticket.Hora_Ticket = QStringLiteral("11:00");
        ticket.FPago = QStringLiteral("Efectivo");
        for (int l = 0; l < 10; ++l) {
            ticket.Fila_Entrada = {code(t, l), QStringLiteral("Artículo %1").arg(l), QStringLiteral("2"),
                                   QStringLiteral("1.50"), QString(), QStringLiteral("3.00")};
            ticket.Tasa_Articulo = 21;
            Tactil::Graba_Fila_Linea(ticket);
            Tactil::Nueva_Linea_Entrada(ticket);
        }
        return ticket;
    };
    qint32 propuesto = 1;
    const auto graba = [&](int t) {
        Tactil::Ticket ticket = ticketDe(t);
        ticket.Numero_Ticket = propuesto;
        const Tactil::Resultado r = Tactil::Graba_Ticket(ticket, QStringLiteral("Efectivo"), 0);
        if (!r.ok)
            shopdata::die(QStringLiteral("Graba_Ticket: ") + r.error);
        propuesto = r.Numero + 1;
    };
    const cobroTactil::Pasos pasos = cobroTactil::Pasos_Defecto();
    const auto venta = [&](int t) {
        Tactil::Ticket ticket = ticketDe(t);
        ticket.Numero_Ticket = propuesto;
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin f = cobroTactil::Finaliza_Venta(ticket, {QStringLiteral("Efectivo")}, {QStringLiteral("30.00")},
                                                               o, pasos);
        if (!f.ok)
            shopdata::die(QStringLiteral("Finaliza_Venta: ") + f.error);
        ++propuesto;
    };

    // Each side once before the timing: the files in the page cache, the settings files made.
    graba(0);
    registroTicket.copyLast(ventas, db);
    venta(0);
    registroVenta.copyLast(ventas, db);
    suelo(0);
    sueloVenta(0);
    shopdata::ageFiles(dir.path());
    // The till window holds its settings while it is open; the payment window runs over it.
    const platform::SettingsHold tillOpen;
    std::printf("%d articles, %d customers, %d ticket lines, %d tickets of 10 lines, %d rounds, files in %s (processor time)\n",
                articles, customers, lines, tickets, rounds, qPrintable(QFileInfo(dir.path()).path()));
    std::printf("the floors write the record's rows too: %ld a ticket save, %ld a whole sale\n", registroTicket.rows(),
                registroVenta.rows());
    // Rounds alternate each side with its floor; each round says its ratios.
    std::vector<double> cocientesGraba, cocientesVenta;
    for (int r = 1; r <= rounds; ++r) {
        const Medida m0 = mide(tickets, suelo);
        const Medida m1 = mide(tickets, graba);
        const Medida m3 = mide(tickets, sueloVenta);
        // The file checks the sale makes (fileExists, the special-file check inside it), counted
        // and timed in the same run.
        std::optional<platform::FileCheckMeter> comprobaciones;
        comprobaciones.emplace();
        const Medida m2 = mide(tickets, venta);
        const long llamadas = comprobaciones->calls();
        const long guardadas = comprobaciones->kept();
        const double usComprobaciones = double(comprobaciones->nanoseconds()) / 1000.0 / tickets;
        comprobaciones.reset();

        cocientesGraba.push_back(m0.cpu > 0 ? m1.cpu / m0.cpu : 0);
        cocientesVenta.push_back(m3.cpu > 0 ? m2.cpu / m3.cpu : 0);
        std::printf("round %d\n", r);
        informa("ticket save, Tactil::Graba_Ticket as the till calls it", m1, m0, 3.0, 11);
        informa("whole sale, cobroTactil::Finaliza_Venta (no printing)", m2, m3, 2.5, 12);
        // The checks' share of the sale's wall time; the sale without them against its floor.
        const double parte = m2.us > 0 ? usComprobaciones / m2.us : 0;
        std::printf("%-58s %.1f per sale (%.1f answered by a kept check), %.1f us of %.0f us: %.2f %% of the sale  "
                    "(goal <= 2 %%: %s)\n",
                    "  file checks in the sale (fileExists)", double(llamadas) / tickets, double(guardadas) / tickets,
                    usComprobaciones, m2.us, parte * 100, parte <= 0.02 ? "met" : "NOT MET");
        std::printf("%-58s %.0f us processor without the checks' share (floor %.0f): %.2fx\n",
                    "  whole sale less the checks", m2.cpu * (1 - parte), m3.cpu,
                    m3.cpu > 0 ? m2.cpu * (1 - parte) / m3.cpu : 0);
    }

    // Over the rounds: the median ratio, its spread, and the rounds within the goal.
    const auto resumen = [rounds](const char* que, std::vector<double> c, double goal) {
        std::sort(c.begin(), c.end());
        const double mediana = c.size() % 2 ? c[c.size() / 2] : (c[c.size() / 2 - 1] + c[c.size() / 2]) / 2;
        const long dentro = std::count_if(c.begin(), c.end(), [goal](double x) { return x <= goal; });
        std::printf("%s: median %.2fx (%.2f-%.2f), within %.1f in %ld of %d rounds\n", que, mediana, c.front(), c.back(), goal,
                    dentro, rounds);
    };
    resumen("ticket save", cocientesGraba, 3.0);
    resumen("whole sale", cocientesVenta, 2.5);

    for (sqlite3_stmt* st : {counter, take, header, line, stock, drawer})
        sqlite3_finalize(st);
    registroTicket.clear();
    registroVenta.clear();
    sqlite3_close(db);
    if (QFileInfo(dir.filePath(QStringLiteral("lpt1.txt"))).size() == 0)
        shopdata::die(QStringLiteral("el cajón no se abrió"));
    return 0;
}
