/*
 * Tests for the main window's menus, tool bar and side buttons. The menu and button tables are the
 * starting point: the tests build an MDIPrinc from them and compare captions, order, enabled state
 * and visibility. Muestra_Opciones applies the current seller's profile to a window, while
 * Comprueba_Opcion and Ejecuta_Comando check the right again when a command runs, so a hidden
 * entry is also refused in code. Profile, openers and data folder are state shared outside the
 * window, so each test sets what it depends on before constructing one. Scripted messages and
 * recorded launches stand in for dialogs and external programs.
 */
#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

#include "principal_fixture.h"
#include "pos/pos_fixture.h"
#include "documents/Universal.h"
#include "foundation/modo_tactil.h"
#include "masters/Vendedores.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "shell/Acceso.h"
#include "shell/Comandos.h"
#include "shell/Menus.h"
#include "shell/Salida.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"

using namespace shell_testing;

namespace {

// Looks a name up among the menu entries first and among the buttons second, so one table of names
// can cover both. A name found in neither fails the test and counts as not visible.
bool visible(const MDIPrinc& w, const QString& nombre)
{
    if (QAction* a = w.opcion(nombre))
        return a->isVisible();
    QWidget* c = w.control(nombre);
    EXPECT_TRUE(c) << nombre.toStdString();
    // isHidden tells whether the widget itself was hidden. isVisible would be false for every
    // control here, because most tests never show the main window.
    return c && !c->isHidden();
}

// The menu opened and closed, as a click on it does.
void abre(QMenu* menu)
{
    // A fatal assertion leaves only this helper, not the test that called it; it is here so that a
    // null menu is not dereferenced below.
    ASSERT_TRUE(menu);
    // popup returns at once, where exec would wait for a choice. It also emits aboutToShow, the
    // usual moment for a menu to be filled.
    menu->popup(QPoint(0, 0));
    menu->hide();
}

} // namespace

// Checks the tables alone, without a window. Code that walks the menu table from top to bottom can
// rely on finding each parent already created.
TEST(MenuClasico, NamesAreUniqueAndMenusComeBeforeTheirEntries)
{
    QSet<QString> vistos;
    QSet<QString> menus;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico()) {
        EXPECT_FALSE(vistos.contains(o.nombre)) << o.nombre.toStdString();
        vistos.insert(o.nombre);
        // Only names flagged as submenu reach the menus set, so this fails both for a parent
        // listed after its child and for a parent that is a plain entry.
        EXPECT_TRUE(o.padre.isEmpty() || menus.contains(o.padre)) << o.nombre.toStdString();
        if (o.submenu)
            menus.insert(o.nombre);
    }
    // Entries and buttons share one space of names: Opcion_Visible, Derecho_Opcion and
    // Ejecuta_Comando take a bare name, and a clash would make it ambiguous.
    for (const auto* lista : {&Principal::Botones_Barra(), &Principal::Botones_Laterales()})
        for (const Principal::Boton_Principal& b : *lista)
            EXPECT_FALSE(vistos.contains(b.nombre)) << b.nombre.toStdString();
}

