// The second catalogue's search on 100,000 catalogue articles, as the hidden menu entry opens it:
// frmLocArtsExt::Entrar in the main window's MDI area until painted (the whole catalogue listed),
// then a search by concept in the open window (Localizar, the grid refilled and painted). Floor:
// the same statement with the same bound values read by raw SQLite into a plain table model, shown
// in a new QTableView for the opening and in that same view, its model replaced, for the search.
// Goal: opening and search each within 2 times the floor (the best of five rounds, wall time).
// Runs of 17 Dec 2026, evening (Release, pinned to core 7, the default size; the generated money
// test on the other cores, load 7-8): opening 0.84 (329 ms against 392 ms), 0.79 and 0.80; the search
// 0.64 (55 ms against 87 ms), 0.56 and 0.56: within its goal in every run.
// Usage: bench_busca_catalogo [articles] [runs]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "masters/LocArts.h"
#include "masters/windows/frmLocArtsExt.h"
#include "platform/files.h"
#include "platform/windows/Grid.h"
#include "shop_data.h"
#include "vista_plana.h"

namespace {

constexpr int kColumnasCatalogo = 6;
const QString kConceptoBuscado = QStringLiteral("número 1");

// "Ventas.mdb" at the current layout with `articles` catalogue articles.
void makeCatalogo(const QString& path, int articles)
{
    shopdata::makeFilled(path, Esquema::Ventas_Actual(), Esquema::Indices_Ventas(), [&](platform::Database& db) {
        auto ins = shopdata::prepared(db, "INSERT INTO ArtsExt (cint, cbarras, concepto, proveedor, Existencias, "
                                          "PVPMon1, PVPTickets1, familia, marca, Referencia) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < articles; ++i)
            if (!ins->exec({i + 1, shopdata::barcode(i), QStringLiteral("Artículo número %1").arg(i),
                            QStringLiteral("Proveedor %1").arg(i % 30), 100.0, 1.5 + i % 100, 1.82 + i % 100,
                            QStringLiteral("Familia %1").arg(i % 40), QStringLiteral("Marca %1").arg(i % 25),
                            QStringLiteral("R%1").arg(i)}))
                shopdata::die(ins->lastError());
    });
}

// The floor: the statement and its values read by raw SQLite into a plain model and shown, in a
// new view of its own (as the search opens) or in the one `vista` already shows (as a search
// refills its grid); the view shown is handed back.
double floorRead(const QString& folder, const LocArts::Consulta& consulta, QMdiArea* area, QWidget* principal, QTableView*& vista)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = shopdata::rawOpen(folder + QStringLiteral("/Ventas.mdb"));
    sqlite3_stmt* st = shopdata::rawPrepare(db, consulta.sql.toUtf8().constData());
    for (int i = 0; i < consulta.parametros.size(); ++i)
        shopdata::rawBindText(st, i + 1, consulta.parametros[i].toString().toUtf8());
    auto* model = new shopdata::PlainModel<kColumnasCatalogo>;
    model->fill(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!vista) {
        vista = new QTableView;
        vista->setModel(model);
        area->addSubWindow(vista);
        vista->show();
    } else {
        QAbstractItemModel* antes = vista->model();
        vista->setModel(model);
        delete antes;
    }
    model->setParent(vista);
    shopdata::untilPainted(principal);
    return double(clock.nsecsElapsed()) / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    QApplication app(argc, argv);
    shopdata::PrintedMessages mensajes;
    QTemporaryDir folder;
    makeCatalogo(folder.filePath(QStringLiteral("Ventas.mdb")), articles);
    platform::setDataFolder(folder.path());

    auto* principal = new QMainWindow;
    principal->setObjectName(QStringLiteral("MDIPrinc"));
    auto* area = new QMdiArea(principal);
    principal->setCentralWidget(area);
    principal->resize(1280, 900);
    principal->show();
    shopdata::untilPainted(principal);

    LocArts::Filtros porConcepto;
    porConcepto.concepto = kConceptoBuscado;
    const LocArts::Consulta todo = LocArts::Consulta_Busqueda({}, false, false, QStringLiteral("Concepto"), Arts::Catalogo::ArtsExt);
    const LocArts::Consulta busqueda =
        LocArts::Consulta_Busqueda(porConcepto, false, false, QStringLiteral("Concepto"), Arts::Catalogo::ArtsExt);

    double abrir = -1, buscar = -1, sueloAbrir = -1, sueloBuscar = -1;
    int filas = 0;
    QElapsedTimer clock;
    for (int r = 0; r < runs; ++r) {
        clock.start();
        frmLocArtsExt* w = frmLocArtsExt::Entrar(QStringLiteral("Concepto"), 0, nullptr, area);
        shopdata::untilPainted(principal);
        const double us = double(clock.nsecsElapsed()) / 1000;
        abrir = abrir < 0 ? us : std::min(abrir, us);

        w->findChild<QComboBox*>(QStringLiteral("cmbConcepto"))->setEditText(kConceptoBuscado);
        clock.start();
        w->Localizar();
        shopdata::untilPainted(principal);
        const double usBusca = double(clock.nsecsElapsed()) / 1000;
        buscar = buscar < 0 ? usBusca : std::min(buscar, usBusca);
        filas = w->findChild<platform::Grid*>(QStringLiteral("Grid"))->rows() - 1;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QTableView* vista = nullptr;
        const double f1 = floorRead(folder.path(), todo, area, principal, vista);
        sueloAbrir = sueloAbrir < 0 ? f1 : std::min(sueloAbrir, f1);
        const double f2 = floorRead(folder.path(), busqueda, area, principal, vista);
        sueloBuscar = sueloBuscar < 0 ? f2 : std::min(sueloBuscar, f2);
        delete vista->parentWidget();
    }
    std::printf("%d catalogue articles, concept \"%s\": %d rows found\n", articles, qPrintable(kConceptoBuscado), filas);
    shopdata::report("open the catalogue search (Entrar, until painted)", abrir, sueloAbrir, 2);
    shopdata::report("search by concept (Localizar, grid filled)", buscar, sueloBuscar, 2);
    delete principal;
    return 0;
}
