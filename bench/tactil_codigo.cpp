// A code scanned on the touch till until its line is stored in the ticket (Tactil::Introduce_Codigo
// on a kept connection to a "Ventas.mdb" of 100,000 articles made by the program's creation code):
// by bar code, by supplier reference and an unknown code (a miscellaneous line); each against a
// raw indexed CBarras lookup in SQLite on a kept connection, measured in the same run. Goal: at
// most 1 ms a scan.
// Usage: bench_tactil_codigo [scans] [articles]
#include <QTemporaryDir>

#include "dialogs/Monedas.h"
#include "platform/files.h"
#include "pos/Tactil.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int scans = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const QString path = dir.filePath(QStringLiteral("Ventas.mdb"));
    shopdata::makeVentas(path, articles);
    Monedas::Establece_Valores();
    const auto index = [&](int i) { return int((qint64(i) * 7919) % articles); };
    QElapsedTimer timer;

    // The floor: one indexed lookup by code in raw SQLite, prepared once on a kept connection.
    long found = 0;
    timer.start();
    {
        sqlite3* raw = shopdata::rawOpen(path);
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT CBarras, Concepto, PVPTickets1, ImpVenta FROM Arts WHERE CBarras = ?");
        for (int i = 0; i < scans; ++i) {
            shopdata::rawBindText(st, 1, shopdata::barcode(index(i)).toUtf8());
            if (sqlite3_step(st) == SQLITE_ROW)
                found += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).size() > 0;
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    const double floor = double(timer.nsecsElapsed()) / scans / 1000.0;

    struct Caso {
        const char* what;
        std::function<QString(int)> code;
    };
    const Caso casos[] = {
        {"scan by bar code to stored line", [&](int i) { return shopdata::barcode(index(i)); }},
        {"scan by supplier reference to stored line", [&](int i) { return QStringLiteral("R%1").arg(index(i)); }},
        {"unknown code to stored miscellaneous line", [&](int i) { return QStringLiteral("X%1").arg(i); }},
    };
    auto db = platform::Database::open(path);
    if (!db)
        shopdata::die(QStringLiteral("no se pudo abrir Ventas.mdb"));
    for (const Caso& c : casos) {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        timer.restart();
        for (int i = 0; i < scans; ++i) {
            if (t.Num_Lineas >= 50)
                t = Tactil::Ticket {};
            t.Visor = c.code(i);
            Tactil::Introduce_Codigo(*db, t);
            found += t.Num_Lineas;
        }
        const double us = double(timer.nsecsElapsed()) / scans / 1000.0;
        shopdata::report(c.what, us, floor);
        std::printf("%-58s %s\n", "", us <= 1000.0 ? "(goal <= 1 ms a scan: met)" : "(goal <= 1 ms a scan: NOT MET)");
    }
    return found > 0 ? 0 : 1;
}