TEST(MDIPrincMenus, MenuBarCaptionsShortcutsAndDesignHiddenEntries)
{
    MDIPrinc w;
    QStringList barra;
    // The object name is joined to the text so that one comparison covers identity, caption,
    // mnemonic and order of the whole bar.
    for (QAction* a : w.menuBar()->actions())
        barra << a->objectName() + u'=' + a->text();
    EXPECT_EQ(barra, QStringList({"mnuVentas=&Ventas", "mnuCompras=&Compras", "mnuCaja=C&aja y bancos",
                                  "mnuFichGen=&Ficheros generales", "mnuListados=&Informes",
                                  "mnuConfiguraciones=C&onfiguraciones", "mnuUtilidades=&Utilidades",
                                  "mnuAyuda=&Ayuda", "mnuSalir=&Salir"}));

    const struct {
        const char* nombre;
        const char* caption;
        const char* atajo;
    } entradas[] = {
        {"mnuTickets", "&Ticket o Factura Simplificada", "F8"},
        {"mnuLocTickets", "Lo&calización de Tickets o Facturas Simplificadas", "Ctrl+F8"},
        {"mnuLocAlbs", "Loca&lización de Albaranes", "Ctrl+F12"},
        {"mnuPresups", "&Presupuestos", "F11"},
        {"mnuOpenCajon", "&Abrir cajón", "F2"},
        {"mnuAltaArts", "Al&ta de Artículos", "F5"},
        {"mnuLocCli", "&Localización de Clientes", "Ctrl+F7"},
        {"mnuCierreCaja", "&Cierre de caja. Arqueos", ""},
        {"mnuListaClis", "&Clientes", ""},
        {"mnuConfImpFact", "Configurar impresiones de &facturas", ""},
        {"mnuAcercaDe", "A&cerca De", ""},
    };
    for (const auto& e : entradas) {
        QAction* a = w.findChild<QAction*>(QString::fromUtf8(e.nombre));
        ASSERT_TRUE(a) << e.nombre;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.nombre;
        // An empty string gives an empty QKeySequence, so the rows with "" assert that the entry
        // has no shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.atajo))) << e.nombre;
    }
    // The shop's own commands sit in the menu of their parent.
    abre(w.findChild<QMenu*>(QStringLiteral("mnuFichGen")));
    EXPECT_TRUE(w.findChild<QMenu*>(QStringLiteral("mnuFichGen"))->actions().contains(w.opcion(QStringLiteral("mnuMultTiendas"))));

    // Muestra_Opciones has not run here, so these entries are hidden by the window's construction
    // and not by a profile. The action and Opcion_Visible must agree on it.
    for (const char* oculta : {"mnuArtsExt", "mnuLocArtsExts", "mnuArtsExtGui", "mnuEstTotRep",
                               "mnuEstRepsFact", "mnuCualqGui1"}) {
        EXPECT_FALSE(w.opcion(QString::fromLatin1(oculta))->isVisible()) << oculta;
        EXPECT_FALSE(Principal::Opcion_Visible(QString::fromLatin1(oculta))) << oculta;
    }
    EXPECT_TRUE(w.opcion(QStringLiteral("mnuArtsExtGui"))->isSeparator());
}

// A menu takes its entries the first time it opens, in the table's order; the entries with a
// shortcut and the submenus are in it from the start, so a shortcut works before any menu opens.
TEST(MDIPrincMenus, EntriesFillTheirMenuInOrderWhenItOpens)
{
    MDIPrinc w;
    // An entry exists as a child of its menu before it is added to it. Having the menu as parent
    // is therefore not enough; the menu must also be among the objects the action was added to.
    const auto dentro = [&](const char* nombre) {
        QAction* a = w.opcion(QString::fromLatin1(nombre));
        return a && a->associatedObjects().contains(a->parent());
    };
    for (const char* conAtajo : {"mnuTickets", "mnuLocTickets", "mnuPresups", "mnuOpenCajon", "mnuAltaArts"})
        EXPECT_TRUE(dentro(conAtajo)) << conAtajo;
    // The entry has no shortcut, so it is still outside its menu. This is the state that makes the
    // check after the loop meaningful.
    EXPECT_FALSE(dentro("mnuCierreCaja"));
    w.opcion(QStringLiteral("mnuCierreCaja"))->setVisible(false);   // hidden before its menu opens

    // Groups the table by parent. Appending keeps the table's order inside each menu, while QMap
    // walks the menus by name, so they are opened in an order unrelated to the table.
    QMap<QString, QStringList> esperado;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico())
        if (!o.padre.isEmpty())
            esperado[o.padre] << o.nombre;
    // The second round catches a menu that adds its entries again on each opening: the list would
    // then be longer than the expected one.
    for (int vez = 0; vez < 2; ++vez) {   // opened once, then again
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            auto* menu = w.findChild<QMenu*>(it.key());
            abre(menu);
            QStringList dentroDelMenu;
            for (QAction* a : menu->actions())
                dentroDelMenu << a->objectName();
            // Whole lists are compared, so a missing, repeated or misplaced entry fails. This also
            // covers entries that were in the menu early because of their shortcut: filling must
            // still leave them in their place.
            EXPECT_EQ(dentroDelMenu, it.value()) << it.key().toStdString();
        }
    }
    EXPECT_TRUE(dentro("mnuCierreCaja"));
    // Filling the menu must not reset a visibility set earlier; otherwise an entry hidden by the
    // profile at login would reappear when its menu opens.
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuCierreCaja"))->isVisible());
}

