#pragma once
// A shop's files for the benchmarks, made by the program's own creation code: "Ventas.mdb" at its
// current layout with its indexes, and a yearly file, filled through platform::Query.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "foundation/db_files.h"
#include "foundation/esquema.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "platform/spreadsheet.h"
#include "platform/sql_functions.h"
#include "sales/Cobros_Registro.h"

namespace shopdata {

inline QString barcode(int i) { return QStringLiteral("8412345%1").arg(i, 6, 10, QLatin1Char('0')); }

[[noreturn]] inline void die(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

inline void create(const QString& path, const Esquema::Tablas& tablas, const Esquema::Indices& indices)
{
    QString error;
    const auto made = dbfiles::createWhole(
        path, QString(),
        [&](platform::Database& db) { return Esquema::Crea_Tablas(db, tablas) && Esquema::Crea_Indices(db, indices); },
        &error);
    if (made != dbfiles::Creation::Created)
        die(QStringLiteral("no se pudo crear %1: %2").arg(path, error));
}

// Makes the file, then fills it through `fill(db)` in one transaction.
template <class Fill>
inline void makeFilled(const QString& path, const Esquema::Tablas& tablas, const Esquema::Indices& indices, Fill&& fill)
{
    create(path, tablas, indices);
    auto db = platform::Database::open(path);
    platform::Transaction t(*db);
    fill(*db);
    if (!t.commit())
        die(db->lastError());
}

inline std::unique_ptr<platform::Query> prepared(platform::Database& db, const char* sql)
{
    auto q = db.prepare(QString::fromUtf8(sql));
    if (!q)
        die(db.lastError());
    return q;
}

// `articles` articles (codes barcode(0..n-1)) in the open "Ventas.mdb".
inline void addArticles(platform::Database& db, int articles)
{
    auto ins = prepared(db, "INSERT INTO Arts (cint, CBarras, Concepto, Existencias, PVPMon1, PUCMon1, Familia, "
                            "Referencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < articles; ++i)
        if (!ins->exec({i + 1, barcode(i), QStringLiteral("Artículo número %1").arg(i), 100.0, 1.5 + i % 100,
                        1.0 + i % 50, QStringLiteral("Familia %1").arg(i % 40), QStringLiteral("R%1").arg(i)}))
            die(ins->lastError());
}

// `customers` customers (codes 1..n, names "Cliente <i>") with an address and a telephone, in the
// open "Ventas.mdb".
inline void addCustomers(platform::Database& db, int customers)
{
    auto ins = prepared(db, "INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, CPostal, Población, Provincia, Tfno1) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int c = 0; c < customers; ++c)
        if (!ins->exec({QString::number(c + 1), QStringLiteral("Cliente %1").arg(c),
                        QStringLiteral("%1X").arg(10000000 + c), QStringLiteral("Calle Mayor %1").arg(c % 200 + 1),
                        QStringLiteral("%1").arg(28000 + c % 900), QStringLiteral("Población %1").arg(c % 300),
                        QStringLiteral("Madrid"), QStringLiteral("91%1").arg(1000000 + c)}))
            die(ins->lastError());
}

// "Ventas.mdb" with `articles` articles and the ticket counter.
inline void makeVentas(const QString& path, int articles)
{
    makeFilled(path, Esquema::Ventas_Actual(), Esquema::Indices_Ventas(), [&](platform::Database& db) {
        addArticles(db, articles);
        db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Ticket', 0, '')"));
    });
}

// `lines` ticket lines in the open yearly file, ten to a ticket numbered from 1, each ticket
// dated `fecha(ticket)` ("yyyy-MM-dd hh:mm:ss").
template <class Fecha>
inline void addTicketLines(platform::Database& db, int lines, Fecha&& fecha)
{
    auto cab = prepared(db, "INSERT INTO GralTicket (Numero, Fecha, Cliente, TotalMon1, Importe, Hora, Serie, "
                            "FPago1, IPago1) VALUES (?, ?, 'Contado', ?, ?, '10:00', '', 'Efectivo', ?)");
    auto lin = prepared(db, "INSERT INTO DetTicket (Numero, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, "
                            "Serie, Tasa) VALUES (?, ?, ?, '1', ?, '0', ?, '', 21)");
    for (int i = 0; i < lines; ++i) {
        const int ticket = i / 10 + 1;
        if (i % 10 == 0 && !cab->exec({ticket, fecha(ticket), 15.0, 15.0, 15.0}))
            die(cab->lastError());
        if (!lin->exec({ticket, barcode(i % 100000), QStringLiteral("Artículo número %1").arg(i % 100000),
                        QStringLiteral("1.5"), QStringLiteral("1.5")}))
            die(lin->lastError());
    }
}

// A yearly file with `lines` ticket lines, ten to a ticket.
inline void makeYear(const QString& path, int lines)
{
    makeFilled(path, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        addTicketLines(db, lines, [](int) { return QStringLiteral("2026-03-01 10:00:00"); });
    });
}

// A day's sales in the open yearly file: 300 tickets of 8 lines dated `fecha`, numbered from
// `first`, each its own write.
inline void daySales(platform::Database& db, const QString& fecha, int first)
{
    for (int t = 0; t < 300; ++t) {
        platform::Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO GralTicket (Numero, Fecha, Cliente, TotalMon1, Importe, Serie, Hora) "
                                  "VALUES (?, ?, 'Cliente contado', 25, 20.66, '', '10:00')"),
                   {first + t, fecha});
        db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8) "
                                  "INSERT INTO DetTicket (Numero, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, "
                                  "Serie, Tasa) SELECT ?, '8400000000017', 'Artículo', '1', '3,125', '0', '3,125', '', 21 "
                                  "FROM n"),
                   {first + t});
        tx.commit();
    }
}

