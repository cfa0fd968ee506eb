// The lots window's lists of an article (Lotes::Unidades_En_Stock over every year file, then
// Lotes::Historial_Ventas over the window's years) on ten year files of 250,000 lines each, made
// by the program's creation code with its indexes. The stock is larger than every purchase, so
// all ten years are read. The floor is the same per-year work in raw SQLite and plain Qt: each file
// opened, the article's purchase lines of both types read through the index on the lines' code,
// the header of each delivery note looked up, the lines kept as the list of lots (newest first),
// the units returned taken off their lots and the stock's rows made; and the history's first
// lines with their headers, each made into its row. Five calls a side, wall time, the program's
// first. Goal: 2 times the floor at most.
// Runs of 17 Dec 2026 (Release, pinned to core 5, the other helpers' builds and tests on the other
// cores, load 9.9-10.0; the default size): 1.12 (34.5 ms against 30.9 ms) and 1.15 (33.5 ms against
// 29.2 ms): within its goal; 1,001 stock rows and 3 sales rows on each side. The floor before read
// the same rows and only counted them (main's build, load 13.7-15.8): 1.46 and 1.32.
// Usage: bench_lotes [lines per year]
#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "shop_data.h"
#include "shops/Lotes.h"

namespace {

constexpr int kUltimo = 2026;
constexpr int kAnos = 10;
constexpr int kVueltas = 5;
constexpr int kArticulos = 500;
constexpr double kUnidades = 1.0e9;

// Lines of a year: tickets 40 %, delivery notes and invoices 20 % each, purchase delivery notes
// and purchase invoices 10 % each; ten lines to a document, codes over 500 articles.
void haceAno(const QString& ruta, int lineas)
{
    shopdata::makeFilled(ruta, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        const struct {
            const char* tipo;
            int parte;
        } tipos[] = {{"Ticket", 40}, {"Alb", 20}, {"Fact", 20}, {"ACompra", 10}, {"Compras", 10}};
        for (const auto& t : tipos) {
            const QString tipo = QLatin1String(t.tipo);
            auto cab = db.prepare(QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Envio) VALUES (?, '', ?, ?)").arg(tipo));
            auto lin = db.prepare(QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, NSerie) "
                                                 "VALUES (?, '', ?, 'Artículo', '3', ?)")
                                      .arg(tipo));
            if (!cab || !lin)
                shopdata::die(db.lastError());
            const int n = lineas * t.parte / 100;
            for (int i = 0; i < n; ++i) {
                const int doc = i / 10 + 1;
                // One purchase delivery note in four passed on to an invoice.
                if (i % 10 == 0
                    && !cab->exec({doc, QStringLiteral("2020-03-01 00:00:00"),
                                   tipo == QLatin1String("ACompra") && doc % 4 == 0 ? QVariant(QStringLiteral("Compras1"))
                                                                                  : QVariant()}))
                    shopdata::die(cab->lastError());
                if (!lin->exec({doc, shopdata::barcode(i % kArticulos), QStringLiteral("L%1").arg(i)}))
                    shopdata::die(lin->lastError());
            }
        }
    });
}