TEST(MDIPrincMenus, OnlyEntriesWithAnActionAreEnabled)
{
    // The sales windows as before any installs them (other tests of this program do).
    Universal::Abridor() = nullptr;
    // Both openers are emptied before the window is constructed, since the enabled state is read
    // from a window that has no later refresh in this test.
    Basico::Aperturas() = {};
    MDIPrinc w;
    for (const char* activa : {"mnuSalir", "mnuRorozuz", "mnuCont", "mnuProgSQL", "mnuBancos", "mnuGestMarc",
                               "mnuPantalla", "mnuConfGral", "mnuConfEnvio", "mnuEuro", "mnuDescAbs",
                               "mnuBarLateral", "mnuSinc", "mnuCopSeg", "mnuRestaura", "mnuCompacta",
                               "mnuContadores", "mnuSeries", "mnuIvas", "mnuApCierres", "mnuOpenCajon",
                               "mnuConfImpTickets", "mnuConfImpFact", "mnuConfImpPres", "mnuConfImpCom", "mnuConfImpRecs", "mnuCBarExt", "mnuListApCajon", "mnuConfIni",
                               "mnuDescuento", "mnuConfDef", "mnuNotas", "mnuBloc", "mnuCalc", "mnuLicencia",
                               "mnuContenido", "mnuAcercaDe"})
        EXPECT_TRUE(w.opcion(QString::fromLatin1(activa))->isEnabled()) << activa;
    for (const char* pendiente : {"mnuTickets", "mnuFac", "mnuGenAbono", "mnuGenWeb", "mnuConfCur"})
        EXPECT_FALSE(w.opcion(QString::fromLatin1(pendiente))->isEnabled()) << pendiente;
    for (const char* boton : {"pctMenuP(2)", "pctMenuP(8)", "butG(0)"})
        EXPECT_FALSE(w.control(QString::fromLatin1(boton))->isEnabled()) << boton;
    for (const char* boton : {"pctMenuP(19)", "butG(7)", "butG(12)", "pctMenuP(0)", "pctMenuP(26)", "pctMenuP(27)"})
        EXPECT_TRUE(w.control(QString::fromLatin1(boton))->isEnabled()) << boton;
    EXPECT_TRUE(w.control(QStringLiteral("Picture3"))->isEnabled());
    // With no action behind it the command reports false, which tells the caller that nothing ran.
    EXPECT_FALSE(w.Ejecuta_Comando(QStringLiteral("mnuFac")));
}

// A button is enabled exactly as the menu entry it stands for, with the desk editor installed
// or not: "Facturas", "Artículos", "Clientes" of the side bar work with their entries.
TEST(MDIPrincMenus, ButtonsFollowTheirMenuEntries)
{
    // A copy, not a reference: the loop overwrites the shared opener and the last line of the test
    // puts this one back.
    const auto previo = Universal::Abridor();
    Basico::Aperturas() = {};
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // The typed empty std::function in the other branch gives the conditional a common type,
        // to which the lambda converts. The window is built afterwards, once per setting, so that
        // it sees the opener.
        Universal::Abridor() = editor ? [](const Universal::Apertura&) { return true; }
                                      : std::function<bool(const Universal::Apertura&)>();
        MDIPrinc w;
        int conEntrada = 0;
        for (const auto* lista : {&Principal::Botones_Barra(), &Principal::Botones_Laterales()}) {
            for (const Principal::Boton_Principal& b : *lista) {
                const QString entrada = Principal::Entrada_Del_Boton(b.nombre);
                // Entrada_Del_Boton returns the button's own name when no menu entry stands behind
                // it; such buttons have nothing to be compared with.
                if (entrada == b.nombre)
                    continue;
                ++conEntrada;
                ASSERT_TRUE(w.opcion(entrada)) << entrada.toStdString();
                EXPECT_EQ(w.control(b.nombre)->isEnabled(), w.opcion(entrada)->isEnabled())
                    << b.nombre.toStdString() << " " << entrada.toStdString();
            }
        }
        // Without this floor the test would pass with nothing compared, should the mapping return
        // every button's own name.
        EXPECT_GT(conEntrada, 30);
        // butG(10) and butG(11) are enabled in both rounds; butG(1) and pctMenuP(2) only in the
        // round with the editor.
        for (const char* boton : {"butG(1)", "butG(10)", "butG(11)", "pctMenuP(2)"})
            EXPECT_EQ(w.control(QString::fromLatin1(boton))->isEnabled(), editor || QLatin1String(boton) == "butG(10)"
                                                                               || QLatin1String(boton) == "butG(11)")
                << boton;
    }
    Universal::Abridor() = previo;
}

