// The sales by hour, the profit by purchases and the sales by customer timed on a shop folder that
// bench_informes_impuestos made and kept. The same source is built against this version and
// against an older one (bench/anterior/compila.sh), so that both run the same calls on the same
// files, each as its own windows take "Ventas.mdb": this version's report windows keep one
// connection from one report to the next (reports/Conexion_Informe.h), older ones opened the file
// for each report. Each report runs twice untimed (a process's first runs are slower), then once
// a round; each round prints a line "horas <us> beneficios <us> clientes <us>" in processor time.
// Usage: informes_anterior FOLDER [rounds]
#include <QDate>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/files.h"
#include "reports/Beneficios.h"
#include "reports/EstVentasHoras.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"
#if __has_include("reports/Conexion_Informe.h")
#include "reports/Conexion_Informe.h"
#endif

namespace {

double procesador()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1000.0;
}

const QDate kInicio(2026, 1, 1), kFin(2026, 12, 31);

#if __has_include("reports/Conexion_Informe.h")
using Conexion = Informes::Conexion_Informe;
#else
struct Conexion {
    Conexion(const QDate&, const QDate&) {}
    std::unique_ptr<platform::Database> db = Basico::abreVentas();
    platform::Database& operator*() const { return *db; }
};
#endif

// Kept out of line: a profile can count each alone (callgrind --toggle-collect).
[[gnu::noinline]] std::size_t medidaHoras()
{
    Conexion db(kInicio, kFin);
    return EstVentasHoras::Calcula_Estadistica(*db, QStringLiteral("Ana"), kInicio, kFin).filas.size();
}

[[gnu::noinline]] std::size_t medidaBeneficios()
{
    Conexion db(kInicio, kFin);
    return Beneficios::Calcula_Beneficios(*db, {kInicio, kFin, QString(), false}).Ventas.size();
}

[[gnu::noinline]] std::size_t medidaClientes()
{
    Conexion db(kInicio, kFin);
    VolVentasClis::Filtros f;
    f.Inicio = kInicio;
    f.Fin = kFin;
    return VolVentasClis::Calcula_Volumen(*db, f).filas.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s CARPETA [vueltas]\n", argv[0]);
        return 2;
    }
    const int vueltas = argc > 2 ? std::atoi(argv[2]) : 1;
    platform::setDataFolder(QString::fromLocal8Bit(argv[1]));
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    Informes::Fija_Ticket(true);
    for (int v = 0; v < 2; ++v)
        if (medidaHoras() == 0 || medidaBeneficios() == 0 || medidaClientes() == 0)
            return 1;
    for (int v = 0; v < vueltas; ++v) {
        double t = procesador();
        medidaHoras();
        const double horas = procesador() - t;
        t = procesador();
        medidaBeneficios();
        const double beneficios = procesador() - t;
        t = procesador();
        medidaClientes();
        std::printf("horas %.0f beneficios %.0f clientes %.0f\n", horas, beneficios, procesador() - t);
        std::fflush(stdout);
    }
    return 0;
}
