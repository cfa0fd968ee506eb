// The memory of the running program on a shop's data folder: started as main() starts it
// (Principal::Arranca_Programa: the desktop, the links, the login, the main window) in a fresh
// process, read once the event loop has settled (the background copy done, no work left), then
// again after the article search opens from its menu entry, once more after it closes, and with the
// invoice editor open from its entry and its party list dropped down. Floor: an empty Qt window
// (QApplication and a shown QWidget, maximised as the main window is) in a fresh process.
// Folders: a first start makes the files; then 100,000 articles, 60,000 customers, a year of
// ticket lines and a start that copies them; each measured start follows a day's sales. The second
// folder also holds an outside catalogue that brings "Ventas.mdb" to about 188 MB. Each figure is
// the median of three starts, resident kB.
// Goals: at rest after the start 1.5 times the floor; the search open, the 188 MB folder at rest
// and the invoice editor with its list 2 (the search closed again and the search on the large
// folder shown without a goal).
// Runs of 17 Dec 2026, afternoon (Release, pinned to core 4, each run of this build taking turns
// with one of the build before, load 1.0-3.2): at rest 40,492 kB against 27,544 (1.470), 40,448
// against 27,404 (1.476) and 40,384 against 27,408 (1.473), the build before 41,544 against
// 27,636 (1.503), 41,604 against 27,576 (1.509) and 41,472 against 27,632 (1.501): about 1,070 kB
// less at rest, most of it the program's own code (the start's functions lie together again, as
// the start order list had fallen behind the day's changes; the rest the order proposal's window,
// no longer made at start to find nothing under its minimum). The search open 1.82, 1.83, 1.82,
// the 188 MB folder at rest 1.47, 1.48, 1.47, the invoice editor with its list 1.77, 1.78, 1.78:
// within their goals; the search closed again 1.52, 1.52, 1.52. Three more pairs, this build's
// tests on three other cores (load 1.2-4.6): 1.476, 1.472 and 1.482 against 1.507, 1.509 and
// 1.516. Each side moves by about 200 kB from one run to the next, the ratio by 0.005 to 0.01.
// Resident code depends on the page cache (a file just written is all in it, and each fault maps
// its neighbours too): compare builds as copies made at the same time, never a build against
// another measured apart. Where the rest lies, at rest against the floor (smaps per mapping, 16
// Dec 2026; the program's code, 17 Dec): the heap 3.3 MB against 0.2; Qt Widgets' code 3,144 kB
// against 976, Gui's 3,844 against 2,436; the program's own 1,316 against 560; SQLite's 912 against
// 64; HarfBuzz and FreeType 1,164 against 128; the font files 836 (sans, sans bold, the fixed-width
// face, each used by something shown at rest). By call stack (heaptrack, live at rest): the ticket
// editor about 770 kB, the main window 840 (menus 333, tool bar 490, much of both the first load
// of the fonts), the assistant 337, the font database 151. After a change to what a start runs,
// scripts/orden-arranque.sh writes the start order list again: a start that runs functions the
// list lacks maps a block of 64 kB of code for each place they lie.
// Usage: bench_memoria_programa [articles] [runs] [folder]   (default: 100000 3, a temporary folder;
// a folder named is left with the shop's files in it; customers, ticket lines and the second
// folder's size follow the articles); bench_memoria_programa --ventas <folder>: a day's sales on it.
// Run it from the build's bin folder: without vendaro-impresoras beside it the start lists the
// printers itself and the print system's libraries stay in (about 3.5 MB more at rest).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/qt_paths.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/copia_fondo.h"
#include "shell/windows/programa.h"
#include "memoria.h"
#include "shop_data.h"

