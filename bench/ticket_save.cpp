// A 10-line ticket saved as one unit of work on a shop's files made by the program's creation
// code (100,000 articles in "Ventas.mdb", a year of 250,000 ticket lines in the yearly file,
// current layout and indexes): the counter taken and raised, the header, ten lines and ten stock
// changes ("UPDATE Arts SET Existencias = Existencias + ? WHERE CBarras = ?"), in one transaction
// on "Ventas.mdb" with the yearly file attached as "ano". Through the till's own save
// (Tactil::Graba_Ticket on a kept connection), against the same rows written by statements
// prepared once in raw SQLite on a kept connection, measured in the same run. Each commit is a
// durable write of both files.
// Usage: bench_ticket_save [tickets] [articles] [lines]
#include <QFile>
#include <QTemporaryDir>

#include "dialogs/Monedas.h"
#include "masters/Arts_Unidad.h"
#include "platform/files.h"
#include "pos/Tactil.h"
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

int main(int argc, char** argv)
{
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 200;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int lines = argc > 3 ? std::atoi(argv[3]) : 250000;
    QTemporaryDir dir;
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeVentas(ventas, articles);
    shopdata::makeYear(ano, lines);
    const auto code = [&](int t, int l) { return shopdata::barcode(int((qint64(t) * 7919 + l * 104729) % articles)); };
    const QString fecha = QStringLiteral("2026-03-02 11:00:00");
    QElapsedTimer timer;

    // The floor: raw SQLite on a kept connection, every statement prepared once.
    timer.start();
    {
        sqlite3* db = shopdata::rawOpen(ventas);
        shopdata::rawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS ano").arg(ano).toUtf8().constData());
        sqlite3_stmt* counter = shopdata::rawPrepare(db, kCounter);
        sqlite3_stmt* take = shopdata::rawPrepare(db, kTake);
        sqlite3_stmt* header = shopdata::rawPrepare(db, kHeader);
        sqlite3_stmt* line = shopdata::rawPrepare(db, kLine);
        sqlite3_stmt* stock = shopdata::rawPrepare(db, kStock);
        const QByteArray f = fecha.toUtf8();
        for (int t = 0; t < tickets; ++t) {
            shopdata::rawExec(db, "BEGIN IMMEDIATE");
            sqlite3_bind_text(counter, 1, "", 0, SQLITE_STATIC);
            sqlite3_step(counter);
            sqlite3_reset(counter);
            sqlite3_bind_text(take, 1, "", 0, SQLITE_STATIC);
            sqlite3_step(take);
            const qint64 numero = sqlite3_column_int64(take, 0);
            sqlite3_reset(take);
            sqlite3_bind_int64(header, 1, numero);
            shopdata::rawBindText(header, 2, f);
            sqlite3_bind_double(header, 3, 30);
            sqlite3_bind_double(header, 4, 30);
            sqlite3_bind_text(header, 5, "11:00", 5, SQLITE_STATIC);
            sqlite3_bind_text(header, 6, "", 0, SQLITE_STATIC);
            sqlite3_bind_double(header, 7, 30);
            shopdata::rawStep(db, header);
            for (int l = 0; l < 10; ++l) {
                const QByteArray c = code(t, l).toUtf8();
                const QByteArray concepto = QStringLiteral("Artículo %1").arg(l).toUtf8();
                sqlite3_bind_int64(line, 1, numero);
                shopdata::rawBindText(line, 2, c);
                shopdata::rawBindText(line, 3, concepto);
                shopdata::rawBindLineAmounts(line, 4);
                sqlite3_bind_text(line, 7, "", 0, SQLITE_STATIC);
                shopdata::rawStep(db, line);
                sqlite3_bind_double(stock, 1, -2);
                shopdata::rawBindText(stock, 2, c);
                if (sqlite3_step(stock) != SQLITE_DONE || sqlite3_changes(db) != 1)
                    shopdata::die(QStringLiteral("stock"));
                sqlite3_reset(stock);
            }
            shopdata::rawExec(db, "COMMIT");
        }
        for (sqlite3_stmt* st : {counter, take, header, line, stock})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    const double floor = double(timer.nsecsElapsed()) / tickets / 1000.0;

    // The till's own save on a kept connection: Tactil::Graba_Ticket of a new ticket of ten lines
    // (number checked again, header, lines, stock, counter), its change records after the commit.
    platform::setDataFolder(dir.path());
    QFile money(dir.filePath(QStringLiteral("money.jpg")));
    if (!money.open(QIODevice::WriteOnly)
        || money.write("Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\nEUR\r\nPts\r\n") <= 0)
        shopdata::die(QStringLiteral("money.jpg"));
    money.close();
    Monedas::Establece_Valores();
    timer.restart();
    {
        auto db = platform::Database::open(ventas);
        if (!db || !db->attach(ano, QStringLiteral("ano")))
            shopdata::die(QStringLiteral("attach"));
        qint32 propuesto = 1;
        for (int t = 0; t < tickets; ++t) {
            Tactil::Ticket ticket;
            ticket.Ano = 2026;
            ticket.Numero_Ticket = propuesto;
            ticket.Fecha_Ticket = QStringLiteral("02/03/2026");
            ticket.Hora_Ticket = QStringLiteral("11:00");
            for (int l = 0; l < 10; ++l) {
                ticket.Fila_Entrada = {code(t, l), QStringLiteral("Artículo %1").arg(l), QStringLiteral("2"),
                                       QStringLiteral("1.50"), QString(), QStringLiteral("3.00")};
                ticket.Tasa_Articulo = 21;
                Tactil::Graba_Fila_Linea(ticket);
                Tactil::Nueva_Linea_Entrada(ticket);
            }
            Arts::Pendientes despues;
            const Tactil::Resultado r = Tactil::Graba_Ticket(*db, ticket, QStringLiteral("Efectivo"), 0, despues);
            if (!r.ok)
                shopdata::die(QStringLiteral("Graba_Ticket: ") + db->lastError());
            despues.registra();
            propuesto = r.Numero + 1;
        }
    }
    const double layer = double(timer.nsecsElapsed()) / tickets / 1000.0;

    std::printf("%d articles, %d ticket lines, %d tickets of 10 lines\n", articles, lines, tickets);
    shopdata::report("ticket save, Tactil::Graba_Ticket on a kept connection", layer, floor, 2.0);
    return 0;
}