// A raw connection for the floor: the engine alone, with the collation and functions the
// files' columns need.
// The record of money taken ("Cobros" of "Ventas.mdb") as the upgrade fills it from the stored
// documents of the yearly files in the data folder, as a shop upgraded from a version without it
// holds it.
inline void fillRecord(const QString& ventas)
{
    auto db = platform::Database::open(ventas);
    if (!db)
        die(QStringLiteral("no se pudo abrir ") + ventas);
    if (!db->execute(QStringLiteral("DROP TABLE IF EXISTS Cobros")) || !db->execute(QStringLiteral("DROP TABLE IF EXISTS Cobros_Pasos")))
        die(db->lastError());
    if (!Cobros_Registro::Actualiza_Registro(*db))
        die(QStringLiteral("no se pudo llenar el registro de cobros"));
}

// Runs `measure` with the record set aside: the days read as before it (Ventas_Dia::Lee_Guardados,
// the documents read from their headers and links), as the version without the record read them.
template <class Measure>
inline double withoutRecord(const QString& ventas, Measure&& measure)
{
    auto db = platform::Database::open(ventas);
    if (!db || !db->execute(QStringLiteral("ALTER TABLE Cobros RENAME TO Cobros_Aparte")))
        die(QStringLiteral("no se pudo apartar el registro"));
    const double us = measure();
    if (!db->execute(QStringLiteral("ALTER TABLE Cobros_Aparte RENAME TO Cobros")))
        die(db->lastError());
    return us;
}

inline sqlite3* rawOpen(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die(QStringLiteral("sqlite3_open_v2"));
    platform::sqlfunctions::registerAll(db);
    sqlite3_busy_timeout(db, 3000);
    return db;
}

inline sqlite3_stmt* rawPrepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    return st;
}