namespace {

// A shop's size follows its articles: at 100,000, 60,000 customers, a year of 250,000 ticket lines
// and the second folder's "Ventas.mdb" of 174 MB (a smoke run's few articles make a small shop).
struct Tamano {
    explicit Tamano(int articulos)
        : clientes(int(qint64(articulos) * 3 / 5))
        , lineas(int(qint64(articulos) * 5 / 2))
        , grande(174LL * 1000 * 1000 * articulos / 100000)
    {
    }
    int clientes, lineas;
    qint64 grande;
};
// The customers the shop measured holds (read by the measured start from its arguments).
int g_clientes = 0;

double cpuSegundos()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void espera(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// The event loop runs until the process has used under 10 ms of processor in a whole second
// (every thread counted), at least two seconds in all.
void asentado()
{
    std::vector<double> muestras {cpuSegundos()};
    for (int i = 0; i < 480; ++i) {
        espera(250);
        muestras.push_back(cpuSegundos());
        if (muestras.size() > 8 && muestras.back() - muestras[muestras.size() - 5] < 0.010)
            return;
    }
    shopdata::die(QStringLiteral("el programa no llega a quedar en reposo"));
}

// A window the start asks something with. At the first start a person answers it as the
// cautious default; at a measured start it makes the run no measure.
QWidget* modal()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            return w;
    return nullptr;
}

QString describe(QWidget* w)
{
    QString texto = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle()
                    + u'"';
    if (auto* m = qobject_cast<QMessageBox*>(w))
        texto += QStringLiteral(": ") + m->text();
    return texto;
}

void contesta(QWidget* w)
{
    std::fprintf(stderr, "primer arranque: %s\n", qPrintable(describe(w)));
    if (auto* m = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* boton = m->defaultButton();
        if (!boton)
            for (QAbstractButton* b : m->buttons())
                if (m->buttonRole(b) == QMessageBox::AcceptRole || m->buttonRole(b) == QMessageBox::YesRole)
                    boton = b;
        if (boton) {
            boton->click();
            return;
        }
    }
    if (auto* d = qobject_cast<QDialog*>(w))
        d->accept();
    else
        w->close();
}

struct Lectura {
    long rss = 0, pss = 0, anon = 0, file = 0, pico = 0;
};

Lectura lee()
{
    return {shopdata::residentKb(), shopdata::memoryKb("/proc/self/smaps_rollup", "Pss"),
            shopdata::memoryKb("/proc/self/status", "RssAnon"), shopdata::memoryKb("/proc/self/status", "RssFile"),
            shopdata::memoryKb("/proc/self/status", "VmHWM")};
}

void imprime(const char* clave, const Lectura& l)
{
    std::printf("%s %ld %ld %ld %ld %ld\n", clave, l.rss, l.pss, l.anon, l.file, l.pico);
    std::fflush(stdout);
}

// The programs the program starts (the promotional window at its exit, the outside programs of its
// start), started as this process's children apart from its output and ended with it, so that no
// process of a run outlives it.
class Programas_Lanzados {
public:
    Programas_Lanzados()
    {
        platform::setProgramStarter([this](const QString& programa, const QStringList& args, const QString& carpeta) {
            auto p = std::make_unique<QProcess>();
            p->setProgram(programa);
            p->setArguments(args);
            p->setWorkingDirectory(carpeta);
            p->setStandardInputFile(QProcess::nullDevice());
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
            p->start();
            const bool ok = p->waitForStarted(5000);
            m_procesos.push_back(std::move(p));
            return ok;
        });
    }
    ~Programas_Lanzados()
    {
        platform::setProgramStarter({});
        for (auto& p : m_procesos) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_procesos;
};

// The program on `carpeta` in this process. `primero`: a start that sets the folder up (each
// question answered) and ends by closing the main window; otherwise a measured start.
int programa(int argc, char** argv, const QString& carpeta, bool primero)
{
    QByteArray datos = QFile::encodeName(carpeta);
    char opcion[] = "--datos";
    char* args[] = {argv[0], opcion, datos.data(), nullptr};
    int n = 3;
    platform::useInstalledQtPaths();
    QApplication app(n, args);
    // Ended at this process's exit, whatever way it ends.
    static Programas_Lanzados lanzados;
    // A window that waits for an answer; a progress window that goes by on its own is none.
    QTimer vigia;
    QPointer<QWidget> visto;
    int vistas = 0;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = modal();
        vistas = w && w == visto ? vistas + 1 : 0;
        visto = w;
        if (!w || vistas < (primero ? 5 : 50))
            return;
        if (!primero)
            shopdata::die(QStringLiteral("el arranque pregunta: ") + describe(w));
        contesta(w);
    });
    vigia.start(100);
    if (const auto fin = Principal::Arranca_Programa(app))
        shopdata::die(QStringLiteral("el programa terminó al arrancar (%1)").arg(*fin));
    MDIPrinc* principal = Principal::Ventana_Principal();
    if (!principal)
        shopdata::die(QStringLiteral("no se muestra la ventana principal"));
    asentado();
    Principal::Espera_Copia_En_Fondo();
    asentado();
    if (primero) {
        principal->close();
        asentado();
        return 0;
    }
    imprime("reposo", lee());
    QAction* busqueda = principal->findChild<QAction*>(QStringLiteral("mnuLocArts"));
    if (!busqueda || !busqueda->isEnabled())
        shopdata::die(QStringLiteral("no está la entrada de la búsqueda de artículos"));
    const QList<QMdiSubWindow*> antes = principal->mdiArea()->subWindowList();
    busqueda->trigger();
    asentado();
    imprime("busqueda", lee());
    QMdiSubWindow* ventana = nullptr;
    for (QMdiSubWindow* w : principal->mdiArea()->subWindowList())
        if (!antes.contains(w))
            ventana = w;
    if (!ventana)
        shopdata::die(QStringLiteral("la búsqueda de artículos no se abre en la ventana principal"));
    ventana->close();
    asentado();
    imprime("cerrada", lee());

