// A desk invoice of 10 and of 300 lines saved as the editor saves it (Universal::Graba_Documento:
// its connection to "Ventas.mdb" with the year's file attached, the number checked, header, lines,
// stock of every line, counter, change records after the commit) on a shop's files made by the
// program's creation code (100,000 articles, a year of 25,000 invoices of ten lines). The floor:
// the same rows written in raw SQLite on the same files and sync mode (connection opened and the
// year attached for each save, counter read, header, lines and stock changes by statements
// prepared for the save, counter raised, one commit), measured in the same run, with the flushes
// to the disk of each side and the processor time (the machine may be shared), in rounds that take
// turns: the best round of each side, and the ratio of each round. The settings files are a day
// old, as a shop's are.
// Usage: bench_documento_grabar [saves a round] [articles] [invoices in the year] [rounds]
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "dialogs/Monedas.h"
#include "documents/Graba_Documento.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shop_data.h"

namespace {

const char* const kTake = "SELECT Contador FROM Contadores WHERE Nombre_Form = 'Fact' AND Serie = ?";
const char* const kFree = "SELECT 1 FROM ano.GralFact WHERE Numero = ? AND Serie = ? LIMIT 1";
const char* const kHeader = "INSERT INTO ano.GralFact (Numero, Fecha, Cliente, TotalMon1, Importe, Hora, Serie, Pago) "
                            "VALUES (?, ?, 'Contado', ?, ?, '11:00', ?, '0Efectivo')";
const char* const kLine = "INSERT INTO ano.DetFact (Numero, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, "
                          "Serie, Tasa) VALUES (?, ?, ?, ?, ?, '0', ?, ?, 21)";
const char* const kStock = "UPDATE Arts SET Existencias = Existencias + ? WHERE CBarras = ?";
const char* const kCounter = "UPDATE Contadores SET Contador = ? WHERE Nombre_Form = 'Fact' AND Serie = ?";

struct Medida {
    double us = 0;
    double syncs = 0;
    double cpu = 0;   // processor time, us
};

// The raw save of `lineas` lines, `saves` times.
Medida floorSaves(const QString& ventas, const QString& ano, int saves, int lineas,
                  const std::function<QString(int, int)>& code)
{
    const long syncs0 = shopdata::SyncCount::get().syncs();
    const double cpu0 = shopdata::cpuMicros();
    const QByteArray fecha = platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    QElapsedTimer timer;
    timer.start();
    for (int g = 0; g < saves; ++g) {
        sqlite3* db = shopdata::rawOpen(ventas);
        shopdata::rawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS ano").arg(ano).toUtf8().constData());
        sqlite3_stmt* take = shopdata::rawPrepare(db, kTake);
        sqlite3_stmt* libre = shopdata::rawPrepare(db, kFree);
        sqlite3_stmt* header = shopdata::rawPrepare(db, kHeader);
        sqlite3_stmt* line = shopdata::rawPrepare(db, kLine);
        sqlite3_stmt* stock = shopdata::rawPrepare(db, kStock);
        sqlite3_stmt* counter = shopdata::rawPrepare(db, kCounter);
        shopdata::rawExec(db, "BEGIN IMMEDIATE");
        sqlite3_bind_text(take, 1, "", 0, SQLITE_STATIC);
        sqlite3_step(take);
        qint64 numero = sqlite3_column_int64(take, 0) + 1;
        sqlite3_reset(take);
        for (;; ++numero) {
            sqlite3_bind_int64(libre, 1, numero);
            sqlite3_bind_text(libre, 2, "", 0, SQLITE_STATIC);
            const int rc = sqlite3_step(libre);
            sqlite3_reset(libre);
            if (rc == SQLITE_DONE)
                break;
        }
        sqlite3_bind_int64(header, 1, numero);
        shopdata::rawBindText(header, 2, fecha);
        sqlite3_bind_double(header, 3, 3.0 * lineas);
        sqlite3_bind_double(header, 4, 3.0 * lineas);
        sqlite3_bind_text(header, 5, "", 0, SQLITE_STATIC);
        shopdata::rawStep(db, header);
        for (int l = 0; l < lineas; ++l) {
            const QByteArray c = code(g, l).toUtf8();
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
        sqlite3_bind_int64(counter, 1, numero);
        sqlite3_bind_text(counter, 2, "", 0, SQLITE_STATIC);
        shopdata::rawStep(db, counter);
        shopdata::rawExec(db, "COMMIT");
        for (sqlite3_stmt* st : {take, libre, header, line, stock, counter})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return {double(timer.nsecsElapsed()) / saves / 1000.0,
            double(shopdata::SyncCount::get().syncs() - syncs0) / saves, (shopdata::cpuMicros() - cpu0) / saves};
}

// The editor's save of a new invoice of `lineas` lines, `saves` times.
Medida editorSaves(int saves, int lineas, const std::function<QString(int, int)>& code)
{
    const long syncs0 = shopdata::SyncCount::get().syncs();
    const double cpu0 = shopdata::cpuMicros();
    QElapsedTimer timer;
    timer.start();
    for (int g = 0; g < saves; ++g) {
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("Fact");
        d.doc.Fecha = platform::Clock::today();
        d.doc.Cliente = QStringLiteral("Contado");
        d.doc.Vendedor = QStringLiteral("Ana");
        d.doc.Hora = QStringLiteral("11:00");
        d.Nombre_Editor = QStringLiteral("Contado");
        d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
        d.Forma_Pago = QStringLiteral("Efectivo");
        d.Cobrado = true;
        for (int l = 0; l < lineas; ++l)
            d.doc.Lineas.push_back({QString::number(l + 1), code(g, l), QStringLiteral("Artículo %1").arg(l),
                                    QStringLiteral("2"), QStringLiteral("1.50"), QStringLiteral("0"),
                                    QStringLiteral("3.00"), QString(), QStringLiteral("21")});
        d.Total = QString::number(3.0 * lineas, 'f', 2);
        d.Base = d.Total;
        d.PorcIva = QStringLiteral("21");
        const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
        if (!r.ok)
            shopdata::die(QStringLiteral("Graba_Documento: ") + r.error);
    }
    return {double(timer.nsecsElapsed()) / saves / 1000.0,
            double(shopdata::SyncCount::get().syncs() - syncs0) / saves, (shopdata::cpuMicros() - cpu0) / saves};
}

} // namespace

int main(int argc, char** argv)
{
    shopdata::SyncCount::get();
    shopdata::PrintedMessages mensajes;
    const int saves = argc > 1 ? std::atoi(argv[1]) : 10;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int facturas = argc > 3 ? std::atoi(argv[3]) : 25000;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const int year = platform::Clock::today().year();
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString ano = dir.filePath(Basico::Nombre_Base_Ano(year));
    shopdata::makeVentas(ventas, articles);
    {
        auto db = platform::Database::open(ventas);
        db->execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', ?, '')"), {facturas});
    }
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralFact (Numero, Fecha, Cliente, TotalMon1, Importe, Hora, Serie, "
                                          "Pago) VALUES (?, ?, 'Contado', 30, 30, '10:00', '', '0Efectivo')");
        auto lin = shopdata::prepared(db, "INSERT INTO DetFact (Numero, CBarras, Concepto, Cantidad, PVPMon1, Dto, "
                                          "TotalMon1, Serie, Tasa) VALUES (?, ?, ?, '2', '1.5', '0', '3', '', 21)");
        const QString fecha = QDate(year, 1, 2).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        for (int f = 1; f <= facturas; ++f) {
            if (!cab->exec({f, fecha}))
                shopdata::die(cab->lastError());
            for (int l = 0; l < 10; ++l)
                if (!lin->exec({f, shopdata::barcode((f * 10 + l) % articles), QStringLiteral("Artículo %1").arg(l)}))
                    shopdata::die(lin->lastError());
        }
    });
    QFile money(dir.filePath(QStringLiteral("money.jpg")));
    if (!money.open(QIODevice::WriteOnly)
        || money.write("Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\nEUR\r\nPts\r\n") <= 0)
        shopdata::die(QStringLiteral("money.jpg"));
    money.close();
    Monedas::Establece_Valores();
    Basico::Moneda_Activa = QStringLiteral("1");

