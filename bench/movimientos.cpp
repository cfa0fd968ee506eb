// The movements of one article (MovArt::Calcula_Movimientos, as its window calls it: "Ventas.mdb"
// opened, the year's file attached, the origin tests) over a year of 250,000 document lines made by
// the program's creation code: tickets, invoices (half made from delivery notes), delivery notes,
// purchase delivery notes and purchase invoices; the article on one line in a hundred. Against the
// same work by hand in raw SQLite, measured in the same run: the year's file opened each time as
// the window opens its files, the links of the delivery notes passed on read (the origin test: an
// invoice made from a note moved no stock, the note did), one query of the article's lines joined
// to their headers with every row's columns read into a plain row, those of the invoices made from
// a note left out; the query plans of both show whether a table is scanned. Rounds alternate which
// side goes first; each prints its ratio of processor time. Goal: 3 times the floor at most in
// every round.
// Where the action's time goes (callgrind, 100,000 lines, 55 million instructions a run): the
// lines' query and its rows 26 million, the links of the delivery notes for the origin test 12,
// opening "Ventas.mdb" and attaching the year 5, the totals' rounding 4.
// Runs of 17 Dec 2026 (Release, this worktree's build, pinned to core 5, the other helpers' builds
// and tests on the other cores, load 3.8; 9 rounds of the default size): median 1.91 (1.87-1.99)
// and 1.92 (1.70-2.15), within 3 in 9 of 9 rounds each; 2,423 rows listed by each side. With the
// floor before, which read no link and kept the invoices made from a note (2,500 rows; main's
// build, load 4.4): 2.11 (2.07-2.19) and 2.03 (1.63-2.56), 9 of 9 each.
// Usage: bench_movimientos [lines] [rounds]
#include <QDate>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/MovArt.h"
#include "shop_data.h"

namespace {

struct TipoBench {
    const char* codigo;
    int documentos;
    int lineas;            // per document
    const char* destino;   // the documents passed on into ("" none)
    int pasados;           // how many of them
};

// The plan lines of a query that read a whole table.
void muestraPlan(sqlite3* raw, const QByteArray& sql)
{
    sqlite3_stmt* st = shopdata::rawPrepare(raw, ("EXPLAIN QUERY PLAN " + sql).constData());
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString paso = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        if (paso.startsWith(QLatin1String("SCAN")))
            std::printf("  plan: %s\n", qPrintable(paso));
    }
    sqlite3_finalize(st);
}

} // namespace

