// A start after a day's sales (what runs until the main window shows: the files checked, the
// upgrade, the start-up check, the login's openings log) on data folders of growing size,
// against the floor of the same start on an empty folder after the same day. Folders are made by
// a first start and filled with ticket lines of the current year through the program's own
// layout, every folder before the first timed start; each start follows a day's sales (tickets in
// the year's file), so the files it meets have changed since their last copy, as a shop's have.
// The starts go round the folders in turns, the order reversed each round, three rounds; each
// folder's figure is its best start of the three, wall time. The check and copy that follow in the
// background are timed apart (they never hold the seller up).
// Each start is timed warm (the files in the page cache) and cold (the data folder's files
// dropped from the page cache before it; the program's own files stay).
// Goal: the 200 MB folder's start within 1.5 times the empty folder's warm and 2 times cold.
// Runs of 17 Dec 2026 (Release, this worktree's build, pinned to core 5, the other helpers' builds
// and tests on the other cores, load 7.6-10.7; the default size): against the empty folder (68.9,
// 56.7, 70.2 ms warm; 60.3, 61.5, 68.5 ms cold), 40 MB 0.59, 1.16, 0.96 warm and 0.81, 1.01, 1.06
// cold; 200 MB 0.92, 1.08, 0.97 warm and 1.10, 0.87, 1.25 cold: within both goals in every run.
// Before, each folder's three starts came one folder after the other (main's build, load 8.4-9.5,
// four runs): 200 MB 1.25, 1.64, 1.05, 0.98 warm and 0.85, 1.49, 1.19, 0.96 cold, over the warm goal
// in one run: there the empty folder's best start was 41.5 ms and the 200 MB folder's, a minute
// later, 68.2 ms, while over the four runs the empty folder's best warm start ranged 41.5-61.2 ms
// and the 200 MB folder's 44.2-68.2: one side's spread from one minute to another was as large as
// the ratio's excursion. The warm start does not grow with the folder.
// Usage: bench_segundo_arranque [MB...]   (default: 0 40 200)
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Actualiza.h"
#include "foundation/revision_bases.h"
#include "shell/Acceso.h"
#include "shell/Bienv.h"
#include "shop_data.h"

namespace {

// Until the main window shows: the steps before the login, the login's log, the main window's
// load of the files.
void arranque()
{
    Bienv::Prepara_Bases([] { return false; });
    Principal::Actualiza();
    Basico::Comprueba_Bases();
    Acceso::Graba_Apertura(QStringLiteral("ANA"));
}

// A day's sales: 300 tickets of 8 lines in the year's file, each its own write.
void diaDeVentas()
{
    const QString ano = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(platform::Clock::today().year()));
    if (auto db = platform::Database::open(ano))
        shopdata::daySales(*db, QStringLiteral("2026-01-02 10:00:00"), 1000000);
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

qint64 tamanoCarpeta(const QString& carpeta)
{
    qint64 total = 0;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files))
        total += f.size();
    return total;
}

// Ticket headers and lines of the current year until the year's file holds about `mb` MB.
bool llena(int mb)
{
    if (mb <= 0)
        return true;
    const QString ano = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(platform::Clock::today().year()));
    auto db = platform::Database::open(ano);
    if (!db)
        return false;
    // About 135 bytes a line with its share of the header: 7,300 lines a MB.
    const qint64 lineas = qint64(mb) * 7300;
    platform::Transaction tx(*db);
    const bool ok =
        db->execute(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "INSERT INTO DetTicket (Numero, CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, TotalMon1, "
                        "TotalMon2, Serie, Tasa) SELECT i / 10 + 1, printf('84%011d', i % 100000), "
                        "printf('Artículo de prueba número %d con una descripción algo larga', i % 100000), '1', "
                        "'12,50', '0', '0', '12,50', '0', '', 21 FROM n"),
                    {lineas})
        && db->execute(QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO GralTicket (Numero, Fecha, Cliente, TotalMon1, Importe, Serie, Hora) "
                           "SELECT i, '2026-01-01 10:00:00', 'Cliente contado', 125, 103.3, '', '10:00' FROM n"),
                       {lineas / 10});
    return ok && tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos.push_back(std::atoi(argv[i]));
    if (tamanos.empty())
        tamanos = {0, 40, 200};
    if (std::find(tamanos.begin(), tamanos.end(), 0) == tamanos.end())
        tamanos.insert(tamanos.begin(), 0);
    shopdata::PrintedMessages avisos;

    // Every folder made first; then the starts go round the folders in turns (the order reversed
    // each round), so that the folders' starts share the same minutes of the machine's load.
    struct Carpeta {
        int mb = 0;
        std::unique_ptr<QTemporaryDir> dir;
        double mejor = 1e18, frio = 1e18, copia = 0;
    };
    std::vector<Carpeta> carpetas;
    for (const int mb : tamanos) {
        Carpeta c;
        c.mb = mb;
        c.dir = std::make_unique<QTemporaryDir>();
        platform::setDataFolder(c.dir->path());
        arranque();
        if (!llena(mb)) {
            std::fprintf(stderr, "no se pudo llenar la carpeta de %d MB\n", mb);
            return 1;
        }
        Principal::Copia_Bases_Cambiadas();
        carpetas.push_back(std::move(c));
    }
    // Starts after a day's sales: the best of three each way; the background copy after each.
    for (int i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < carpetas.size(); ++k) {
            Carpeta& c = carpetas[i % 2 ? carpetas.size() - 1 - k : k];
            platform::setDataFolder(c.dir->path());
            for (const bool enCache : {true, false}) {
                diaDeVentas();
                if (!enCache)
                    enFrio(c.dir->path());
                QElapsedTimer t;
                t.start();
                arranque();
                double& mejor = enCache ? c.mejor : c.frio;
                mejor = std::min(mejor, milisegundos(t));
                t.restart();
                Principal::Copia_Bases_Cambiadas();
                c.copia = milisegundos(t);
            }
        }
    }
    std::printf("%8s %10s %14s %8s %14s %8s %18s\n", "MB", "MB reales", "caliente ms", "ratio", "frío ms", "ratio",
                "copia en fondo ms");
    const Carpeta& vacia = *std::find_if(carpetas.begin(), carpetas.end(), [](const Carpeta& c) { return c.mb == 0; });
    const double suelo = vacia.mejor, sueloFrio = vacia.frio;
    for (const Carpeta& c : carpetas)
        std::printf("%8d %10.1f %14.1f %8.2f %14.1f %8.2f %18.1f\n", c.mb, double(tamanoCarpeta(c.dir->path())) / 1e6, c.mejor,
                    c.mejor / suelo, c.frio, c.frio / sueloFrio, c.copia);
    const double ultimo = carpetas.back().mejor / suelo, ultimoFrio = carpetas.back().frio / sueloFrio;
    std::printf("suelo: arranque tras un día de ventas en la carpeta vacía, %.1f ms caliente, %.1f ms en frío; "
                "objetivo: 200 MB dentro de 1,5 veces en caliente y 2 en frío\n",
                suelo, sueloFrio);
    std::printf("carpeta de %d MB: ratio %.2f caliente, %.2f en frío\n", tamanos.back(), ultimo, ultimoFrio);
    return 0;
}
