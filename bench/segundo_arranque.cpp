// A morning's start on a large shop: "Ventas.mdb" of 100,000 articles and 60,000 customers (a
// first start's files, its articles and customers added by shop_data.h), its files out of the page
// cache as after a night with the computer off (each file flushed, then POSIX_FADV_DONTNEED).
// What is timed runs until the main window shows: the files checked before the login, the
// upgrade, the main window's look at the files, the login's openings log.
//   cambiado:     "Ventas.mdb" changed since the last start (a stock moved by another till), so
//                 what the start writes is checked before it writes;
//   sin cambios:  the same start once the background copy has checked and copied that state
//                 (nothing checked before the login): the floor;
//   anterior:     the previous release's check before the login, the whole file (the engine's quick
//                 check and the base tables), cold, alone: what the changed start used to add.
// The background check and copy that follow a changed start are timed apart (they never hold the
// seller up). Three rounds, the order of the two starts reversed each round; each figure is its
// best, wall time. Goal: the changed start within 1.5 times the unchanged one.
// Runs of 18 Dec 2026 (Release, this worktree's build, the other helpers' builds and tests on the
// same 8 cores, load 27-35; "Ventas.mdb" 29 MB): unchanged 138.0, 239.5, 110.4 ms; changed 201.2,
// 539.2, 140.8 ms: ratio 1.46, 2.25 (this worktree's own build running beside it), 1.28; the
// previous release (the whole check before the login) 13.0, 9.2, 9.2 times the unchanged start.
// On the same machine at load 2-3: unchanged 68.2, 82.2, 58.0 ms; changed 50.0, 57.9, 59.5 ms:
// ratio 0.73, 0.70, 1.03; the previous release 6.9, 5.4, 6.8 times.
// Usage: bench_segundo_arranque [articles [customers]]   (default: 100000 60000)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/bases.h"
#include "foundation/revision_bases.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Acceso.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shop_data.h"

namespace {

// Until the main window shows: the steps before the login, the upgrade, the main window's load of
// the files, the login's log.
void arranque()
{
    Bienv::Prepara_Bases([] { return false; });
    Principal::Actualiza();
    Basico::Comprueba_Bases();
    Acceso::Graba_Apertura(QStringLiteral("ANA"));
}

// Another till moves one article's stock.
void cambiaVentas(int vez)
{
    if (auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"))))
        db->execute(QStringLiteral("UPDATE Arts SET Existencias = ? WHERE cint = 1"), {100 + vez});
}

// The data folder's files out of the page cache, as after a night with the computer off.
void enFrio(const QString& carpeta)
{
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden)) {
        const int fd = ::open(QFile::encodeName(f.filePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

double milisegundos(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int clientes = argc > 2 ? std::atoi(argv[2]) : 60000;
    shopdata::PrintedMessages avisos;

    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    // A first start, then the shop's articles and customers.
    arranque();
    const QString ventas = Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    {
        auto db = platform::Database::open(ventas);
        if (!db)
            shopdata::die(QStringLiteral("no se pudo abrir Ventas.mdb"));
        platform::Transaction t(*db);
        shopdata::addArticles(*db, articulos);
        shopdata::addCustomers(*db, clientes);
        if (!t.commit())
            shopdata::die(db->lastError());
    }
    arranque();
    Principal::Copia_Bases_Cambiadas();

    double cambiado = 1e18, sinCambios = 1e18, anterior = 1e18, copia = 1e18;
    for (int ronda = 0; ronda < 3; ++ronda) {
        for (int k = 0; k < 2; ++k) {
            const bool cambia = (k == 0) == (ronda % 2 == 0);
            if (cambia)
                cambiaVentas(ronda);
            enFrio(dir.path());
            QElapsedTimer t;
            t.start();
            arranque();
            double& mejor = cambia ? cambiado : sinCambios;
            mejor = std::min(mejor, milisegundos(t));
            // The background check and copy of what changed; the next start finds it copied.
            t.restart();
            Principal::Copia_Bases_Cambiadas();
            if (cambia)
                copia = std::min(copia, milisegundos(t));
        }
        // The previous release's check before the login: the whole file, cold.
        enFrio(dir.path());
        QElapsedTimer t;
        t.start();
        Principal::Estado_Base_Datos(QStringLiteral("Ventas.mdb"));
        anterior = std::min(anterior, milisegundos(t));
    }
    std::printf("Ventas.mdb: %d artículos, %d clientes, %.1f MB\n", articulos, clientes,
                double(QFileInfo(ventas).size()) / 1e6);
    std::printf("%-44s %10.1f ms\n", "arranque sin cambios, en frío (suelo)", sinCambios);
    std::printf("%-44s %10.1f ms  ratio %.2f (objetivo 1,5)\n", "arranque con Ventas.mdb cambiado, en frío", cambiado,
                cambiado / sinCambios);
    std::printf("%-44s %10.1f ms  ratio %.2f\n", "versión anterior: sin cambios + comprobación entera",
                sinCambios + anterior, (sinCambios + anterior) / sinCambios);
    std::printf("%-44s %10.1f ms\n", "comprobación y copia en segundo plano", copia);
    return 0;
}
