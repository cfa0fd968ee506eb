// A desk invoice of 10 and of 300 lines saved as the editor saves it (Universal::Graba_Documento:
// its connection to "Ventas.mdb" with the year's file attached, kept from one save to the next,
// the number checked, header, lines, stock of every line, counter, the record of the money,
// change records after the commit) on a shop's files made by the program's creation code
// (100,000 articles, 60,000 customers, a year of 25,000 invoices of ten lines: 250,000 lines),
// on a memory file system (/dev/shm when there is one), where a flush costs nothing: the time is
// the processor's. The floor: the same rows written in raw SQLite on a connection kept open with
// the year attached and its statements prepared once (counter read, number checked free, header,
// lines and stock changes, the record of money taken's rows (those of Cobros and Cobros_Lineas that
// the editor's first save of the same size wrote, each value bound), counter raised, one commit),
// measured in the same run. Rounds alternate which side goes first; each round prints its ratio of
// processor time, and the end the median, the spread and the rounds within the goal. The settings
// files are a day old, as a shop's are. Goal: each size's save within 2 times its floor in every round.
// Runs of 17 Dec 2026, evening (Release, pinned to core 7, the default size; other work on the other
// cores, load 7-17; 7 rounds of 10 saves a size): 10 lines, median 1.73 (1.31-2.02), 1.66 (1.30-1.99),
// 1.55 (1.24-1.99), 1.71 (1.28-2.01): within 2 in 26 of 28 rounds, the two others at 2.01-2.02; the first
// round 1.69, 1.68, 1.99 and 1.28 (both sides' first ten saves slower, about 3.3 ms against 2.0 ms and
// 1.7-2.9 ms against 1.1 ms: the sides warm alike). 300 lines 1.19 (1.09-1.97), 1.18 (1.07-1.38), 1.26
// (1.08-1.50), 1.24 (1.12-1.29): within 2 in every round; 7-9 flushes a save, as the floor. A 10-line
// round is about 20 ms of processor time a side, so the machine's other work moves a round's ratio by
// a tenth or more: the goal holds for the median with room, not for every round at any load.
// Usage: bench_documento_grabar [saves a round] [articles] [invoices in the year] [rounds] [customers (3/5 of the articles)]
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

