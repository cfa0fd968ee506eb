// The article search's statements over a shop-sized article file: every article in concept
// order, a concept filter found anywhere in the text, and a whole code or reference; each
// read into rows of texts as the search window fills its grid from them.
// Usage: bench_busqueda_articulos [articles] [runs]
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "foundation/esquema.h"
#include "masters/LocArts.h"
#include "platform/database.h"
#include "platform/files.h"

int main(int argc, char** argv)
{
    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vueltas = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir carpeta;
    platform::setDataFolder(carpeta.path());
    {
        auto db = platform::Database::create(carpeta.filePath(QStringLiteral("Ventas.mdb")));
        if (!db || !Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual())) {
            std::fprintf(stderr, "cannot create Ventas.mdb\n");
            return 1;
        }
        platform::Transaction t(*db);
        for (int i = 0; i < articulos; ++i)
            db->execute(QStringLiteral("INSERT INTO Arts (cint, CBarras, Referencia, Concepto, Proveedor, Existencias, "
                                       "PVPTickets1) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {i + 1, QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("REF-%1").arg(i),
                         QStringLiteral("Artículo número %1").arg(i), QStringLiteral("PROV%1").arg(i % 311), i % 50,
                         i * 0.0121});
        t.commit();
    }
    const struct {
        const char* nombre;
        LocArts::Filtros filtros;
    } casos[] = {
        {"all", {}},
        {"concept", {QStringLiteral("número 12"), {}, {}, {}, {}}},
        {"code", {{}, QStringLiteral("REF-4242"), {}, {}, {}}},
    };
    std::printf("%d articles\n", articulos);
    for (const auto& c : casos) {
        qint64 mejor = -1;
        size_t filas = 0;
        for (int v = 0; v < vueltas; ++v) {
            QElapsedTimer reloj;
            reloj.start();
            const auto r = LocArts::Ejecuta(LocArts::Consulta_Busqueda(c.filtros, false, false, QStringLiteral("Concepto")));
            const qint64 ms = reloj.elapsed();
            filas = r.filas.size();
            mejor = mejor < 0 ? ms : std::min(mejor, ms);
        }
        std::printf("%-8s %7zu rows  %6lld ms\n", c.nombre, filas, static_cast<long long>(mejor));
    }
    return 0;
}