// Binds a text that the statement copies.
inline void rawBindText(sqlite3_stmt* st, int column, const QByteArray& text)
{
    sqlite3_bind_text(st, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Binds a ticket line's quantity, price and total (two at 1.5) from `column` on.
inline void rawBindLineAmounts(sqlite3_stmt* st, int column)
{
    sqlite3_bind_text(st, column, "2", 1, SQLITE_STATIC);
    sqlite3_bind_text(st, column + 1, "1.5", 3, SQLITE_STATIC);
    sqlite3_bind_text(st, column + 2, "3", 1, SQLITE_STATIC);
}

// Runs a statement that returns no rows and makes it ready for the next values.
inline void rawStep(sqlite3* db, sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_reset(st);
}

// Writes line `line` of document `numero` (article `code`, two at 1.5) and takes its two units
// from stock: `lineSt` binds number, code, concept, amounts and an empty text; `stockSt` units
// and code, and must change one row.
inline void rawLineWithStock(sqlite3* db, sqlite3_stmt* lineSt, sqlite3_stmt* stockSt, qint64 numero, int line,
                             const QString& code)
{
    const QByteArray c = code.toUtf8();
    const QByteArray concepto = QStringLiteral("Artículo %1").arg(line).toUtf8();
    sqlite3_bind_int64(lineSt, 1, numero);
    rawBindText(lineSt, 2, c);
    rawBindText(lineSt, 3, concepto);
    rawBindLineAmounts(lineSt, 4);
    sqlite3_bind_text(lineSt, 7, "", 0, SQLITE_STATIC);
    rawStep(db, lineSt);
    sqlite3_bind_double(stockSt, 1, -2);
    rawBindText(stockSt, 2, c);
    if (sqlite3_step(stockSt) != SQLITE_DONE || sqlite3_changes(db) != 1)
        die(QStringLiteral("stock"));
    sqlite3_reset(stockSt);
}

inline void rawExec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        die(QString::fromUtf8(sqlite3_errmsg(db)));
}

// The rows the record of money taken holds of one saved document (the tables Cobros and
// Cobros_Lineas of "Ventas.mdb"), as the program's save of the same document wrote them: a
// floor writes the same rows by hand under its own number, each value bound, its statements
// prepared once on the floor's connection ("Ventas.mdb" as main).
class RecordRows {
public:
    RecordRows() = default;
    RecordRows(const RecordRows&) = delete;
    RecordRows& operator=(const RecordRows&) = delete;
    ~RecordRows() { clear(); }
    // Its statements finalized (before the floor's connection is closed).
    void clear()
    {
        for (Tabla& t : m_tablas)
            sqlite3_finalize(t.insert);
        m_tablas.clear();
    }
    // The rows of the document the record names last (its latest save), read on `ventas`;
    // `floor`: the floor's connection, where they will be written.
    void copyLast(const QString& ventas, sqlite3* floor)
    {
        sqlite3* db = rawOpen(ventas);
        sqlite3_stmt* ultimo = rawPrepare(db, "SELECT Ano, Tipo, Numero, Serie FROM Cobros ORDER BY rowid DESC LIMIT 1");
        if (sqlite3_step(ultimo) != SQLITE_ROW)
            die(QStringLiteral("el registro no guarda la venta"));
        for (const char* tabla : {"Cobros", "Cobros_Lineas"}) {
            const QByteArray sql = QByteArray("SELECT * FROM ") + tabla + " WHERE Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ? ORDER BY rowid";
            sqlite3_stmt* st = rawPrepare(db, sql.constData());
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_value(st, c + 1, sqlite3_column_value(ultimo, c));
            Tabla t;
            QByteArray columnas, marcas;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const QByteArray nombre = sqlite3_column_name(st, c);
                columnas += (c ? ", " : "") + nombre;
                marcas += c ? ", ?" : "?";
                if (nombre == "Numero")
                    t.numero = c;
            }
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<Valor> fila;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const int tipo = sqlite3_column_type(st, c);
                    const char* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    fila.push_back({tipo, sqlite3_column_int64(st, c), sqlite3_column_double(st, c),
                                    texto ? std::string(texto, std::size_t(sqlite3_column_bytes(st, c))) : std::string()});
                }
                t.filas.push_back(std::move(fila));
            }
            sqlite3_finalize(st);
            if (!t.filas.empty()) {
                t.insert = rawPrepare(floor, (QByteArray("INSERT INTO ") + tabla + " (" + columnas + ") VALUES (" + marcas + ")").constData());
                m_filas += long(t.filas.size());
                m_tablas.push_back(std::move(t));
            }
        }
        sqlite3_finalize(ultimo);
        sqlite3_close(db);
        m_db = floor;
    }
    // The same rows for document `numero`, inside the floor's transaction.
    void write(qint64 numero) const
    {
        for (const Tabla& t : m_tablas)
            for (const std::vector<Valor>& fila : t.filas) {
                for (int c = 0; c < int(fila.size()); ++c) {
                    const Valor& v = fila[std::size_t(c)];
                    if (c == t.numero)
                        sqlite3_bind_int64(t.insert, c + 1, numero);
                    else if (v.tipo == SQLITE_INTEGER)
                        sqlite3_bind_int64(t.insert, c + 1, v.entero);
                    else if (v.tipo == SQLITE_FLOAT)
                        sqlite3_bind_double(t.insert, c + 1, v.real);
                    else if (v.tipo == SQLITE_NULL)
                        sqlite3_bind_null(t.insert, c + 1);
                    else
                        sqlite3_bind_text(t.insert, c + 1, v.texto.data(), int(v.texto.size()), SQLITE_STATIC);
                }
                rawStep(m_db, t.insert);
            }
    }
    long rows() const { return m_filas; }

