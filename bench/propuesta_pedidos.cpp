// The purchase-order proposal at start over a shop's 100,000 articles: the show-at-start check and
// the whole under-minimum list for every supplier (Peds::Muestra_Al_Inicio, then
// Peds::Calcula_Propuesta as the main window's first activation runs them: the setting's file read,
// "Ventas.mdb" opened for the list). Floor, the same work by hand in the same run: the setting's
// file read, "Ventas.mdb" opened in raw SQLite, the same statement read into the same list in plain
// Qt (equal figures sharing one text, the quantity to order and the colour worked out), the file
// closed. One untimed call of each side first; then rounds that alternate which side goes first,
// each printing its ratio of processor time. Goal: 2 times the floor at most in every round.
// Runs of 17 Dec 2026 (Release, pinned to core 5, the other helpers' builds and tests on the other
// cores, load 9.9; 11 rounds of the default size): median 1.04 (0.91-1.29) and 1.04 (1.00-1.11),
// within 2 in 11 of 11 rounds each; 10,000 lines listed by each side. The floor before read the
// statement's columns on a kept connection and built no list (main's build, load 8.2-9.8, wall
// time of ten calls a side): 1.72 and 0.96.
// Usage: bench_propuesta_pedidos [articles] [rounds]
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

#include "documents/Peds.h"
#include "foundation/esquema.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;

    QTemporaryDir carpeta;
    platform::setDataFolder(carpeta.path());
    const QString ruta = carpeta.filePath(QStringLiteral("Ventas.mdb"));
    {
        auto db = platform::Database::create(ruta);
        if (!db || !Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual())) {
            std::fprintf(stderr, "cannot create Ventas.mdb\n");
            return 1;
        }
        platform::Transaction t(*db);
        auto q = db->prepare(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, Proveedor, Existencias, E_Minimas, "
                                            "E_Maximas) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < articulos; ++i) {
            // One article in ten under its minimum.
            const double existencias = i % 10 == 0 ? 2 : 20;
            q->exec({i + 1, QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("Artículo número %1").arg(i),
                     QStringLiteral("Proveedor %1").arg(i % 50), existencias, 5, 30});
        }
        q.reset();
        t.commit();
    }
    std::printf("%d articles, 10 %% under minimum, %d rounds\n", articulos, vueltas);

    // The floor, the same work by hand: the setting's file looked for, "Ventas.mdb" opened, the
    // same statement read into the same list (equal figures sharing one text, the quantity to
    // order and the colour worked out), the file closed.
    const QString minimos = carpeta.filePath(QStringLiteral("Minimos.ini"));
    std::size_t filas = 0;
    const auto suelo = [&] {
        if (QFile f(minimos); f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toInt() != 1)
            return;
        sqlite3* crudo = shopdata::rawOpen(ruta);
        sqlite3_stmt* st = shopdata::rawPrepare(crudo, "SELECT CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas "
                                                       "FROM Arts WHERE Existencias < E_Minimas ORDER BY Proveedor, CBarras");
        const auto texto = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        };
        std::unordered_map<double, QString> cifras;
        const auto cifra = [&cifras](double x) {
            auto [it, nueva] = cifras.try_emplace(x);
            if (nueva)
                it->second = x == std::trunc(x) ? QString::number(qint64(x)) : QString::number(x, 'g', 15).replace(u'.', u',');
            return it->second;
        };
        std::vector<Peds::Linea_Propuesta> lista;
        QString proveedor;
        while (sqlite3_step(st) == SQLITE_ROW) {
            Peds::Linea_Propuesta l;
            l.Codigo = texto(0);
            l.Concepto = texto(1);
            const QString p = texto(2);
            if (p != proveedor)
                proveedor = p;
            l.Proveedor = proveedor;
            const double existencias = sqlite3_column_double(st, 3);
            const double maximas = sqlite3_column_double(st, 5);
            l.Existencias = cifra(existencias);
            l.Pedir = maximas > existencias ? cifra(maximas - existencias) : QStringLiteral("?");
            l.color = existencias < sqlite3_column_double(st, 4) ? Peds::Color::Rojo : Peds::Color::Naranja;
            lista.push_back(std::move(l));
        }
        sqlite3_finalize(st);
        sqlite3_close(crudo);
        filas = lista.size();
    };
    std::size_t lineas = 0;
    const auto programa = [&] {
        if (Peds::Muestra_Al_Inicio())
            lineas = Peds::Calcula_Propuesta(0, QStringLiteral("Todos"))->size();
    };
    // One untimed call of each side first: the file's pages in the cache.
    programa();
    suelo();
    // Rounds alternate which side goes first; each prints its ratio of processor time.
    shopdata::Rounds rondas("proposal at start, every supplier", 2.0);
    rondas.alternate(vueltas, programa, suelo);
    rondas.summary();
    std::printf("%zu lines listed, %zu in the plain read\n", lineas, filas);
    return lineas > 0 && lineas == filas ? 0 : 1;
}