TEST(MDIPrincMenus, RestrictedProfileHidesWhatItDoesNotGrantEmptyProfileNothing)
{
    const struct {
        const char* nombre;
        bool restringido;   // visible for "10100000000" when a seller holds right 8
    } casos[] = {
        {"mnuVentas", true}, {"mnuCompras", false}, {"mnuCaja", true}, {"mnuOpenCajon", true},
        {"mnuCierreCaja", false}, {"mnuCierreCont", false}, {"mnuMovsExt", false},
        {"mnuLocMovExt", false}, {"mnuBancos", false}, {"mnuFPago", false}, {"mnuFichGen", true},
        {"mnuArticulos", false}, {"mnuClientes", false}, {"mnuGuion", false},
        {"mnuguiasdf", false}, {"mnuMultTiendas", true}, {"mnuListados", false},
        {"mnuConfiguraciones", false}, {"mnuUtilidades", false}, {"mnuAyuda", true},
        {"mnuSalir", true},
        {"pctVentas", true}, {"pctCompras", false}, {"pctBancos", true}, {"pctFGen", true},
        {"pctOtros", true}, {"pctUtils", true},
        {"pctMenuP(16)", false}, {"pctMenuP(17)", false}, {"pctMenuP(18)", false},
        {"pctMenuP(19)", true}, {"pctMenuP(20)", false}, {"pctMenuP(21)", false},
        {"pctMenuP(22)", false}, {"pctMenuP(23)", false}, {"pctMenuP(24)", false},
        {"butG(0)", true}, {"butG(1)", true}, {"butG(2)", true}, {"butG(3)", true},
        {"butG(4)", false}, {"butG(5)", false}, {"butG(6)", false}, {"butG(7)", true},
        {"butG(8)", false}, {"butG(9)", false}, {"butG(10)", true}, {"butG(11)", true},
        {"butG(12)", true},
    };
    for (const bool restringido : {true, false}) {
        testing_support::TempDataFolder folder;
        // The first seller holds all the rights, so somebody holds right 8 and the administration
        // entries are really withheld from the restricted one. With no such holder they would stay
        // visible.
        creaVentasPerfiles(folder, {QStringLiteral("11111111111"), Vendedores::Perfil_Restringido});
        Perfil perfil(restringido ? Vendedores::Perfil_Restringido : QString());
        MDIPrinc w;
        w.Muestra_Opciones();
        w.Muestra_Opciones();   // the login calls it again: nothing changes
        for (const auto& c : casos) {
            const QString nombre = QString::fromLatin1(c.nombre);
            // An empty profile restricts nothing, so the table's column counts only in the
            // restricted round.
            const bool esperado = restringido ? c.restringido : true;
            EXPECT_EQ(visible(w, nombre), esperado) << c.nombre << (restringido ? " restringido" : " vacío");
            // The shared answer for a name must match what the window shows, for buttons as well
            // as entries.
            EXPECT_EQ(Principal::Opcion_Visible(nombre), esperado) << c.nombre;
        }
    }
}

TEST(MDIPrincMenus, AdministrationEntriesStayWhileNobodyHoldsTheRight)
{
    testing_support::TempDataFolder folder;
    // Rights are digits counted from 1 on the left. "11111110111" has its only 0 in the eighth
    // place, so neither of the two sellers holds right 8.
    creaVentasPerfiles(folder, {Vendedores::Perfil_Restringido, QStringLiteral("11111110111")});
    Perfil perfil(Vendedores::Perfil_Restringido);
    MDIPrinc w;
    w.Muestra_Opciones();
    EXPECT_TRUE(w.opcion(QStringLiteral("mnuguiasdf"))->isVisible());
    EXPECT_TRUE(w.opcion(QStringLiteral("mnuConfiguraciones"))->isVisible());
    // The exception covers the administration entries only; this menu stays hidden from the same
    // seller.
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuUtilidades"))->isVisible());
    platform::MessageScript script;
    // The check made when a command runs follows the same exception as the visibility, so the
    // entry that is shown can also be used, and without a message.
    EXPECT_TRUE(Principal::Comprueba_Opcion(QStringLiteral("mnuConfGral")));
    EXPECT_TRUE(script.shown().empty());
}

