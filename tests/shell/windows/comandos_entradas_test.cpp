/*
 * Checks the menu and button tables against the command table, then the windows and refusals that
 * particular commands give. The first test compares the tables in both directions, with
 * kSinComando as the list of allowed gaps. The others trigger an entry's QAction, call
 * Ejecuta_Comando by name or open a search directly, and mostly find the result by object name
 * through ventanaHija. Tests that need data set up a temporary folder before they create any
 * window, since the windows work on what is in it.
 */
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "documents/Universal.h"
#include "documents/windows/frmConfImp.h"
#include "documents/windows/frmLoc.h"
#include "foundation/esquema.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/windows/Grid.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Menus.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"

using namespace shell_testing;
using testing_support::control;
using testing_support::flushDeletes;

namespace {

// Entries of the classic menu that run no command, and why. `permanente`: no command by design,
// so the entry stays disabled; the others wait for their window.
const struct {
    const char* entrada;
    // True makes the first test demand that no command has this name and that the entry is
    // disabled in the window. False only permits the command to be missing, so such an entry may
    // gain one without failing here.
    bool permanente;
    const char* motivo;
} kSinComando[] = {
    {"mnuGenAbono", true, "has no command"},
    {"mnuGenWeb", true, "has no command"},
    {"mnuGestRebajas", true, "sale prices window: not described"},
    {"mnuActPrecios", true, "bulk price update window: not described"},
    {"mnuConfNivPrecs", true, "price levels window: not described"},
    {"mnuArtsExt", false, "second catalogue card: being built"},
    {"mnuDisMen", false, "menu style window: not built yet"},
    {"mnuAsistente", false, "start-up assistant: not built yet"},
    {"mnuEjecIni", false, "program run at start window: not built yet"},
    {"mnuPregsAlerts", false, "questions and alerts window: not built yet"},
};

// The object name belongs to the widget inside the QMdiSubWindow, not to the frame. With several
// matches the first in the list is returned, and nullptr when there is none.
QWidget* ventanaHija(const MDIPrinc& w, const QString& nombre)
{
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nombre)
            return sub->widget();
    return nullptr;
}

// Creates Ventas.mdb with the named tables, taking each definition from the current schema. A
// failed ASSERT leaves only this function, so the test is marked as failed but its caller goes on.
void creaTablas(const testing_support::TempDataFolder& folder, std::initializer_list<const char*> tablas)
{
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    for (const char* tabla : tablas) {
        const auto* t = Esquema::Busca(Esquema::Ventas_Actual(), QString::fromLatin1(tabla));
        ASSERT_TRUE(t) << tabla;
        ASSERT_TRUE(db->execute(Esquema::Sentencia_Creacion(*t)));
    }
}

} // namespace

// Every entry of the menu bar runs a command or is listed above with its reason; every side-bar
// button runs its entry's; the command table names nothing that no entry, button or
// entry-less command is.
TEST(EntradasMenu, EveryEntryRunsACommandOrIsAListedException)
{
    const auto& comandos = Principal::Comandos_Principal();
    QSet<QString> nombres;
    // Holds each exception with its `permanente` flag. A lookup of a name that is not there gives
    // false, so the stricter check on permanent exceptions passes over ordinary entries.
    QHash<QString, bool> excepciones;
    for (const auto& e : kSinComando)
        excepciones.insert(QString::fromLatin1(e.entrada), e.permanente);
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico()) {
        nombres.insert(o.nombre);
        // Submenus and separators need no command, but their names are already recorded for the
        // reverse checks.
        if (o.submenu || o.separador)
            continue;
        EXPECT_TRUE(comandos.contains(o.nombre) || excepciones.contains(o.nombre)) << o.nombre.toStdString();
        if (excepciones.value(o.nombre))
            EXPECT_FALSE(comandos.contains(o.nombre)) << o.nombre.toStdString();
    }
    // An exception whose entry has gone from the menu fails here, which keeps the list from
    // outliving the menu.
    for (auto it = excepciones.cbegin(); it != excepciones.cend(); ++it)
        EXPECT_TRUE(nombres.contains(it.key())) << it.key().toStdString();

    for (const Principal::Boton_Principal& b : Principal::Botones_Laterales()) {
        EXPECT_TRUE(Principal::Comando_De(b.nombre)) << b.nombre.toStdString();
        nombres.insert(b.nombre);
    }
    // These buttons only add their names to the known set; unlike the side-bar ones, they are not
    // required here to have a command.
    for (const Principal::Boton_Principal& b : Principal::Botones_Barra())
        nombres.insert(b.nombre);
    for (const Principal::Comando_Sin_Entrada& c : Principal::Comandos_Sin_Entrada()) {
        EXPECT_TRUE(comandos.contains(c.nombre)) << c.nombre.toStdString();
        // With no menu entry to go by, such a command has to carry a right number of its own.
        EXPECT_NE(c.derecho, 0) << c.nombre.toStdString();
        nombres.insert(c.nombre);
    }
    // Added by hand so that a command of this name passes the reverse check that follows.
    nombres.insert(QStringLiteral("Picture3"));
    for (auto it = comandos.cbegin(); it != comandos.cend(); ++it)
        EXPECT_TRUE(nombres.contains(it.key())) << it.key().toStdString();

    // The tables alone do not show what the user gets, so the permanent exceptions are also looked
    // up in a built window.
    MDIPrinc w;
    for (const auto& e : kSinComando)
        if (e.permanente)
            EXPECT_FALSE(w.opcion(QString::fromLatin1(e.entrada))->isEnabled()) << e.entrada;
}