private:
    struct Valor {
        int tipo;
        sqlite3_int64 entero;
        double real;
        std::string texto;
    };
    struct Tabla {
        sqlite3_stmt* insert = nullptr;
        int numero = -1;
        std::vector<std::vector<Valor>> filas;
    };
    std::vector<Tabla> m_tablas;
    sqlite3* m_db = nullptr;
    long m_filas = 0;
};

// A run that asks something is no measure: every message is printed and answered cautiously.
struct PrintedMessages : platform::MessageBackend {
    PrintedMessages() { platform::setMessageBackend(this); }
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(m.text));
        return platform::cautiousAnswer(m);
    }
};

// Counts the flushes of database files to the disk (the engine's syncs), whoever asks for them:
// the default file system of the engine wrapped once, every sync counted.
class SyncCount {
public:
    static SyncCount& get()
    {
        static SyncCount c;
        return c;
    }
    long syncs() const { return m_syncs; }

private:
    struct Archivo {
        sqlite3_file base;
        sqlite3_file* real;
    };
    SyncCount()
    {
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "cuenta_syncs";
        m_vfs.szOsFile = int(sizeof(Archivo)) + m_real->szOsFile;
        m_vfs.xOpen = &SyncCount::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
    {
        SyncCount& c = get();
        auto* a = reinterpret_cast<Archivo*>(f);
        a->real = reinterpret_cast<sqlite3_file*>(a + 1);
        const int rc = c.m_real->xOpen(c.m_real, name, a->real, flags, out);
        if (rc != SQLITE_OK || !a->real->pMethods) {
            f->pMethods = nullptr;
            return rc;
        }
        if (c.m_metodos.iVersion == 0) {
            c.m_metodos = *a->real->pMethods;
            c.m_metodos.xClose = [](sqlite3_file* x) {
                sqlite3_file* r = reinterpret_cast<Archivo*>(x)->real;
                return r->pMethods->xClose(r);
            };
#define SHOP_REAL(x) reinterpret_cast<Archivo*>(x)->real
            c.m_metodos.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) { return SHOP_REAL(x)->pMethods->xRead(SHOP_REAL(x), b, n, o); };
            c.m_metodos.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) { return SHOP_REAL(x)->pMethods->xWrite(SHOP_REAL(x), b, n, o); };
            c.m_metodos.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return SHOP_REAL(x)->pMethods->xTruncate(SHOP_REAL(x), n); };
            c.m_metodos.xSync = [](sqlite3_file* x, int fl) {
                ++get().m_syncs;
                return SHOP_REAL(x)->pMethods->xSync(SHOP_REAL(x), fl);
            };
            c.m_metodos.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return SHOP_REAL(x)->pMethods->xFileSize(SHOP_REAL(x), n); };
            c.m_metodos.xLock = [](sqlite3_file* x, int l) { return SHOP_REAL(x)->pMethods->xLock(SHOP_REAL(x), l); };
            c.m_metodos.xUnlock = [](sqlite3_file* x, int l) { return SHOP_REAL(x)->pMethods->xUnlock(SHOP_REAL(x), l); };
            c.m_metodos.xCheckReservedLock = [](sqlite3_file* x, int* r) { return SHOP_REAL(x)->pMethods->xCheckReservedLock(SHOP_REAL(x), r); };
            c.m_metodos.xFileControl = [](sqlite3_file* x, int op, void* a) { return SHOP_REAL(x)->pMethods->xFileControl(SHOP_REAL(x), op, a); };
            c.m_metodos.xSectorSize = [](sqlite3_file* x) { return SHOP_REAL(x)->pMethods->xSectorSize(SHOP_REAL(x)); };
            c.m_metodos.xDeviceCharacteristics = [](sqlite3_file* x) { return SHOP_REAL(x)->pMethods->xDeviceCharacteristics(SHOP_REAL(x)); };
            // No shared memory or memory mapping through the wrapper: the files use the rollback
            // journal, and reads go through xRead.
            c.m_metodos.iVersion = 1;