// Sellers that cannot be read (the table gone from another till) never hand out the right.
TEST(MDIPrincMenus, UnreadableSellersKeepTheAdministrationEntriesWithheld)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {Vendedores::Perfil_Restringido});
    {
        // The inner block ends the connection's life before the window looks at the sellers.
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Vendedores")));
    }
    Perfil perfil(Vendedores::Perfil_Restringido);
    MDIPrinc w;
    w.Muestra_Opciones();
    // No seller here held right 8 either, yet the outcome is the opposite of the previous test: a
    // failed read must not be taken for "nobody holds it".
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuguiasdf"))->isVisible());
    EXPECT_FALSE(w.opcion(QStringLiteral("mnuConfiguraciones"))->isVisible());
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Principal::Comprueba_Opcion(QStringLiteral("mnuConfGral")));
    EXPECT_EQ(script.texts(), QStringList{kSinPermiso});
}

TEST(MDIPrincMenus, DrawerEntryFollowsRightThree)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    Perfil perfil(sinDerecho(Vendedores::AbrirCajon));
    MDIPrinc w;
    // Still visible although the profile lacks the right: constructing the window does not apply
    // the profile, Muestra_Opciones does.
    EXPECT_TRUE(Principal::Opcion_Visible(QStringLiteral("mnuOpenCajon")));
    w.Muestra_Opciones();
    EXPECT_FALSE(Principal::Opcion_Visible(QStringLiteral("mnuOpenCajon")));
    EXPECT_FALSE(visible(w, QStringLiteral("butG(7)")));
    // This button stays in sight without the right; its guard acts when it is pressed, as
    // Derecho_Opcion gives AbrirCajon for it.
    EXPECT_TRUE(visible(w, QStringLiteral("pctMenuP(19)")));
}

TEST(MDIPrincMenus, HiddenToolBarGroupsMoveTheFollowingOnesLeftOnce)
{
    // Left edges in twips. Hiding the sales group takes 2920 from those after it, hiding purchases
    // 2175. For "00111111111" both go, so pctBancos lands at 5040 - 2920 - 2175 = -55. A hidden
    // group does not move itself: the restricted profile leaves pctCompras at 2880.
    const struct {
        QString perfil;
        int compras, bancos, fgen, otros;
    } casos[] = {
        {QString(), 2880, 5040, 6480, 8220},
        {Vendedores::Perfil_Restringido, 2880, 5040 - 2175, 6480 - 2175, 8220 - 2175},
        {sinDerecho(Vendedores::Ventas), 2880 - 2920, 5040 - 2920, 6480 - 2920, 8220 - 2920},
        {QStringLiteral("00111111111"), 2880 - 2920, 5040 - 2920 - 2175, 6480 - 2920 - 2175, 8220 - 2920 - 2175},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        Perfil perfil(c.perfil);
        MDIPrinc w;
        // The second call must give the same edges. Subtracting from the current position instead
        // of the original one would move the groups twice.
        for (int vez = 0; vez < 2; ++vez) {
            w.Muestra_Opciones();
            const std::string p = c.perfil.toStdString();
            EXPECT_EQ(w.izquierdaGrupo(QStringLiteral("pctCompras")), c.compras) << p;
            EXPECT_EQ(w.izquierdaGrupo(QStringLiteral("pctBancos")), c.bancos) << p;
            EXPECT_EQ(w.izquierdaGrupo(QStringLiteral("pctFGen")), c.fgen) << p;
            EXPECT_EQ(w.izquierdaGrupo(QStringLiteral("pctOtros")), c.otros) << p;
            // The last group keeps its place whatever is hidden before it.
            EXPECT_EQ(w.izquierdaGrupo(QStringLiteral("pctUtils")), 8640) << p;
            // izquierdaGrupo answers in twips but the widget is placed in pixels, hence the
            // conversion.
            EXPECT_EQ(w.control(QStringLiteral("pctBancos"))->x(), platform::twipsToPixels(c.bancos)) << p;
        }
    }
}