    // The invoice editor from its entry, its party list opened (every customer's name).
    QAction* facturas = principal->findChild<QAction*>(QStringLiteral("mnuFac"));
    if (!facturas || !facturas->isEnabled())
        shopdata::die(QStringLiteral("no está la entrada de facturas"));
    facturas->trigger();
    asentado();
    auto* clientes = principal->findChild<QComboBox*>(QStringLiteral("cmbClientes"));
    if (!clientes)
        shopdata::die(QStringLiteral("el editor no tiene la lista de clientes"));
    clientes->showPopup();
    asentado();
    if (clientes->count() < g_clientes)
        shopdata::die(QStringLiteral("la lista de clientes tiene %1 nombres").arg(clientes->count()));
    imprime("clientes", lee());
    clientes->hidePopup();
    return 0;
}

int vacia(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.showMaximized();
    asentado();
    imprime("vacia", lee());
    return 0;
}

// Runs this program with `args`; its readings by name.
std::map<QString, Lectura> hijo(const char* programa, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(programa), args);
    if (!p.waitForFinished(900000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        shopdata::die(QStringLiteral("falló la ejecución %1").arg(args.join(u' ')));
    std::map<QString, Lectura> lecturas;
    for (const QByteArray& linea : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> c = linea.trimmed().split(' ');
        if (c.size() == 6)
            lecturas[QString::fromLatin1(c[0])] = {c[1].toLong(), c[2].toLong(), c[3].toLong(), c[4].toLong(),
                                                    c[5].toLong()};
    }
    return lecturas;
}

QString rutaAno(const QString& carpeta)
{
    return carpeta + u'/' + Basico::Nombre_Base_Ano(platform::Clock::today().year());
}

std::unique_ptr<platform::Database> abre(const QString& ruta)
{
    QString error;
    auto db = platform::Database::open(ruta, &error);
    if (!db)
        shopdata::die(error);
    return db;
}

// The shop's articles and customers and a year of ticket lines, spread over the days of the year
// gone by.
void llenaTienda(const QString& carpeta, int articulos)
{
    const Tamano tam(articulos);
    {
        auto db = abre(carpeta + QStringLiteral("/Ventas.mdb"));
        platform::Transaction t(*db);
        shopdata::addArticles(*db, articulos);
        shopdata::addCustomers(*db, tam.clientes);
        if (!t.commit())
            shopdata::die(db->lastError());
    }
    const QDate hoy = platform::Clock::today();
    const qint64 dias = std::max<qint64>(1, QDate(hoy.year(), 1, 1).daysTo(hoy));
    const int tickets = std::max(1, tam.lineas / 10);
    auto db = abre(rutaAno(carpeta));
    platform::Transaction t(*db);
    shopdata::addTicketLines(*db, tam.lineas, [&](int ticket) {
        const QDate dia = QDate(hoy.year(), 1, 1).addDays(qint64(ticket - 1) * dias / tickets);
        return dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00");
    });
    if (!t.commit())
        shopdata::die(db->lastError());
}

// An outside supplier's catalogue in "Ventas.mdb" until the file holds `bytes`.
void llenaCatalogo(const QString& carpeta, qint64 bytes)
{
    const QString ventas = carpeta + QStringLiteral("/Ventas.mdb");
    for (int tanda = 0; QFileInfo(ventas).size() < bytes; ++tanda) {
        auto db = abre(ventas);
        platform::Transaction t(*db);
        if (!db->execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ? + 49999) "
                "INSERT INTO ArtsExt (cint, cbarras, concepto, Observaciones, Existencias, PVPMon1, PUCMon1, marca, "
                "familia, proveedor, conceptoorden, Referencia) SELECT i, printf('77%011d', i), "
                "printf('Artículo del catálogo del proveedor número %d, con su descripción', i), "
                "'Observaciones del proveedor sobre el artículo, su envase y su uso', 0, 9.95, 6.5, 'Marca', "
                "printf('Familia %d', i % 60), 'Proveedor externo', printf('artículo del catálogo %d', i), "
                "printf('REF-%d', i) FROM n"),
                         {tanda * 50000, tanda * 50000}))
            shopdata::die(db->lastError());
        if (!t.commit())
            shopdata::die(db->lastError());
    }
}

