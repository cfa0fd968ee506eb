// The per-rate VAT report (InfImp::Calcula_Informe, as its window calls it: "Ventas.mdb" opened,
// every yearly file attached), the sales by day (InfVentas::Calcula_Informe), by hour, by customer
// and both profits over a year of 25,000 invoices and tickets with 250,000 lines, made by the
// program's creation code. Each against one SQL pass over the same lines or headers on a kept raw
// connection, measured in the same run, each the best of five runs, with the record of money taken
// filled as the upgrade fills it. Goal: 2 times the floor at most; each also against the reading
// before the record.
// Usage: bench_informes_impuestos [documents]
#include <QDate>
#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/BenCoste.h"
#include "reports/Beneficios.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfImp.h"
#include "reports/InfVentas.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int documentos = argc > 1 ? std::atoi(argv[1]) : 25000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    Informes::Fija_Ticket(true);
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(ventas, 1000);
    {
        auto db = platform::Database::open(ventas);
        for (const char* sql : {"DELETE FROM Tasas_Imp",
                                "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1), (10, 0, 0, 0), (4, 0, 0, 0)",
                                "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2, Retencion, Tipo1C, Tipo2C) "
                                "VALUES ('', 'IVA', 21, 'R.E.', 0, 0, 21, 0)",
                                "DELETE FROM FPago",
                                "INSERT INTO FPago (Nombre) VALUES ('Efectivo'), ('Tarjeta'), ('Bizum')"})
            if (!db->execute(QString::fromLatin1(sql)))
                shopdata::die(db->lastError());
        for (int c = 0; c < 300; ++c)
            if (!db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)"),
                             {QString::number(c + 1), QStringLiteral("Cliente %1").arg(c)}))
                shopdata::die(db->lastError());
    }
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    const double tasas[] = {21, 10, 4};
    const char* pagos[] = {"1Efectivo", "0Tarjeta", "1Bizum"};
    shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
        for (const char* tipo : {"Fact", "Ticket"}) {
            auto cab = shopdata::prepared(db, QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, DNI, Importe, "
                                                             "TotalMon1, TotalMon2, Iva, RecEq, Iva_Incluido, Pago, Hora, Vendedor) "
                                                             "VALUES (?, '', ?, ?, 'B1', 100, 121, 0.73, 21, ?, ?, ?, ?, 'Ana')")
                                                  .arg(QString::fromLatin1(tipo))
                                                  .toUtf8()
                                                  .constData());
            auto lin = shopdata::prepared(db, QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, "
                                                             "TotalMon1, TotalMon2, Tasa) VALUES (?, '', ?, 'Artículo', '1', ?, ?, ?)")
                                                  .arg(QString::fromLatin1(tipo))
                                                  .toUtf8()
                                                  .constData());
            const bool ticket = QLatin1String(tipo) == QLatin1String("Ticket");
            for (int n = 1; n <= documentos / 2; ++n) {
                const QDate d = QDate(2026, 1, 1).addDays((n * 365LL) / (documentos / 2 + 1));
                if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Cliente %1").arg(n % 300),
                                !ticket && n % 7 == 0 ? 5.2 : 0.0, ticket || n % 5 == 0 ? 1 : 0,
                                QString::fromLatin1(pagos[n % 3]),
                                QStringLiteral("%1:%2").arg(9 + n % 12, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'))}))
                    shopdata::die(cab->lastError());
                for (int l = 0; l < 10; ++l) {
                    const QString importe = QString::number(1.25 + (n * 10 + l) % 97, 'f', 2);
                    if (!lin->exec({n, shopdata::barcode((n + l) % 1000), importe, importe, tasas[(n + l) % 3]}))
                        shopdata::die(lin->lastError());
                }
            }
        }
    });

    // The record of money taken as the upgrade fills it: the sales reports read it.
    shopdata::fillRecord(ventas);

    // Each figure is the best of its runs (the floors too): on a shared machine the others' load
    // only ever adds.
    const int vueltas = 5;
    const auto mejor = [&](const std::function<void()>& vuelta) {
        qint64 mejor = std::numeric_limits<qint64>::max();
        for (int v = 0; v < vueltas; ++v) {
            QElapsedTimer t;
            t.start();
            vuelta();
            mejor = std::min(mejor, t.nsecsElapsed());
        }
        return double(mejor) / 1000.0;
    };
    // Floors: one grouped pass on a kept connection.
    sqlite3* raw = shopdata::rawOpen(ano);
    const auto pasada = [&](std::initializer_list<const char*> consultas) {
        long n = 0;
        for (const char* sql : consultas) {
            sqlite3_stmt* st = shopdata::rawPrepare(raw, sql);
            while (sqlite3_step(st) == SQLITE_ROW)
                ++n;
            sqlite3_finalize(st);
        }
        return n;
    };
    long grupos = 0, dias = 0;
    const double sueloImpuestos = mejor([&] {
        grupos = pasada({"SELECT Numero, Tasa, SUM(CAST(TotalMon1 AS REAL)) FROM DetFact WHERE Serie = '' GROUP BY Numero, Tasa",
                         "SELECT Numero, Tasa, SUM(CAST(TotalMon1 AS REAL)) FROM DetTicket WHERE Serie = '' GROUP BY Numero, Tasa"});
    });
    const double sueloVentas = mejor([&] {
        dias = pasada({"SELECT substr(Fecha, 1, 10), Pago, SUM(TotalMon1) FROM GralTicket GROUP BY 1, 2",
                       "SELECT substr(Fecha, 1, 10), Pago, SUM(TotalMon1) FROM GralFact GROUP BY 1, 2",
                       "SELECT substr(Fecha, 1, 10), Pago, SUM(TotalMon1) FROM GralAlb GROUP BY 1, 2"});
    });
    // The other sales reports: their headers (and the lines to cost) in one pass each.
    const auto suelo = [&](std::initializer_list<const char*> consultas) {
        long n = 0;
        const double us = mejor([&] { n = pasada(consultas); });
        std::printf("%ld floor rows\n", n);
        return us;
    };
    const double sueloHoras = suelo({"SELECT COUNT(DISTINCT substr(Fecha, 1, 10)) FROM GralTicket WHERE Vendedor = 'Ana'",
                                     "SELECT substr(Hora, 1, 2), COUNT(*), SUM(Importe) FROM GralTicket WHERE Vendedor = 'Ana' "
                                     "GROUP BY 1"});
    const double sueloClientes = suelo({"SELECT Cliente, SUM(TotalMon1) FROM GralTicket WHERE Envio IS NULL GROUP BY Cliente",
                                        "SELECT Cliente, SUM(TotalMon1) FROM GralFact GROUP BY Cliente"});
    const double sueloBeneficios = suelo({"SELECT Numero, Fecha, Cliente, TotalMon1 FROM GralFact WHERE Serie = ''",
                                          "SELECT Numero, Fecha, Cliente, TotalMon1 FROM GralTicket WHERE Serie = '' AND Envio IS NULL",
                                          "SELECT Numero, Fecha, Cliente, TotalMon1 FROM GralCompras WHERE Serie = ''"});
    const double sueloCoste = suelo({"SELECT g.Numero, g.Fecha, g.Cliente, g.TotalMon1, d.CBarras, d.Cantidad, d.Tasa FROM GralTicket g "
                                     "JOIN DetTicket d ON d.Numero = g.Numero AND d.Serie = g.Serie WHERE g.Envio IS NULL",
                                     "SELECT g.Numero, g.Fecha, g.Cliente, g.TotalMon1, d.CBarras, d.Cantidad, d.Tasa FROM GralFact g "
                                     "JOIN DetFact d ON d.Numero = g.Numero AND d.Serie = g.Serie"});
    sqlite3_close(raw);

    InfImp::Filtros f;
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    // Each report as its window calls it: "Ventas.mdb" opened for it.
    // The sales reports against their floor (2 times at most) and, in the same run, against
    // the reading before the record (the record set aside).
    const auto mide = [&](const char* que, double floor, const std::function<std::size_t(platform::Database&)>& informe) {
        std::size_t n = 0;
        const auto vuelta = [&] {
            auto db = Basico::abreVentas();
            n = informe(*db);
        };
        const double us = mejor(vuelta);
        shopdata::report(que, us, floor, 2);
        const double antes = shopdata::withoutRecord(ventas, [&] { return mejor(vuelta); });
        std::printf("  %.2f times the reading before the record (%.0f us)\n", us / antes, antes);
        return n;
    };
    const std::size_t filas = mide("VAT report by rate, 25,000 documents, 250,000 lines", sueloImpuestos,
                                   [&](platform::Database& db) { return InfImp::Calcula_Informe(db, f).Ventas.size(); });
    const std::size_t filasDias = mide("sales by day, 25,000 documents", sueloVentas, [&](platform::Database& db) {
        return InfVentas::Calcula_Informe(db, f.Inicio, f.Fin, false, InfVentas::Carga_Formas_Pago(db)).filas.size();
    });
    const std::size_t horas = mide("sales by hour, 12,500 tickets", sueloHoras, [&](platform::Database& db) {
        return EstVentasHoras::Calcula_Estadistica(db, QStringLiteral("Ana"), f.Inicio, f.Fin).filas.size();
    });
    const std::size_t clientes = mide("sales by customer, 25,000 documents", sueloClientes, [&](platform::Database& db) {
        VolVentasClis::Filtros v;
        v.Inicio = f.Inicio;
        v.Fin = f.Fin;
        return VolVentasClis::Calcula_Volumen(db, v).filas.size();
    });
    const std::size_t beneficios = mide("profit by purchases, 25,000 documents", sueloBeneficios, [&](platform::Database& db) {
        return Beneficios::Calcula_Beneficios(db, {f.Inicio, f.Fin, QString(), false}).Ventas.size();
    });
    const std::size_t costes = mide("profit by cost, 25,000 documents, 250,000 lines", sueloCoste, [&](platform::Database& db) {
        return BenCoste::Calcula_Beneficios_Coste(db, {f.Inicio, f.Fin, 0}).filas.size();
    });
    std::printf("%zu hour rows, %zu customer rows, %zu profit rows, %zu cost rows\n", horas, clientes, beneficios, costes);
    std::printf("%zu VAT rows, %zu day rows, %ld groups, %ld day groups\n", filas, filasDias, grupos, dias);
    return filas > 0 && filasDias > 0 && horas > 0 && clientes > 0 && beneficios > 0 && costes > 0 ? 0 : 1;
}