int main(int argc, char** argv)
{
    const int total = argc > 1 ? std::atoi(argv[1]) : 250000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    shopdata::PrintedMessages mensajes;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    shopdata::makeVentas(dir.filePath(QStringLiteral("Ventas.mdb")), 2000);

    // Shares of the year's lines: tickets 80%, invoices 8%, delivery notes 6%, purchase delivery
    // notes 4%, purchase invoices 2%.
    const int u = total / 500;
    const TipoBench tipos[] = {
        {"Ticket", u * 40, 10, "", 0},
        {"Fact", u * 4, 10, "", 0},
        {"Alb", u * 3, 10, "Fact", u * 2},
        {"ACompra", u, 20, "Compras", u / 2},
        {"Compras", u / 2, 20, "", 0},
    };
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    long lineas = 0;
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        for (const TipoBench& t : tipos) {
            const QString codigo = QLatin1String(t.codigo);
            auto cab = db.prepare(QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, Iva, Envio) "
                                                 "VALUES (?, '', ?, ?, 21, ?)").arg(codigo));
            auto lin = db.prepare(QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, "
                                                 "TotalMon1, TotalMon2, Tasa) VALUES (?, '', ?, ?, '1', '1.5', '0', 21)")
                                      .arg(codigo));
            if (!cab || !lin)
                shopdata::die(db.lastError());
            for (int n = 1; n <= t.documentos; ++n) {
                const QDate d = QDate(2026, 1, 1).addDays(n % 365);
                const QVariant envio = n <= t.pasados ? QVariant(QLatin1String(t.destino) + QString::number(n / 2 + 1)) : QVariant();
                if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Cliente %1").arg(n % 500),
                                envio}))
                    shopdata::die(cab->lastError());
                for (int l = 0; l < t.lineas; ++l, ++lineas) {
                    const int articulo = int(lineas % 2000);
                    const QString concepto = lineas % 100 == 0 ? QStringLiteral("Bolsa")
                                                               : QStringLiteral("Artículo número %1").arg(articulo);
                    if (!lin->exec({n, shopdata::barcode(articulo), concepto}))
                        shopdata::die(lin->lastError());
                }
            }
        }
    });

    sqlite3* raw = shopdata::rawOpen(ano);
    QByteArray suelo_sql;
    for (const char* t : {"Alb", "Reps", "Fact", "ACompra", "Compras", "Ticket"}) {
        if (!suelo_sql.isEmpty())
            suelo_sql += " UNION ALL ";
        suelo_sql += QByteArray("SELECT d.Numero, d.Serie, d.Cantidad, d.TotalMon1, d.Tasa, g.Fecha, g.Cliente, g.Iva, '") + t
                     + "' FROM Det" + t + " d JOIN Gral" + t + " g ON g.Numero = d.Numero AND g.Serie = d.Serie "
                     "WHERE d.Concepto IN ('Bolsa', ' Bolsa') AND g.Fecha >= '2026-01-01' AND g.Fecha < '2027-01-01'";
    }
    std::printf("floor query:\n");
    muestraPlan(raw, suelo_sql);
    std::printf("origin test:\n");
    muestraPlan(raw, "SELECT Envio FROM GralAlb WHERE Envio IS NOT NULL");
    sqlite3_close(raw);
    // The floor opens the year's file each time, as the window opens its files, reads the links of
    // the delivery notes passed on (the origin test: an invoice made from a note moved no stock, the
    // note did) and every row's columns into a plain row, the rows of such invoices left out.
    struct FilaSuelo {
        qint64 numero;
        QString serie, cantidad;
        double total, tasa;
        QString fecha, cliente;
        double iva;
    };
    const auto texto = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    long filasSuelo = 0;
    const auto suelo = [&] {
        sqlite3* db = shopdata::rawOpen(ano);
        QSet<QString> hechas;   // "Fact12", "Compras3": documents made from a note
        for (const char* sql : {"SELECT Envio FROM GralAlb WHERE Envio IS NOT NULL",
                                "SELECT Envio FROM GralACompra WHERE Envio IS NOT NULL"}) {
            sqlite3_stmt* enlaces = shopdata::rawPrepare(db, sql);
            while (sqlite3_step(enlaces) == SQLITE_ROW)
                hechas.insert(texto(enlaces, 0));
            sqlite3_finalize(enlaces);
        }
        sqlite3_stmt* st = shopdata::rawPrepare(db, suelo_sql.constData());
        std::vector<FilaSuelo> leidas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString tipo = texto(st, 8);
            if ((tipo == QLatin1String("Fact") || tipo == QLatin1String("Compras"))
                && hechas.contains(tipo + QString::number(sqlite3_column_int64(st, 0))))
                continue;
            leidas.push_back({sqlite3_column_int64(st, 0), texto(st, 1), texto(st, 2), sqlite3_column_double(st, 3),
                              sqlite3_column_double(st, 4), texto(st, 5), texto(st, 6), sqlite3_column_double(st, 7)});
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        filasSuelo = long(std::count_if(leidas.begin(), leidas.end(), [](const FilaSuelo& f) { return f.total > 0; }));
    };
    std::size_t filas = 0;
    const auto movimientos = [&] {
        auto db = Basico::abreVentas();
        const MovArt::Resultado r = MovArt::Calcula_Movimientos(*db, QStringLiteral("Bolsa"), QDate(2026, 1, 1),
                                                                QDate(2026, 12, 31));
        filas = r.Salidas.size() + r.Entradas.size();
    };
    suelo();
    movimientos();
    // Rounds alternate which side goes first; each prints its ratio of processor time.
    shopdata::Rounds rondas("article movements, a year of 250,000 lines", 3.0);
    rondas.alternate(vueltas, movimientos, suelo);
    rondas.summary();
    std::printf("%ld lines in the year, %zu rows listed, %ld by the floor\n", lineas, filas, filasSuelo);
    return filas > 0 && long(filas) == filasSuelo ? 0 : 1;
}