TEST(MDIPrincMenus, FinalDiscountReportFollowsItsTable)
{
    // The entry needs at least one discount: an empty table and an absent one both hide it, and
    // neither is an error.
    const struct {
        QStringList descuentos;
        bool tabla;
        bool visible;
    } casos[] = {
        {{}, true, false},
        {{QStringLiteral("Cliente habitual")}, true, true},
        {{}, false, false},
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        creaVentasPerfiles(folder, {}, c.descuentos, c.tabla);
        // Braces are needed: with parentheses, Perfil perfil(QString()) would declare a function
        // and no profile would be set.
        Perfil perfil{QString()};
        MDIPrinc w;
        w.Muestra_Opciones();
        EXPECT_EQ(w.opcion(QStringLiteral("mnuDescsTots"))->isVisible(), c.visible) << c.descuentos.size();
        EXPECT_EQ(Principal::Opcion_Visible(QStringLiteral("mnuDescsTots")), c.visible);
    }
}

// Every entry and button that a right guards is refused in code to a seller without that right,
// whoever calls it; a seller with every right passes without a message.
TEST(GuardaOpciones, EveryGuardedEntryChecksItsRightWhenItRuns)
{
    testing_support::TempDataFolder folder;
    // A holder of every right must exist, or the administration entries would be granted to the
    // seller without right 8 and the refusals below would fail.
    creaVentasPerfiles(folder, {QStringLiteral("11111111111")});
    // Collects every name that can be run: entries other than separators, the buttons of both bars
    // and the commands that have no entry.
    QStringList nombres;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico())
        if (!o.separador)
            nombres << o.nombre;
    for (const auto* lista : {&Principal::Botones_Barra(), &Principal::Botones_Laterales()})
        for (const Principal::Boton_Principal& b : *lista)
            nombres << b.nombre;
    for (const Principal::Comando_Sin_Entrada& c : Principal::Comandos_Sin_Entrada())
        nombres << c.nombre;
    int guardadas = 0;
    for (const QString& nombre : nombres) {
        // The result is the number of the right, or 0 for a name that anyone may use.
        const int n = Principal::Derecho_Opcion(nombre);
        if (n == 0)
            continue;
        ++guardadas;
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        {
            // The profile lacks just the right n, so a refusal can only come from that one. Its
            // block ends before the full profile begins.
            Perfil perfil(sinDerecho(n));
            EXPECT_FALSE(Principal::Comprueba_Opcion(nombre)) << nombre.toStdString();
        }
        {
            Perfil perfil(QStringLiteral("11111111111"));
            EXPECT_TRUE(Principal::Comprueba_Opcion(nombre)) << nombre.toStdString();
        }
        // Exactly one message for the two checks: the refusal tells the seller, the granted check
        // stays silent.
        ASSERT_EQ(script.texts(), QStringList{kSinPermiso}) << nombre.toStdString();
    }
    // Guards against a lookup that answers 0 for nearly everything, which would skip the checks
    // above and still pass.
    EXPECT_GT(guardadas, 100);

    // An entry's right can differ from its neighbours': the two closings, mnuCierre and
    // mnuCierreCaja, need different ones, and mnuMultTiendas needs none.
    const struct {
        const char* nombre;
        int derecho;
    } herencia[] = {
        {"mnuCierre", Vendedores::Ventas},            // day closing from the sales menu
        {"mnuCierreCaja", Vendedores::MovimientosBancos},
        {"mnuOrdCods", Vendedores::Listados},         // three menus deep
        {"mnuRentCost", Vendedores::Listados},
        {"mnuRentArtCos", Vendedores::GestionArticulos},
        {"mnuConfImpFact", Vendedores::Administrar},
        {"mnuMultTiendas", 0},
        {"mnuAcercaDe", 0},
        {"butG(10)", Vendedores::GestionArticulos},   // shown to everyone, guarded when pressed
        {"pctMenuP(19)", Vendedores::AbrirCajon},
        {"pctMenuP(27)", 0},
    };
    for (const auto& h : herencia)
        EXPECT_EQ(Principal::Derecho_Opcion(QString::fromLatin1(h.nombre)), h.derecho) << h.nombre;
}