// The floor: raw SQLite on a connection kept open with the year attached and its statements
// prepared once, as the till's floor is.
class Suelo {
public:
    Suelo(const QString& ventas, const QString& ano)
    {
        m_db = shopdata::rawOpen(ventas);
        shopdata::rawExec(m_db, QStringLiteral("ATTACH DATABASE '%1' AS ano").arg(ano).toUtf8().constData());
        m_take = shopdata::rawPrepare(m_db, kTake);
        m_libre = shopdata::rawPrepare(m_db, kFree);
        m_header = shopdata::rawPrepare(m_db, kHeader);
        m_line = shopdata::rawPrepare(m_db, kLine);
        m_stock = shopdata::rawPrepare(m_db, kStock);
        m_counter = shopdata::rawPrepare(m_db, kCounter);
    }
    ~Suelo()
    {
        for (sqlite3_stmt* st : {m_take, m_libre, m_header, m_line, m_stock, m_counter})
            sqlite3_finalize(st);
        m_registro10.clear();
        m_registro300.clear();
        sqlite3_close(m_db);
    }
    // One save of `lineas` lines, the g-th of its size.
    // The record of money taken's rows of a save of `lineas` lines, copied from the editor's.
    shopdata::RecordRows& registro(int lineas) { return lineas == 10 ? m_registro10 : m_registro300; }
    void copiaRegistro(const QString& ventas, int lineas) { registro(lineas).copyLast(ventas, m_db); }
    void graba(int g, int lineas, const std::function<QString(int, int)>& code)
    {
        static const QByteArray fecha = platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        shopdata::rawExec(m_db, "BEGIN IMMEDIATE");
        sqlite3_bind_text(m_take, 1, "", 0, SQLITE_STATIC);
        sqlite3_step(m_take);
        qint64 numero = sqlite3_column_int64(m_take, 0) + 1;
        sqlite3_reset(m_take);
        for (;; ++numero) {
            sqlite3_bind_int64(m_libre, 1, numero);
            sqlite3_bind_text(m_libre, 2, "", 0, SQLITE_STATIC);
            const int rc = sqlite3_step(m_libre);
            sqlite3_reset(m_libre);
            if (rc == SQLITE_DONE)
                break;
        }
        sqlite3_bind_int64(m_header, 1, numero);
        shopdata::rawBindText(m_header, 2, fecha);
        sqlite3_bind_double(m_header, 3, 3.0 * lineas);
        sqlite3_bind_double(m_header, 4, 3.0 * lineas);
        sqlite3_bind_text(m_header, 5, "", 0, SQLITE_STATIC);
        shopdata::rawStep(m_db, m_header);
        for (int l = 0; l < lineas; ++l) {
            shopdata::rawLineWithStock(m_db, m_line, m_stock, numero, l, code(g, l));
        }
        registro(lineas).write(numero);
        sqlite3_bind_int64(m_counter, 1, numero);
        sqlite3_bind_text(m_counter, 2, "", 0, SQLITE_STATIC);
        shopdata::rawStep(m_db, m_counter);
        shopdata::rawExec(m_db, "COMMIT");
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_take = nullptr;
    sqlite3_stmt* m_libre = nullptr;
    sqlite3_stmt* m_header = nullptr;
    sqlite3_stmt* m_line = nullptr;
    sqlite3_stmt* m_stock = nullptr;
    sqlite3_stmt* m_counter = nullptr;
    shopdata::RecordRows m_registro10, m_registro300;
};

// `saves` saves of `lineas` lines by `graba(g)`.
template <class F>
Medida mide(int saves, F&& graba)
{
    const long syncs0 = shopdata::SyncCount::get().syncs();
    const double cpu0 = shopdata::cpuMicros();
    QElapsedTimer timer;
    timer.start();
    for (int g = 0; g < saves; ++g)
        graba(g);
    return {double(timer.nsecsElapsed()) / saves / 1000.0,
            double(shopdata::SyncCount::get().syncs() - syncs0) / saves, (shopdata::cpuMicros() - cpu0) / saves};
}

// The editor's save of a new invoice of `lineas` lines, the g-th of its size.
void editorGraba(int g, int lineas, const std::function<QString(int, int)>& code)
{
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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    shopdata::SyncCount::get();
    shopdata::PrintedMessages mensajes;
    const int saves = argc > 1 ? std::atoi(argv[1]) : 10;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int facturas = argc > 3 ? std::atoi(argv[3]) : 25000;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
    const int customers = argc > 5 ? std::atoi(argv[5]) : articles * 3 / 5;
    // A memory file system: flushes cost nothing there.
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/vendaro-bench-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/vendaro-bench-XXXXXX"));
    platform::setDataFolder(dir.path());
    const int year = platform::Clock::today().year();
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString ano = dir.filePath(Basico::Nombre_Base_Ano(year));
    shopdata::makeFilled(ventas, Esquema::Ventas_Actual(), Esquema::Indices_Ventas(), [&](platform::Database& db) {
        shopdata::addArticles(db, articles);
        shopdata::addCustomers(db, customers);
        db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', ?, '')"), {facturas});
    });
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

    std::printf("%d articles, %d customers, %d invoices of 10 lines in the year, %d rounds of %d saves a size, files in %s "
                "(processor time)\n",
                articles, customers, facturas, rounds, saves, qPrintable(QFileInfo(dir.path()).path()));
    Suelo suelo(ventas, ano);
    for (int lineas : {10, 300}) {
        const auto code = [&](int g, int l) {
            return shopdata::barcode(int((qint64(g) * 7919 + qint64(l) * 104729 + lineas) % articles));
        };
        const auto sueloGraba = [&](int g) { suelo.graba(g, lineas, code); };
        const auto editor = [&](int g) { editorGraba(g, lineas, code); };
        // Each side once before the timing: the files in the page cache, the settings files made.
        editor(0);
        suelo.copiaRegistro(ventas, lineas);
        sueloGraba(0);
        shopdata::ageFiles(dir.path());
        std::printf("the floor writes the record's rows too: %ld a save of %d lines\n", suelo.registro(lineas).rows(), lineas);
        // Rounds alternate which side goes first; each round says its ratio of processor time.
        std::vector<double> cocientes;
        Medida s, e;
        for (int v = 0; v < rounds; ++v) {
            if (v % 2 == 0) {
                s = mide(saves, sueloGraba);
                e = mide(saves, editor);
            } else {
                e = mide(saves, editor);
                s = mide(saves, sueloGraba);
            }
            cocientes.push_back(s.cpu > 0 ? e.cpu / s.cpu : 0);
            const QByteArray que = QStringLiteral("round %1: desk invoice of %2 lines").arg(v + 1).arg(lineas).toUtf8();
            shopdata::report(que.constData(), e.cpu, s.cpu, 2.0);
            std::printf("%-58s wall %.0f us (floor %.0f)   flushes %.1f (floor %.1f)\n", "", e.us, s.us, e.syncs, s.syncs);
        }
        const auto [menor, mayor] = std::minmax_element(cocientes.begin(), cocientes.end());
        const long dentro = std::count_if(cocientes.begin(), cocientes.end(), [](double c) { return c <= 2.0; });
        std::printf("desk invoice of %d lines, Universal::Graba_Documento: median %.2fx (%.2f-%.2f), within 2 in %ld of %d "
                    "rounds\n",
                    lineas, mediana(cocientes), *menor, *mayor, dentro, rounds);
    }
    return 0;
}