// The same work in raw SQLite and plain Qt, per year: both purchase types (with the delivery
// notes' headers) into one list of lots, newest first; then the units returned taken off their lots
// and the stock's rows made from that list; for the history's year, the first line of the three
// sale types with their headers, each made into the history's row.
double suelo(const QString& carpeta, const QByteArray& codigo, std::size_t& stock, std::size_t& ventas)
{
    struct Compra {
        QString lote, cantidad;
        double valor = 0;
    };
    const auto texto = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    QElapsedTimer t;
    t.start();
    for (int v = 0; v < kVueltas; ++v) {
        std::vector<Compra> compras;
        std::vector<std::pair<QString, QString>> filas, historial;
        for (int a = kUltimo; a > kUltimo - kAnos; --a) {
            sqlite3* db = shopdata::rawOpen(QStringLiteral("%1/%2.mdb").arg(carpeta).arg(a));
            for (const char* tipo : {"ACompra", "Compras"}) {
                const QByteArray sql = "SELECT NSerie, Cantidad, Numero, Serie FROM Det" + QByteArray(tipo)
                                       + " WHERE CBarras = ? ORDER BY Numero DESC";
                sqlite3_stmt* q = shopdata::rawPrepare(db, sql.constData());
                sqlite3_stmt* cab = shopdata::rawPrepare(db, "SELECT Envio FROM GralACompra WHERE Numero = ? AND Serie = ?");
                shopdata::rawBindText(q, 1, codigo);
                while (sqlite3_step(q) == SQLITE_ROW) {
                    if (qstrcmp(tipo, "ACompra") == 0) {
                        sqlite3_bind_int(cab, 1, sqlite3_column_int(q, 2));
                        sqlite3_bind_text(cab, 2, reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), -1, SQLITE_TRANSIENT);
                        const bool pasado = sqlite3_step(cab) == SQLITE_ROW && sqlite3_column_bytes(cab, 0) >= 2;
                        sqlite3_reset(cab);
                        if (pasado)
                            continue;
                    }
                    const QString cantidad = texto(q, 1);
                    compras.push_back({texto(q, 0), cantidad, cantidad.toDouble()});
                }
                sqlite3_finalize(cab);
                sqlite3_finalize(q);
            }
            if (a == kUltimo) {
                for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
                    const QByteArray sql = "SELECT NSerie, Cantidad, Numero, Serie FROM Det" + QByteArray(tipo)
                                           + " WHERE CBarras = ? ORDER BY Numero DESC LIMIT 1";
                    sqlite3_stmt* q = shopdata::rawPrepare(db, sql.constData());
                    shopdata::rawBindText(q, 1, codigo);
                    if (sqlite3_step(q) == SQLITE_ROW) {
                        const QByteArray cabSql = "SELECT Envio, Fecha FROM Gral" + QByteArray(tipo) + " WHERE Numero = ? AND Serie = ?";
                        sqlite3_stmt* cab = shopdata::rawPrepare(db, cabSql.constData());
                        sqlite3_bind_int(cab, 1, sqlite3_column_int(q, 2));
                        sqlite3_bind_text(cab, 2, reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), -1, SQLITE_TRANSIENT);
                        if (sqlite3_step(cab) == SQLITE_ROW && sqlite3_column_bytes(cab, 0) < 2) {
                            const QDate fecha = QDate::fromString(texto(cab, 1).left(10), QStringLiteral("yyyy-MM-dd"));
                            historial.emplace_back(texto(q, 0), QLatin1String(tipo) + u' ' + texto(q, 2) + u' ' + texto(q, 3)
                                                                    + QStringLiteral(" / ") + fecha.toString(QStringLiteral("dd/MM/yyyy")));
                        }
                        sqlite3_finalize(cab);
                    }
                    sqlite3_finalize(q);
                }
            }
            sqlite3_close(db);
        }
        std::map<QString, double> devueltas;
        for (const Compra& c : compras)
            if (c.valor < 0)
                devueltas[c.lote] -= c.valor;
        double resto = kUnidades;
        for (Compra& c : compras) {
            if (resto <= 0)
                break;
            if (!(c.valor > 0))
                continue;
            if (!devueltas.empty()) {
                auto it = devueltas.find(c.lote);
                if (it != devueltas.end() && it->second > 0) {
                    const double quitadas = std::min(c.valor, it->second);
                    it->second -= quitadas;
                    c.valor -= quitadas;
                    c.cantidad = QString::number(c.valor);
                    if (c.valor <= 0)
                        continue;
                }
            }
            if (c.valor >= resto) {
                filas.emplace_back(c.lote, QString::number(resto));
                resto = 0;
            } else {
                filas.emplace_back(c.lote, c.cantidad);
                resto -= c.valor;
            }
        }
        if (resto > 0)
            filas.emplace_back(QStringLiteral("?"), QString::number(resto));
        stock = filas.size();
        ventas = historial.size();
    }
    return double(t.nsecsElapsed()) / kVueltas / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 250000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    shopdata::PrintedMessages mensajes;
    platform::Clock::set(QDateTime(QDate(kUltimo, 6, 15), QTime(10, 0)));
    for (int a = kUltimo; a > kUltimo - kAnos; --a)
        haceAno(dir.filePath(QStringLiteral("%1.mdb").arg(a)), lineas);
    const QString codigo = shopdata::barcode(7);

    size_t stock = 0, ventas = 0;
    QElapsedTimer t;
    t.start();
    for (int v = 0; v < kVueltas; ++v) {
        stock = Lotes::Unidades_En_Stock(codigo, kUnidades).size();
        ventas = Lotes::Historial_Ventas(codigo, kUltimo, kUltimo).size();
    }
    const double us = double(t.nsecsElapsed()) / kVueltas / 1000.0;
    std::size_t stockSuelo = 0, ventasSuelo = 0;
    const double floor = suelo(dir.path(), codigo.toUtf8(), stockSuelo, ventasSuelo);
    std::printf("%d year files of %d lines: %zu stock rows, %zu sales rows (the floor's %zu and %zu)\n", kAnos, lineas,
                stock, ventas, stockSuelo, ventasSuelo);
    shopdata::report("lots window against the per-year work by hand", us, floor, 2.0);
    return stock > 0 && stock == stockSuelo && ventas == ventasSuelo ? 0 : 1;
}