#undef SHOP_REAL
        }
        f->pMethods = &c.m_metodos;
        return rc;
    }
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs {};
    sqlite3_io_methods m_metodos {};
    long m_syncs = 0;
};

// Dates every file of a folder a day back, as a shop's settings files are: written when the shop
// was set up, not a moment before the sale.
inline void ageFiles(const QString& folder)
{
    const QDateTime dayBefore = QDateTime::currentDateTime().addDays(-1);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(dayBefore, QFileDevice::FileModificationTime))
            die(QStringLiteral("ageFiles: ") + entry.fileName());
    }
}

// The processor time this process has used, in microseconds (the machine may be shared: a
// figure of time alone counts what other processes take).
inline double cpuMicros()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1000.0;
}

// The rows of a workbook's first sheet, streamed as the imports read it.
inline int sheetRowsRead(const QString& path)
{
    platform::SheetReader sheet(path);
    platform::SheetRowCells row;
    int n = 0;
    while (sheet.next(row))
        ++n;
    return n;
}

inline void report(const char* what, double measured, double floor, double goal = 0)
{
    const double ratio = floor > 0 ? measured / floor : 0;
    std::printf("%-58s %10.2f us   floor %10.2f us   ratio %5.2f", what, measured, floor, ratio);
    if (goal > 0)
        std::printf("   (goal <= %.1f: %s)", goal, ratio <= goal ? "met" : "NOT MET");
    std::printf("\n");
}

// The ratios of a bench's rounds against a goal (none: 0): each round's printed as it is
// measured, then the median, the spread and how many rounds met the goal.
class Rounds {
public:
    // `against` names the other side in each round's line.
    Rounds(const char* what, double goal, const char* against = "floor") : m_what(what), m_against(against), m_goal(goal) {}
    void add(double measured, double floor)
    {
        const double ratio = floor > 0 ? measured / floor : 0;
        m_ratios.push_back(ratio);
        m_best = std::min(m_best, measured);
        m_bestFloor = std::min(m_bestFloor, floor);
        std::printf("%-58s round %zu: %10.2f us   %s %10.2f us   ratio %5.2f\n", m_what, m_ratios.size(), measured, m_against,
                    floor, ratio);
    }
    // `rounds` rounds of the action against its floor in processor time, alternating which goes
    // first; each added as it ends.
    template <class Action, class Floor>
    void alternate(int rounds, Action&& action, Floor&& floor)
    {
        for (int r = 0; r < rounds; ++r) {
            double a, f;
            if (r % 2)
                f = cpuTimeOf(floor), a = cpuTimeOf(action);
            else
                a = cpuTimeOf(action), f = cpuTimeOf(floor);
            add(a, f);
        }
    }
    template <class Work>
    static double cpuTimeOf(Work&& work)
    {
        const double cpu0 = cpuMicros();
        work();
        return cpuMicros() - cpu0;
    }
    // The best (least) of each side's rounds.
    double bestMeasured() const { return m_best; }
    double bestFloor() const { return m_bestFloor; }
    double median() const
    {
        if (m_ratios.empty())
            return 0;
        std::vector<double> c = m_ratios;
        std::sort(c.begin(), c.end());
        const size_t n = c.size();
        return n % 2 ? c[n / 2] : (c[n / 2 - 1] + c[n / 2]) / 2;
    }
    void summary() const
    {
        if (m_ratios.empty())
            return;
        std::vector<double> c = m_ratios;
        std::sort(c.begin(), c.end());
        const size_t n = c.size();
        const double median = this->median();
        std::printf("%s: median ratio %.2f (%.2f-%.2f)", m_what, median, c.front(), c.back());
        if (m_goal > 0)
            std::printf(", within %.2f in %ld of %zu rounds", m_goal,
                        long(std::count_if(c.begin(), c.end(), [this](double x) { return x <= m_goal; })), n);
        std::printf("\n");
    }

private:
    const char* m_what;
    const char* m_against;
    double m_goal;
    std::vector<double> m_ratios;
    double m_best = std::numeric_limits<double>::max(), m_bestFloor = std::numeric_limits<double>::max();
};

} // namespace shopdata