// A day's tickets in the yearly file and the stock they took in "Ventas.mdb", as the till's sales
// leave both: the start's background copy then has both files to copy.
void diaDeVentas(const QString& carpeta)
{
    {
        auto db = abre(rutaAno(carpeta));
        shopdata::daySales(*db, platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00:00"),
                           1000000);
    }
    auto ventas = abre(carpeta + QStringLiteral("/Ventas.mdb"));
    if (!ventas->execute(QStringLiteral("UPDATE Arts SET Existencias = Existencias - 24 WHERE CBarras = ?"), {shopdata::barcode(17)})
        || ventas->rowsAffected() != 1)
        shopdata::die(QStringLiteral("no se pudo bajar el stock del día: ") + ventas->lastError());
}

long mediana(std::vector<long> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median of each reading over `runs` measured starts, each after a day's sales.
std::map<QString, Lectura> mide(const char* programa, const QString& carpeta, int runs, int clientes)
{
    std::map<QString, std::vector<Lectura>> todas;
    for (int i = 0; i < runs; ++i) {
        diaDeVentas(carpeta);
        for (const auto& [clave, l] : hijo(programa, {QStringLiteral("--medir"), carpeta, QString::number(clientes)}))
            todas[clave].push_back(l);
    }
    std::map<QString, Lectura> medianas;
    for (const auto& [clave, ls] : todas) {
        auto campo = [&](long Lectura::*f) {
            std::vector<long> v;
            for (const Lectura& l : ls)
                v.push_back(l.*f);
            return mediana(v);
        };
        medianas[clave] = {campo(&Lectura::rss), campo(&Lectura::pss), campo(&Lectura::anon), campo(&Lectura::file),
                           campo(&Lectura::pico)};
    }
    return medianas;
}

void informa(const char* que, const Lectura& l, const Lectura& suelo, double objetivo)
{
    const double ratio = suelo.rss > 0 ? double(l.rss) / double(suelo.rss) : 0;
    std::printf("%-50s %7ld kB (PSS %6ld, anónima %6ld, ficheros %6ld, pico %6ld)   suelo %6ld kB   ratio %5.2f",
                que, l.rss, l.pss, l.anon, l.file, l.pico, suelo.rss, ratio);
    if (objetivo > 0)
        std::printf("   (objetivo <= %.1f: %s)", objetivo, ratio <= objetivo ? "met" : "NOT MET");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--primer") == 0)
        return programa(argc, argv, QString::fromLocal8Bit(argv[2]), true);
    if (argc == 4 && std::strcmp(argv[1], "--medir") == 0) {
        g_clientes = std::atoi(argv[3]);
        return programa(argc, argv, QString::fromLocal8Bit(argv[2]), false);
    }
    if (argc == 2 && std::strcmp(argv[1], "--vacia") == 0)
        return vacia(argc, argv);
    // A day's sales on a folder, as before each measured start (scripts/orden-arranque.sh).
    if (argc == 3 && std::strcmp(argv[1], "--ventas") == 0) {
        QCoreApplication app(argc, argv);
        diaDeVentas(QString::fromLocal8Bit(argv[2]));
        return 0;
    }

    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QDir base(argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.path());
    const QString tienda = base.filePath(QStringLiteral("tienda"));
    const QString grande = base.filePath(QStringLiteral("grande"));
    QDir().mkpath(tienda);
    hijo(argv[0], {QStringLiteral("--primer"), tienda});
    llenaTienda(tienda, articulos);
    hijo(argv[0], {QStringLiteral("--primer"), tienda});
    QDir().mkpath(grande);
    for (const QFileInfo& f : QDir(tienda).entryInfoList(QDir::Files | QDir::Hidden))
        if (f.fileName() != QStringLiteral(".vendaro.bloqueo") && !QFile::copy(f.filePath(), grande + u'/' + f.fileName()))
            shopdata::die(QStringLiteral("no se pudo copiar ") + f.fileName());
    const Tamano tam(articulos);
    llenaCatalogo(grande, tam.grande);
    hijo(argv[0], {QStringLiteral("--primer"), grande});

    std::vector<Lectura> vacias;
    for (int i = 0; i < runs; ++i)
        vacias.push_back(hijo(argv[0], {QStringLiteral("--vacia")}).at(QStringLiteral("vacia")));
    const auto enTienda = mide(argv[0], tienda, runs, tam.clientes);
    const auto enGrande = mide(argv[0], grande, runs, tam.clientes);
    std::sort(vacias.begin(), vacias.end(), [](const Lectura& a, const Lectura& b) { return a.rss < b.rss; });
    const Lectura suelo = vacias[vacias.size() / 2];

    std::printf("%d artículos, %d clientes, %d líneas de tickets en el año; Ventas.mdb de %.1f MB y de %.1f MB\n",
                articulos, tam.clientes, tam.lineas, double(QFileInfo(tienda + QStringLiteral("/Ventas.mdb")).size()) / 1e6,
                double(QFileInfo(grande + QStringLiteral("/Ventas.mdb")).size()) / 1e6);
    std::printf("%-50s %7ld kB (PSS %6ld, anónima %6ld, ficheros %6ld, pico %6ld)\n", "suelo: una ventana de Qt vacía",
                suelo.rss, suelo.pss, suelo.anon, suelo.file, suelo.pico);
    informa("en reposo tras arrancar", enTienda.at(QStringLiteral("reposo")), suelo, 1.5);
    informa("tras abrir la búsqueda de artículos", enTienda.at(QStringLiteral("busqueda")), suelo, 2.0);
    const std::string conGrande = QStringLiteral("con Ventas.mdb de %1 MB")
                                      .arg(double(QFileInfo(grande + QStringLiteral("/Ventas.mdb")).size()) / 1e6, 0, 'f', 0)
                                      .toStdString();
    informa(("en reposo tras arrancar " + conGrande).c_str(), enGrande.at(QStringLiteral("reposo")), suelo, 2.0);
    informa("tras cerrar la búsqueda de artículos", enTienda.at(QStringLiteral("cerrada")), suelo, 0);
    informa("editor de facturas con la lista de clientes abierta", enTienda.at(QStringLiteral("clientes")), suelo, 2.0);
    informa(("búsqueda de artículos " + conGrande).c_str(), enGrande.at(QStringLiteral("busqueda")), suelo, 0);
    return 0;
}