TEST(GuardaOpciones, RestrictedSellerRefusedEvenWhenTheCommandIsCalledDirectly)
{
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder folder;
    creaVentasPerfiles(datos, {QStringLiteral("11111111111")});
    // The program file must exist, so that the empty launch list below proves the refusal and not
    // a missing tool.
    testing_support::writeFile(folder.file(QStringLiteral("Rorozuz")));
    Lanzamientos lanzados;
    Perfil perfil(Vendedores::Perfil_Restringido);
    MDIPrinc w;
    w.Muestra_Opciones();
    ASSERT_FALSE(w.opcion(QStringLiteral("mnuUtilidades"))->isVisible());

    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    // Two ways in, the direct call and the hidden action, which QAction still triggers while
    // invisible. Each must be refused with its own message, hence two scripted answers.
    EXPECT_FALSE(w.Ejecuta_Comando(QStringLiteral("mnuRorozuz")));
    w.opcion(QStringLiteral("mnuRorozuz"))->trigger();
    EXPECT_EQ(script.texts(), QStringList({kSinPermiso, kSinPermiso}));
    EXPECT_TRUE(lanzados.programas.isEmpty());

    // The right is read when the command runs. Muestra_Opciones is not called again, so the entry
    // is still hidden, yet the command now goes through.
    Basico::Perfil_Actual.clear();
    script.clear();
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuRorozuz")));
    EXPECT_TRUE(script.shown().empty());
    ASSERT_EQ(lanzados.programas.size(), 1);
    EXPECT_EQ(lanzados.programas[0], folder.file(QStringLiteral("Rorozuz")));
    // The import tool works on the same data.
    EXPECT_EQ(lanzados.argumentos[0], QStringList({QStringLiteral("--datos"), datos.path()}));
}

TEST(MDIPrincComandos, ExitClosesTheMainWindowForAnySeller)
{
    testing_support::TempDataFolder folder;
    Lanzamientos lanzados;
    Perfil perfil(QStringLiteral("00000000000"));
    MDIPrinc w;
    // An unshown window already reports not visible, so without this the check after the exit
    // would prove nothing.
    w.show();
    ASSERT_TRUE(w.isVisible());
    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    w.opcion(QStringLiteral("mnuSalir"))->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(script.texts(), QStringList({Principal::Pregunta_Salir}));
    Acceso::Reinicia_Programa();
}

TEST(MDIPrincComandos, ImportToolAndManualTellWhenMissing)
{
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder folder;
    Lanzamientos lanzados;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    MDIPrinc w;
    // True although the tool is absent: the command did run and gave its message. False is left
    // for commands that are refused or have no action.
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuRorozuz")));
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuCont")));
    EXPECT_TRUE(lanzados.programas.isEmpty());
    EXPECT_TRUE(lanzados.documentos.isEmpty());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("Rorozuz")));
    EXPECT_EQ(script.shown()[1].text, Principal::Manual_Ausente);
    EXPECT_EQ(script.shown()[1].icon, platform::MsgIcon::Information);
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Atención"));

    // This test writes manual.PDF and the next one Manual.pdf; the lookup has to find either
    // spelling and open the file under its real name.
    testing_support::writeFile(folder.file(QStringLiteral("manual.PDF")));
    script.clear();
    w.Ejecuta_Comando(QStringLiteral("mnuCont"));
    EXPECT_TRUE(script.shown().empty());
    ASSERT_EQ(lanzados.documentos.size(), 1);
    EXPECT_EQ(lanzados.documentos[0].toLocalFile(), folder.file(QStringLiteral("manual.PDF")));
}

TEST(MDIPrincComandos, ManualThatNoViewerOpensGivesTheWarning)
{
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder folder;
    testing_support::writeFile(folder.file(QStringLiteral("Manual.pdf")));
    // With false the opening is recorded but reported as failed, so the list holds one document
    // and the warning still appears.
    Lanzamientos lanzados(false);
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    MDIPrinc w;
    w.Ejecuta_Comando(QStringLiteral("mnuCont"));
    EXPECT_EQ(lanzados.documentos.size(), 1);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Es preciso instalar un visor de PDF para poder consultar el manual")});
}

TEST(MDIPrincMenus, OpenDrawerTellsAPortThatCannotBeWritten)
{
    pos_test::PosFolders f;
    // Two ports are configured, LPT1 and ../cajon. The message must name the second, the one the
    // drawer command tried.
    f.lines(QStringLiteral("ConfImpTicket.ini"),
            pos_test::confLines(QStringLiteral("2"), QStringLiteral("LPT1"), QString(), QString(),
                                QStringLiteral("chr(28)"), QString(), QStringLiteral("../cajon")));
    MDIPrinc w;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    // As with the missing tool, a port that fails is told to the seller and the command still
    // counts as run.
    EXPECT_TRUE(w.Ejecuta_Comando(QStringLiteral("mnuOpenCajon")));
    EXPECT_EQ(script.texts(), QStringList {QStringLiteral("El puerto \"../cajon\" no es válido.")});
}
