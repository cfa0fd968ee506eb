// The profitability of the articles by purchases (Rentabilidad::Calcula_Rentabilidad_Articulos, as
// its window calls it: "Ventas.mdb" opened, the yearly file attached) over a year of 250,000 ticket
// lines and 25,000 purchase lines of 100,000 articles, and the stock inventory of those articles
// (Inventario::Calcula_Inventario, every article listed), made by the program's creation code.
// Floors on a kept raw connection, measured in the same run: for the profitability, the range's
// purchase lines and ticket lines read in two SELECTs (each joined to its header), each line added
// to its concept's row in plain C, a ticket line's base rounded as the report rounds it, then each
// row's stock, cost of stock, profits and percent worked out; for the inventory, one SELECT with
// the inventory's columns written by the engine. Three calls a side, wall time, the floors first.
// Goal: 3 times the floor at most.
// Runs of 17 Dec 2026 (Release, pinned to core 5, the other helpers' builds and tests on the other
// cores, load 9.3-9.9; the default size): profitability by purchases 1.06 (1.00 s against 0.95 s)
// and 0.94 (0.87 s against 0.93 s), inventory 0.54 and 0.56: within their goals. The
// profitability's floor before grouped the ticket lines alone by code in the engine and wrote no
// row (main's build, load 9.6-11.3): 0.94 and 1.19.
// Usage: bench_informes_rentabilidad [ticket lines] [articles]
#include <QDate>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/Informes.h"
#include "reports/Inventario.h"
#include "reports/Rentabilidad.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 250000;
    const int articulos = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    shopdata::PrintedMessages mensajes;
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    Informes::Fija_Ticket(true);
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(ventas, articulos);
    {
        auto db = platform::Database::open(ventas);
        for (const char* sql : {"DELETE FROM Tasas_Imp",
                                "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1), (10, 0, 0, 0)",
                                "UPDATE Arts SET ImpVenta = CASE WHEN cint % 3 = 0 THEN '10' ELSE '21' END, "
                                "PUCMon1Iva = PUCMon1 * 1.21, PVPTickets1 = PVPMon1 * 1.21, Existencias = (cint % 7) - 2"})
            if (!db->execute(QString::fromLatin1(sql)))
                shopdata::die(db->lastError());
    }
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        auto cab = shopdata::prepared(db, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente, TotalMon1, Importe, Iva, RecEq) "
                                          "VALUES (?, '', ?, 'Contado', 121, 100, 21, 0)");
        auto lin = shopdata::prepared(db, "INSERT INTO DetTicket (Numero, Serie, CBarras, Concepto, Cantidad, TotalMon1, "
                                          "TotalMon2, Tasa) VALUES (?, '', ?, ?, '2', ?, ?, 21)");
        const int tickets = lineas / 10;
        for (int i = 0; i < lineas; ++i) {
            const int n = i / 10 + 1;
            if (i % 10 == 0) {
                const QDate d = QDate(2026, 1, 1).addDays((n * 364LL) / (tickets + 1));
                if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))}))
                    shopdata::die(cab->lastError());
            }
            const int a = int((i * 7919LL) % articulos);
            const QString importe = QString::number(2.42 + a % 50, 'f', 2);
            if (!lin->exec({n, shopdata::barcode(a), QStringLiteral("Artículo número %1").arg(a), importe, importe}))
                shopdata::die(lin->lastError());
        }
        auto com = shopdata::prepared(db, "INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente, TotalMon1, Importe, Iva) "
                                          "VALUES (?, '', '2026-01-02 00:00:00', 'Proveedor', 121, 100, 21)");
        auto dcom = shopdata::prepared(db, "INSERT INTO DetCompras (Numero, Serie, CBarras, Concepto, Cantidad, TotalMon1, "
                                           "TotalMon2, Tasa) VALUES (?, '', ?, ?, '20', ?, ?, 21)");
        for (int i = 0; i < lineas / 10; ++i) {
            const int n = i / 10 + 1;
            if (i % 10 == 0 && !com->exec({n}))
                shopdata::die(com->lastError());
            const int a = int((i * 104729LL) % articulos);
            const QString importe = QString::number(20 + a % 50, 'f', 2);
            if (!dcom->exec({n, shopdata::barcode(a), QStringLiteral("Artículo número %1").arg(a), importe, importe}))
                shopdata::die(dcom->lastError());
        }
    });

    QElapsedTimer timer;
    const int vueltas = 3;
    // Floors on a kept connection. The profitability: the range's purchase lines and ticket lines
    // (each joined to its header) read in two SELECTs, each line added to its concept's row in
    // plain C (the rows found by the concept's bytes; a new concept's row by the concept without
    // regard to case), a ticket line's base rounded as the report rounds it; then each row's
    // stock, cost of stock, profits and percent worked out.
    struct FilaPlana {
        QString producto;
        double uCompra = 0, uVenta = 0, coste = 0, importe = 0, stock = 0, costeStock = 0, benefVenta = 0,
               benefReal = 0, porc = 0;
    };
    long grupos = 0;
    {
        sqlite3* raw = shopdata::rawOpen(ano);
        timer.start();
        for (int v = 0; v < vueltas; ++v) {
            std::vector<FilaPlana> planas;
            QHash<QString, int> indice;
            std::unordered_map<std::string, int> porBytes;
            const auto fila = [&](sqlite3_stmt* st) -> FilaPlana& {
                const char* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const int bytes = sqlite3_column_bytes(st, 0);
                auto [b, nueva] = porBytes.try_emplace(std::string(texto, std::size_t(bytes)), 0);
                if (nueva) {
                    const QString producto = QString::fromUtf8(texto, bytes);
                    const QString clave = producto.toCaseFolded();
                    auto it = indice.constFind(clave);
                    if (it == indice.cend()) {
                        it = indice.insert(clave, int(planas.size()));
                        planas.push_back({producto});
                    }
                    b->second = *it;
                }
                return planas[std::size_t(b->second)];
            };
            const auto numero = [](sqlite3_stmt* st, int c) {
                return QByteArray::fromRawData(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c))
                    .toDouble();
            };
            sqlite3_stmt* st = shopdata::rawPrepare(
                raw, "SELECT d.Concepto, d.Cantidad, d.TotalMon1 FROM GralCompras g JOIN DetCompras d "
                     "ON d.Numero = g.Numero AND d.Serie = g.Serie WHERE g.Fecha >= '2026-01-01' AND g.Fecha < '2027-01-01'");
            while (sqlite3_step(st) == SQLITE_ROW) {
                FilaPlana& f = fila(st);
                f.uCompra += numero(st, 1);
                f.coste = std::round((f.coste + numero(st, 2)) * 100) / 100;
            }
            sqlite3_finalize(st);
            st = shopdata::rawPrepare(
                raw, "SELECT d.Concepto, d.Cantidad, d.TotalMon1, IFNULL(d.Tasa, g.Iva) FROM GralTicket g JOIN DetTicket d "
                     "ON d.Numero = g.Numero AND d.Serie = g.Serie WHERE g.Fecha >= '2026-01-01' AND g.Fecha < '2027-01-01'");
            while (sqlite3_step(st) == SQLITE_ROW) {
                FilaPlana& f = fila(st);
                f.uVenta += numero(st, 1);
                f.importe += std::round(numero(st, 2) / (1 + 0.01 * sqlite3_column_double(st, 3)) * 100) / 100;
            }
            sqlite3_finalize(st);
            const auto centimos = [](double x) { return std::round(x * 100) / 100; };
            for (FilaPlana& f : planas) {
                f.importe = centimos(f.importe);
                f.coste = centimos(f.coste);
                f.stock = f.uCompra - f.uVenta;
                f.benefVenta = centimos(f.importe - f.coste);
                if (f.uCompra != 0) {
                    f.costeStock = std::floor(f.coste * f.stock / f.uCompra * 100 + 1e-7) / 100;
                    f.benefReal = centimos(f.benefVenta + f.costeStock);
                    f.porc = std::floor(f.uVenta * 100 / f.uCompra + 1e-7);
                }
            }
            grupos += long(planas.size());
        }
        sqlite3_close(raw);
    }
    const double sueloRentabilidad = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    long filasInventario = 0;
    {
        sqlite3* raw = shopdata::rawOpen(ventas);
        timer.restart();
        for (int v = 0; v < vueltas; ++v) {
            sqlite3_stmt* st = shopdata::rawPrepare(
                raw, "SELECT CBarras, Concepto, Existencias, CAST(ImpVenta AS REAL), printf('%.2f', PUCMon1), "
                     "CASE WHEN Existencias > 0 THEN printf('%.2f', Existencias * PUCMon1) END, "
                     "printf('%.2f', PUCMon1 * (1 + ImpVenta / 100.0)), "
                     "CASE WHEN Existencias > 0 THEN printf('%.2f', Existencias * PUCMon1 * (1 + ImpVenta / 100.0)) END, "
                     "printf('%.2f', PVPMon1), CASE WHEN Existencias > 0 THEN printf('%.2f', Existencias * PVPMon1) END, "
                     "printf('%.2f', PVPMon1 * (1 + ImpVenta / 100.0)), "
                     "CASE WHEN Existencias > 0 THEN printf('%.2f', Existencias * PVPMon1 * (1 + ImpVenta / 100.0)) END "
                     "FROM Arts ORDER BY CBarras");
            double suma = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < 12; ++c)
                    suma += sqlite3_column_bytes(st, c);
                filasInventario += suma > 0;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(raw);
    }
    const double sueloInventario = double(timer.nsecsElapsed()) / vueltas / 1000.0;

    Rentabilidad::Filtros_Articulos f;
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    f.modo = Rentabilidad::Modo::Compras;
    std::size_t filas = 0;
    timer.restart();
    for (int v = 0; v < vueltas; ++v) {
        auto db = Basico::abreVentas();
        filas += Rentabilidad::Calcula_Rentabilidad_Articulos(*db, f).filas.size();
    }
    const double rentabilidad = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    shopdata::report("profitability by purchases, 250,000 ticket lines", rentabilidad, sueloRentabilidad, 3);

    Inventario::Filtros fi;
    fi.Todos = true;
    std::size_t listados = 0;
    timer.restart();
    for (int v = 0; v < vueltas; ++v) {
        auto db = Basico::abreVentas();
        listados += Inventario::Calcula_Inventario(*db, fi).filas.size();
    }
    const double inventario = double(timer.nsecsElapsed()) / vueltas / 1000.0;
    shopdata::report("inventory, 100,000 articles", inventario, sueloInventario, 3);
    std::printf("%zu profitability rows, %ld by the floor, %zu inventory rows, %ld articles\n", filas / vueltas,
                grupos / vueltas, listados / vueltas, filasInventario / vueltas);
    return filas > 0 && listados > 0 ? 0 : 1;
}
