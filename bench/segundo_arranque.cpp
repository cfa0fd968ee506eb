// A second start (the files checked and copied, the upgrade, the start-up check: what runs
// before the login and the main window) on data folders of growing size, against the floor of
// the same start on an empty folder. Folders are made by a first start and filled with ticket
// lines of the current year through the program's own layout.
// Usage: bench_segundo_arranque [MB...]   (default: 0 40 200)
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"

namespace {

void arranque()
{
    Bienv::Prepara_Bases([] { return false; });
    Principal::Actualiza();
    Basico::Comprueba_Bases();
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
    // A start that asks something is no measure: every message is printed and answered cautiously.
    struct Avisos : platform::MessageBackend {
        platform::MsgAnswer show(const platform::ShownMessage& m) override
        {
            std::fprintf(stderr, "mensaje: %s\n", qPrintable(m.text));
            return platform::cautiousAnswer(m);
        }
    } avisos;
    platform::setMessageBackend(&avisos);

    double suelo = 0;
    std::printf("%8s %10s %14s %14s %8s\n", "MB", "MB reales", "tras cambio ms", "2o arranque ms", "ratio");
    for (const int mb : tamanos) {
        QTemporaryDir dir;
        platform::setDataFolder(dir.path());
        arranque();
        if (!llena(mb)) {
            std::fprintf(stderr, "no se pudo llenar la carpeta de %d MB\n", mb);
            return 1;
        }
        // The start after the change checks and copies what changed.
        QElapsedTimer t;
        t.start();
        arranque();
        const double trasCambio = milisegundos(t);
        // Second starts on the unchanged folder: the best of three.
        double mejor = 1e18;
        for (int i = 0; i < 3; ++i) {
            t.restart();
            arranque();
            mejor = std::min(mejor, milisegundos(t));
        }
        if (mb == 0)
            suelo = mejor;
        std::printf("%8d %10.1f %14.1f %14.1f %8.2f\n", mb, double(tamanoCarpeta(dir.path())) / 1e6, trasCambio, mejor,
                    suelo > 0 ? mejor / suelo : 0.0);
        std::fflush(stdout);
    }
    std::printf("suelo: segundo arranque en la carpeta vacía, %.1f ms; objetivo: 200 MB dentro de 1,5 veces\n", suelo);
    return 0;
}