// The customer lists open the customer search in browse mode, sorted as the entry says, without
// the consult and choose buttons.
TEST(EntradasMenu, CustomerListsOpenTheSearchSortedWithoutItsButtons)
{
    testing_support::TempDataFolder folder;
    creaTablas(folder, {"Clientes", "Vendedores"});
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Población, Provincia) VALUES "
                                               "('1', 'Ana', 'Toledo', 'Toledo'), ('2', 'Berta', 'Burgos', 'Burgos')")));
    }
    // The two rows are chosen so that the order shows: by name Ana comes before Berta, so code 1
    // is first; by town or province Burgos comes before Toledo, so code 2 is first.
    const struct {
        const char* entrada;
        const char* primero;
    } casos[] = {{"mnuListaOrdNoms", "1"}, {"mnuCliOrdPob", "2"}, {"mnuOrdProv", "2"}};
    // One main window serves all the cases, so each entry has to give the right order even with
    // the search of the previous one already opened.
    MDIPrinc w;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        w.opcion(QString::fromLatin1(c.entrada))->trigger();
        QWidget* ventana = ventanaHija(w, QStringLiteral("frmLocClientes"));
        ASSERT_TRUE(ventana);
        // isHidden tells the button's own state. isVisible would also be false for a button that
        // was merely inside a window not on screen.
        EXPECT_TRUE(control<QPushButton>(ventana, "cmdConsultar")->isHidden());
        EXPECT_TRUE(control<QPushButton>(ventana, "Command4")->isHidden());
        auto* grid = control<platform::Grid>(ventana, "Grid");
        // A heading row and the two customers make three rows; row 0 is the heading, so the first
        // customer is in row 1.
        ASSERT_GE(grid->rows(), 3);
        EXPECT_EQ(grid->textMatrix(1, 1), QString::fromLatin1(c.primero));
    }
    // The search entry opens it anew with its consult button.
    w.opcion(QStringLiteral("mnuLocCli"))->trigger();
    EXPECT_FALSE(control<QPushButton>(ventanaHija(w, QStringLiteral("frmLocClientes")), "cmdConsultar")->isHidden());
    delete ventanaHija(w, QStringLiteral("frmLocClientes"));
    flushDeletes();
}

// The commands no entry runs open their windows as the main window's other commands do.
TEST(EntradasMenu, CommandsWithoutAnEntryOpenTheirWindows)
{
    testing_support::TempDataFolder folder;
    creaTablas(folder, {"Clientes", "Vendedores", "Series", "MObra"});
    const struct {
        const char* comando;
        const char* ventana;
        const char* titulo;
    } casos[] = {
        {"Configura_Impresion_Reparaciones", "frmConfImp", "Configurar Impresiones Reparaciones"},
        {"Localiza_Aparatos", "frmLocAparatos", "Localización y Gestión de Aparatos"},
        {"Historial_Aparatos", "frmHistorialAp", "Historial de Aparatos"},
        {"Lista_Mano_Obra", "frmLocMObra", "Localización de Mano de Obra"},
        {"Mano_Obra_Nueva", "frmObra", "Mano de Obra"},
        {"Importa_Articulos", "frmImpVen", "Importación de Artículos desde fichero"},
    };
    MDIPrinc w;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        platform::MessageScript script;   // nothing is told
        // There is no QAction to trigger for these, so they are run by name.
        EXPECT_TRUE(w.Ejecuta_Comando(QString::fromLatin1(c.comando)));
        QWidget* ventana = ventanaHija(w, QString::fromLatin1(c.ventana));
        ASSERT_TRUE(ventana);
        EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8(c.titulo));
        delete ventana;
        flushDeletes();
    }
    // The first case opened this window and the loop deleted it, so the static pointer must have
    // been cleared and not left pointing at a destroyed object.
    EXPECT_EQ(frmConfImp::Instancia(), nullptr);
}

// A found repair order opens with stock sign 0, as a new one does.
TEST(EntradasMenu, RepairOrderSearchHandsSignZero)
{
    testing_support::TempDataFolder folder;
    // The search is opened directly, without a main window, so the test deletes it itself while
    // the data folder still exists.
    frmLoc* l = frmLoc::Abre_Tipo(QStringLiteral("Reps"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Localización de Reparaciones"));
    EXPECT_EQ(l->Corrector(), 0);
    delete l;
    flushDeletes();
}

// The passwords are administration: a seller without right 8, while another holds it, is refused
// and nothing opens.
TEST(EntradasMenu, PasswordCommandsNeedTheAdministrationRight)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {QStringLiteral("11111111111")});
    // Declared before the main window and so destroyed after it: the restricted profile is in
    // place for the window's whole life.
    Perfil perfil(sinDerecho(Vendedores::Administrar));
    MDIPrinc w;
    for (const char* comando : {"Password_Programa", "Password_Administrador"}) {
        platform::MessageScript script;
        // One answer for each command, for the refusal, which is the only message expected.
        script.answer(platform::MsgResult::Ok);
        EXPECT_FALSE(w.Ejecuta_Comando(QString::fromLatin1(comando))) << comando;
        EXPECT_EQ(script.texts(), QStringList{kSinPermiso}) << comando;
    }
    // A password window would be a top-level widget and not a child of the MDI area, so the search
    // goes over the whole application.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_NE(t->objectName(), QStringLiteral("frmPassword"));
}
