// Opening the article search (Ctrl+F5) on a shop's article file, as the main window opens it:
// frmLocArts::Entrar in the main window's MDI area, timed until the window has painted, with the
// memory the process holds afterwards. Floor: the same statement read by raw SQLite into a plain
// table model shown in a QTableView; memory floor: an empty Qt window. Each side runs in a fresh
// process of its own, so neither inherits the other's memory; the sides take turns, each round's
// first side alternating (the best of the runs, wall time).
// Goal: opening within 2 times the floor, memory within 2 times the empty window's.
// Runs of 17 Dec 2026, evening (Release, pinned to core 7, 100,000 articles, 5 runs; the generated
// money test on the other cores, load 7-8): opening 0.65 (209 ms against 324 ms), 0.66 and 0.65; memory
// after opening it 1.62-1.63 of the empty window (46,600 to 46,700 kB against 28,700 to 28,800 kB):
// within both goals in every run.
// Usage: bench_busqueda_articulos [articles] [runs]
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "masters/LocArts.h"
#include "masters/windows/frmLocArts.h"
#include "platform/files.h"
#include "memoria.h"
#include "shop_data.h"
#include "vista_plana.h"

namespace {

constexpr int kColumns = 6;

QMainWindow* mainWindow(QMdiArea** area)
{
    auto* principal = new QMainWindow;
    principal->setObjectName(QStringLiteral("MDIPrinc"));
    *area = new QMdiArea(principal);
    principal->setCentralWidget(*area);
    principal->resize(1280, 900);
    principal->show();
    shopdata::untilPainted(principal);
    return principal;
}

// One measurement in this process: prints "microseconds kB".
int measure(const char* mode, const QString& folder)
{
    platform::setDataFolder(folder);
    QElapsedTimer clock;
    if (std::strcmp(mode, "empty") == 0) {
        QWidget w;
        w.resize(1280, 900);
        w.show();
        shopdata::untilPainted(&w);
        std::printf("0 %ld\n", shopdata::residentKb());
        return 0;
    }
    QMdiArea* area = nullptr;
    QMainWindow* principal = mainWindow(&area);
    const LocArts::Consulta consulta =
        LocArts::Consulta_Busqueda({}, false, false, QStringLiteral("Concepto"));
    if (std::strcmp(mode, "floor") == 0) {
        clock.start();
        sqlite3* db = shopdata::rawOpen(folder + QStringLiteral("/Ventas.mdb"));
        sqlite3_stmt* st = shopdata::rawPrepare(db, consulta.sql.toUtf8().constData());
        auto* model = new shopdata::PlainModel<kColumns>;
        model->fill(st);
        sqlite3_finalize(st);
        sqlite3_close(db);
        auto* view = new QTableView;
        view->setModel(model);
        area->addSubWindow(view);
        view->show();
        shopdata::untilPainted(principal);
    } else {
        clock.start();
        frmLocArts* w = frmLocArts::Entrar(QStringLiteral("Concepto"), 0, nullptr, area);
        shopdata::untilPainted(principal);
        if (!w)
            shopdata::die(QStringLiteral("the search did not open"));
    }
    std::printf("%lld %ld\n", static_cast<long long>(clock.nsecsElapsed() / 1000), shopdata::residentKb());
    return 0;
}

// One fresh process measuring `mode`: its time in microseconds and the memory it holds.
std::pair<double, double> runOnce(const char* program, const char* mode, const QString& folder)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(program), {QStringLiteral("--measure"), QString::fromLatin1(mode), folder});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        shopdata::die(QStringLiteral("the %1 run failed").arg(QLatin1String(mode)));
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    return {out.value(0).toDouble(), out.value(1).toDouble()};
}

// The best time and the largest memory of a side over its runs.
struct Side {
    double best = -1, memory = 0;
    void add(const std::pair<double, double>& m)
    {
        best = best < 0 ? m.first : std::min(best, m.first);
        memory = std::max(memory, m.second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) {
        QApplication app(argc, argv);
        return measure(argv[2], QString::fromLocal8Bit(argv[3]));
    }
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    shopdata::makeVentas(folder.filePath(QStringLiteral("Ventas.mdb")), articles);
    // The sides take turns, each round's first side alternating, so that a burst of load
    // falls on both alike.
    Side window, floor, empty;
    for (int i = 0; i < runs; ++i) {
        const bool windowFirst = i % 2 == 0;
        (windowFirst ? window : floor).add(runOnce(argv[0], windowFirst ? "window" : "floor", folder.path()));
        (windowFirst ? floor : window).add(runOnce(argv[0], windowFirst ? "floor" : "window", folder.path()));
        empty.add(runOnce(argv[0], "empty", folder.path()));
    }
    std::printf("%d articles\n", articles);
    shopdata::report("open the article search (Entrar, until painted)", window.best, floor.best, 2);
    const double memoryRatio = empty.memory > 0 ? window.memory / empty.memory : 0;
    std::printf("%-58s %10.0f kB   empty window %7.0f kB   ratio %5.2f   (goal <= 2.0: %s)\n",
                "memory after opening it", window.memory, empty.memory, memoryRatio,
                memoryRatio <= 2 ? "met" : "NOT MET");
    std::printf("%-58s %10.0f kB\n", "memory of the floor (plain model and view)", floor.memory);
    return 0;
}