    std::printf("%d articles, %d invoices of 10 lines in the year, %d rounds of %d saves a size\n", articles, facturas,
                rounds, saves);
    for (int lineas : {10, 300}) {
        const auto code = [&](int g, int l) {
            return shopdata::barcode(int((qint64(g) * 7919 + qint64(l) * 104729 + lineas) % articles));
        };
        // Each side once before the timing, so that both meet the files in the page cache.
        floorSaves(ventas, ano, 1, lineas, code);
        editorSaves(1, lineas, code);
        shopdata::ageFiles(dir.path());
        // Rounds of `saves` saves a side, each side first in every other round: both meet the
        // same moments of the disk. The ratio of each round, and the best of each side.
        Medida suelo {-1, 0, 0}, editor {-1, 0, 0};
        std::vector<double> cocientes;
        for (int v = 0; v < rounds; ++v) {
            Medida s, e;
            if (v % 2 == 0) {
                s = floorSaves(ventas, ano, saves, lineas, code);
                e = editorSaves(saves, lineas, code);
            } else {
                e = editorSaves(saves, lineas, code);
                s = floorSaves(ventas, ano, saves, lineas, code);
            }
            cocientes.push_back(e.us / s.us);
            if (suelo.us < 0 || s.us < suelo.us)
                suelo = s;
            if (editor.us < 0 || e.us < editor.us)
                editor = e;
        }
        const QByteArray que = QStringLiteral("desk invoice of %1 lines, Universal::Graba_Documento").arg(lineas).toUtf8();
        shopdata::report(que.constData(), editor.us, suelo.us, 2.0);
        std::printf("%-58s ratio by round:", "");
        for (double c : cocientes)
            std::printf(" %.2f", c);
        std::printf("   (worst %.2f)\n", *std::max_element(cocientes.begin(), cocientes.end()));
        std::printf("%-58s flushes %.1f   floor %.1f\n", "", editor.syncs, suelo.syncs);
        std::printf("%-58s processor %.0f us   floor %.0f us   ratio %.2f\n", "", editor.cpu, suelo.cpu,
                    suelo.cpu > 0 ? editor.cpu / suelo.cpu : 0);
    }
    return 0;
}
