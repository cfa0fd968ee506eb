/*
 * Checks the numeric option codes shared by the menus, tool-bar pictures and large buttons, and
 * the popup that offers the items of a group. A code resolves either to a named entry, whose
 * command and right it takes, or to an action of its own; Ejecuta_Opcion runs it on a main window.
 * Group codes fill the popup's static heading and rows, show it modally and run the code picked,
 * with -1 meaning no pick. Because the popup blocks its caller, a ModalAction has to be registered
 * before the call that shows it.
 */
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/windows/frmCor.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"
#include "principal_fixture.h"
#include "shell/Menus.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmSubM.h"
#include "shell/windows/mdDiseno.h"

using namespace shell_testing;
using platform::MsgResult;
using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;
using testing_support::writeFile;

namespace {

// Finds an open inner window by the object name of the widget inside its MDI frame. A frame may
// hold no widget, hence the null check; nullptr means that no such window is open.
QWidget* ventanaHija(const MDIPrinc& w, const QString& nombre)
{
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == nombre)
            return sub->widget();
    return nullptr;
}

// The popup's rows as shown: caption and code of each, in order; then `accion` on the popup.
struct Popup {
    // Window title of the popup, which is the heading of the group.
    QString titulo;
    // One "caption=code" text for each row, such as "Gestión de familias=1010". Rows are appended
    // and never cleared, so every popup needs a fresh Popup.
    QStringList filas;
};
// The action keeps a reference to `visto`, which must outlive it, and its own copy of `accion`.
// Title and rows are read before `accion` runs, because that usually closes the popup. Row labels
// are numbered from 1 without gaps, so the first missing number ends the list.
ModalAction registraPopup(Popup& visto, std::function<void(QWidget*)> accion)
{
    return ModalAction([&visto, accion](QWidget* d) {
        visto.titulo = d->windowTitle();
        for (int i = 1; auto* l = d->findChild<QLabel*>(QStringLiteral("lblMenu(%1)").arg(i)); ++i)
            visto.filas << l->text() + QStringLiteral("=") + l->property("codigo").toString();
        accion(d);
    });
}

// Closes the popup without picking a row, which leaves the selection at -1.
std::function<void(QWidget*)> cierra()
{
    return [](QWidget* d) { d->close(); };
}

} // namespace

// Each code runs the command of the entry or button it stands for, so that one action serves
// the menus, the pictures and the large buttons.
TEST(mdDiseno, CodesRunTheEntryTheyStandFor)
{
    // Codes 74 and 90 stand for tool-bar pictures rather than menu entries, which is why the check
    // below also accepts a name that only has a command.
    const std::pair<int, const char*> entradas[] = {
        {1, "mnuTickets"},        {2, "mnuLocTickets"},     {3, "mnuFac"},           {4, "mnuLocFact"},
        {5, "mnuPresups"},        {6, "mnuLocPres"},        {7, "mnuAltaArts"},      {8, "mnuLocArts"},
        {9, "mnuAltCli"},         {10, "mnuLocCli"},        {11, "mnuMovsExt"},      {12, "mnuLocMovExt"},
        {13, "mnuOpenCajon"},     {14, "mnuCierreCaja"},    {19, "mnuAlbs"},         {20, "mnuLocAlbs"},
        {23, "mnuEmVales"},       {24, "mnuLocVales"},      {25, "mnuRecs"},         {26, "mnuLocRecs"},
        {29, "mnuControlAbars"},  {30, "mnuLocCompras"},    {31, "mnuAlbsCompra"},   {32, "mnuLocAlbCompra"},
        {33, "mnuPeds"},          {34, "mnuLocPeds"},       {35, "mnuGenPeds"},      {36, "mnuVarFactCompra"},
        {43, "mnuAltaProvs"},     {44, "mnuLocProvs"},      {45, "mnuRecPends"},     {46, "mnuClisPaPends"},
        {47, "mnuAltTecn"},       {48, "mnuLocTecn"},       {53, "mnuBancos"},       {54, "mnuFPago"},
        {58, "mnuInfVentas"},     {62, "mnuImpRep"},        {63, "mnu347"},          {65, "mnuConfGral"},
        {66, "mnuSeries"},        {67, "mnuContadores"},    {69, "mnuIvas"},         {70, "mnuEuro"},
        {74, "pctMenuP(29)"},     {75, "mnuRorozuz"},       {77, "mnuAsistente"},    {78, "mnuCalc"},
        {79, "mnuNotas"},         {80, "mnuListTel"},       {81, "mnuBloc"},         {83, "mnuCont"},
        {84, "mnuContenido"},     {85, "mnuAcercaDe"},      {86, "mnuLicencia"},     {87, "mnuMultTiendas"},
        {88, "mnuCierreCont"},    {90, "pctMenuP(0)"},      {1001, "mnuPasFac"},     {1002, "mnuAgRec"},
        {1003, "mnuIFacSer"},     {1004, "mnuIRecSer"},     {1005, "mnuimptiser"},   {1010, "mnuGestFam"},
        {1011, "mnuGestMarc"},    {1012, "mnuGestRebajas"}, {1014, "mnuActPrecios"}, {1015, "mnuCBarExt"},
        {1023, "mnuListApCajon"}, {1024, "mnuApCierres"},   {2001, "mnuOrdCods"},    {2002, "mnuOrdConcs"},
        {2011, "mnuListaOrdNoms"}, {2012, "mnuCliOrdPob"},  {2013, "mnuOrdProv"},    {2021, "mnuClisNombs"},
        {2022, "mnuProvOrdPob"},  {2023, "mnuClisProv"},    {2031, "mnuEstArtsTickets"}, {2032, "mnuEstTicks"},
        {2033, "mnuEstFact"},     {2034, "mnuEstTotAlb"},   {2035, "mnuComCli"},     {2036, "mnuEstComProv"},
        {2040, "mnuVolVentsClis"}, {1040, "mnuInvCods"},    {1041, "mnuInvConc"},    {1042, "mnuInvExt"},
        {1043, "mnuInvPrecio"},   {1044, "mnuOrdVal"},      {1050, "mnuBensPrecs"},  {1051, "mnuBenCompras"},
        {2050, "mnuRentArtCos"},  {2051, "mnuRentArtCom"},  {1061, "mnuRenClisVol"}, {1062, "mnuRenVolProvs"},
        {1063, "mnuRentDep"},     {1070, "mnuHistVent"},    {1071, "mnuHistCompras"}, {1072, "mnuHistEntSal"},
        {1080, "mnuInfPol"},      {91, "mnuReps"},          {92, "mnuLocReps"},
    };
    QSet<QString> menu;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico())
        menu.insert(o.nombre);
    // Either proof is enough: an entry still without a command passes by being in the classic
    // menu, and a name outside the menu passes by having a command. A misspelt name fails both.
    for (const auto& [codigo, entrada] : entradas) {
        EXPECT_EQ(mdDiseno::Entrada_Codigo(codigo), QString::fromLatin1(entrada)) << codigo;
        EXPECT_TRUE(menu.contains(QString::fromLatin1(entrada)) || Principal::Comando_De(QString::fromLatin1(entrada)))
            << entrada;
    }
    // Groups, and the few actions no entry has.
    const int propias[] = {27,   28,   39,   55,   56,   57,   59,   60,   61,   64,   68,   71,   72,   73,  76,
                           82,   89,   410,  1013, 1016, 1017, 1020, 1021, 1022, 1030, 1031, 1032, 1033, 1060, 2037};
    // Being in the table is asserted first, so that the empty entry name means an action of its
    // own and not an unlisted code.
    for (int codigo : propias) {
        ASSERT_TRUE(mdDiseno::Codigos().contains(codigo)) << codigo;
        EXPECT_TRUE(mdDiseno::Entrada_Codigo(codigo).isEmpty()) << codigo;
        EXPECT_TRUE(mdDiseno::Opcion_Disponible(codigo)) << codigo;
    }
    // Nothing else up to 3000: the folded twins and the gaps do nothing.
    QSet<int> conocidos;
    // The reverse check: the two lists together must cover the table up to 3000, so a code added
    // there without being added here fails. Higher codes belong to the settings tests.
    for (const auto& e : entradas)
        conocidos.insert(e.first);
    for (int c : propias)
        conocidos.insert(c);
    for (auto it = mdDiseno::Codigos().begin(); it != mdDiseno::Codigos().end(); ++it)
        if (it.key() <= 3000)
            EXPECT_TRUE(conocidos.contains(it.key())) << it.key();
    // Mostly neighbours of real codes, such as 409 and 411 around 410, or 93 just after 92. 0
    // matters too, as it is what a picture without an option yields.
    for (int nada : {0, -1, 15, 40, 52, 93, 409, 411, 1006, 2038, 3003, 4102})
        EXPECT_FALSE(mdDiseno::Codigos().contains(nada)) << nada;
}

// A tool-bar picture runs the entry of its code.
TEST(mdDiseno, PicturesStandForTheEntryOfTheirCode)
{
    // The code kept with each button must agree with the one worked out from its picture index. If
    // that code's entry is the picture itself, as with code 90 and pctMenuP(0), there is nothing
    // more to compare; otherwise the entry linked to the button must be the code's entry.
    for (const Principal::Boton_Principal& b : Principal::Botones_Barra()) {
        const QString porCodigo = mdDiseno::Entrada_Codigo(mdDiseno::Codigo_Menu_Imagen(b.indice));
        EXPECT_EQ(b.codigo, mdDiseno::Codigo_Menu_Imagen(b.indice)) << b.nombre.toStdString();
        if (porCodigo != b.nombre)
            EXPECT_EQ(Principal::Entrada_Del_Boton(b.nombre), porCodigo) << b.nombre.toStdString();
    }
    // Two pictures share the drawer entry, while picture 1 has no option and gives 0, which is not
    // in the code table.
    EXPECT_EQ(mdDiseno::Entrada_Codigo(mdDiseno::Codigo_Menu_Imagen(19)), QStringLiteral("mnuOpenCajon"));
    EXPECT_EQ(mdDiseno::Entrada_Codigo(mdDiseno::Codigo_Menu_Imagen(25)), QStringLiteral("mnuOpenCajon"));
    EXPECT_EQ(mdDiseno::Codigo_Menu_Imagen(1), 0);
}

// A seller without the right of the entry a code stands for, or of the tab that shows a code
// of its own, is told so and gets nothing opened.
TEST(mdDiseno, CodesCheckTheRightOfWhatTheyStandFor)
{
    // The stored seller holds every right, and the profile in use holds two. Codes 65 and 62 are
    // refused by the right of their entry; 71, 55 and 89 have no entry and are refused by the
    // right of their tab.
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {QStringLiteral("11111111111")});
    Perfil perfil(QStringLiteral("10100000000"));
    MDIPrinc w;
    for (int codigo : {65, 62, 71, 55, 89}) {
        platform::MessageScript script;
        script.answer(MsgResult::Ok);
        mdDiseno::Ejecuta_Opcion(w, codigo);
        // Exactly one message: a group such as 55 must be refused before its popup appears, and 71
        // before its own notice.
        EXPECT_EQ(script.texts(), QStringList{kSinPermiso}) << codigo;
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty()) << codigo;
    }
}

// With no seller profiles stored the rights do not get in the way, so code 71 reaches the notice
// that the restricted profile above never sees.
TEST(mdDiseno, OwnMessagesOfTheContactCodes)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    MDIPrinc w;
    const std::pair<int, const char*> casos[] = {
        {71, "Contacte con Quenlar para informarse acerca del control on-line."},
        {1013, "Contacte con Quenlar para informarse acerca de la sincronización de tienda on-line."},
    };
    for (const auto& [codigo, texto] : casos) {
        platform::MessageScript script;
        script.answer(MsgResult::Ok);
        mdDiseno::Ejecuta_Opcion(w, codigo);
        // Asserted, not just expected, because the lines below index the first message.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QString::fromUtf8(texto));
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(script.shown()[0].title, platform::defaultTitle());
    }
}

// The web-shop settings program starts from the program folder only; one in the data folder
// is not taken.
TEST(mdDiseno, WebShopSettingsStartFromTheProgramFolderOnly)
{
    testing_support::TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    creaVentasPerfiles(folder, {});
    // A decoy with the right name in the data folder, which stays there for the whole test.
    writeFile(folder.file(QStringLiteral("SincronizaWebConf")));
    MDIPrinc w;
    {
        // Records the programs started instead of judging by the message alone. The block ends
        // this record and its script before the second run, which gets a record of its own.
        Lanzamientos lanzados;
        platform::MessageScript script;
        script.answer(MsgResult::Ok);
        mdDiseno::Ejecuta_Opcion(w, 89);
        EXPECT_TRUE(lanzados.programas.isEmpty());
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral(
                                      "No se encuentra el programa de configuración de la tienda on-line "
                                      "(SincronizaWebConf) en la carpeta del programa.")});
    }
    // The same main window is used again, so the program has to be looked up on each run and not
    // once at start-up.
    writeFile(programas.file(QStringLiteral("SincronizaWebConf")));
    Lanzamientos lanzados;
    mdDiseno::Ejecuta_Opcion(w, 89);
    ASSERT_EQ(lanzados.programas.size(), 1);
    // The decoy still exists, so the count alone would not tell which copy was started; the path
    // does.
    EXPECT_TRUE(lanzados.programas[0].startsWith(programas.path())) << lanzados.programas[0].toStdString();
}

// A group shows its items in a popup and runs the one picked; closing the popup runs nothing.
TEST(mdDiseno, GroupsOfferTheirItemsAndRunThePick)
{
    // The same group is opened twice: first closed, to read its rows and see that nothing runs,
    // then with a pick.
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    MDIPrinc w;
    {
        Popup visto;
        auto accion = registraPopup(visto, cierra());
        platform::MessageScript script;
        mdDiseno::Ejecuta_Opcion(w, 39);
        EXPECT_EQ(visto.titulo, QStringLiteral("Artículos - Otros..."));
        EXPECT_EQ(visto.filas, QStringList({"Gestión de familias=1010", "Gestión de marcas=1011", "Gestión de rebajas=1012",
                                            "Avisos de caducidad=1017", "Sincronización tienda on-line=1013",
                                            "Actualización masiva de precios=1014", "Balanzas y códigos externos=1015",
                                            "Unidades de peso y volumen=1016"}));
        EXPECT_EQ(mdDiseno::Seleccion_Submenu(), -1);
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    }
    {
        Popup visto;
        // Row 8 is the last one listed above, "Unidades de peso y volumen=1016", so the pick has
        // to run code 1016, which opens frmCor on the UMedida field.
        auto accion = registraPopup(visto, [](QWidget* d) { click(control(d, "pctHoja(8)")); });
        platform::MessageScript script;
        mdDiseno::Ejecuta_Opcion(w, 39);
        QWidget* cor = ventanaHija(w, QStringLiteral("frmCor"));
        ASSERT_TRUE(cor);
        EXPECT_EQ(static_cast<frmCor*>(cor)->Nom_Field, QStringLiteral("UMedida"));
        EXPECT_EQ(cor->windowTitle(), QStringLiteral("Unidades de peso y volumen"));
    }
}

// 1060 shows the same popup whether reached from the statistics or from profitability.
TEST(mdDiseno, NestedGroupsShowTheSamePopupFromEitherParent)
{
    // From 56 the path is row 1, article statistics, then row 7, which leads to 1060; from 60 it
    // is row 1 straight away. The first path records three titles and two rows, the second two
    // titles and the same two rows, nine texts in all.
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    MDIPrinc w;
    const struct {
        int grupo;
        QStringList filas;   // clicked in each popup in turn; the last popup is read and closed
    } casos[] = {{56, {"lblMenu(1)", "lblMenu(7)"}}, {60, {"pctMenu(1)"}}};
    QStringList vistos;
    for (const auto& c : casos) {
        // Owns the registered actions for the length of the case. They are held by pointer because
        // a new one is added while another is still running, and growing the vector must not move
        // that one.
        std::vector<std::unique_ptr<ModalAction>> acciones;
        int paso = 0;
        std::function<void(QWidget*)> elige = [&](QWidget* d) {
            vistos << d->windowTitle();
            if (paso < c.filas.size()) {
                // The next popup shows once this one has closed.
                acciones.push_back(std::make_unique<ModalAction>(elige));
                // paso moves on before the click takes effect, so the next popup, handled by the
                // same function, sees the following step. Once the steps run out, that popup is
                // read and closed.
                click(control(d, c.filas[paso++]));
                return;
            }
            for (int i = 1; auto* l = d->findChild<QLabel*>(QStringLiteral("lblMenu(%1)").arg(i)); ++i)
                vistos << l->text();
            d->close();
        };
        acciones.push_back(std::make_unique<ModalAction>(elige));
        mdDiseno::Ejecuta_Opcion(w, c.grupo);
    }
    EXPECT_EQ(vistos, QStringList({"Estadísticas", "Estadísticas de artículos", "Rentabilidad de artículos",
                                   "Según los precios de coste", "Según las compras realizadas", "Rentabilidad",
                                   "Rentabilidad de artículos", "Según los precios de coste",
                                   "Según las compras realizadas"}));
}

// Covers the popup on its own, without a main window: first the geometry for several row counts,
// then picking, then closing. The heading, rows and pick are static, so each round calls
// Inicia_Submenu before adding its rows.
TEST(frmSubM, RowsAreLaidOutInTwipsAndAnyPartPicksTheRow)
{
    for (const int n : {1, 2, 8}) {
        SCOPED_TRACE(n);
        frmSubM::Encabezado() = QStringLiteral("Prueba");
        mdDiseno::Inicia_Submenu();
        for (int i = 1; i <= n; ++i)
            mdDiseno::Agrega_Opcion_Submenu(QStringLiteral("Opción %1").arg(i), 100 + i);
        frmSubM d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Prueba"));
        // Widget geometry is in whole pixels and a pixel is 15 twips, so the height may be off by
        // up to one pixel.
        EXPECT_NEAR(platform::geometryTwips(control(&d, "Picture1")).height(), SubM::Alto_Panel(n), 15);
        EXPECT_EQ(platform::geometryTwips(control(&d, QStringLiteral("pctMenu(%1)").arg(n))).top(),
                  SubM::Top_Fila(n));
        // A row n+1 would mean that rows of an earlier round had survived the restart of the list.
        EXPECT_FALSE(d.findChild<QWidget*>(QStringLiteral("pctMenu(%1)").arg(n + 1)));
    }
    for (const char* parte : {"pctMenu(2)", "lblMenu(2)", "pctHoja(2)"}) {
        mdDiseno::Inicia_Submenu();
        mdDiseno::Agrega_Opcion_Submenu(QStringLiteral("A"), 7);
        mdDiseno::Agrega_Opcion_Submenu(QStringLiteral("B"), 9);
        ModalAction accion([parte](QWidget* d) { click(control(d, parte)); });
        // The result is the code of the row, 9, not its position, 2, whichever of its three parts
        // is clicked.
        EXPECT_EQ(mdDiseno::Muestra_Submenu(), 9) << parte;
    }
    // Closing after an earlier pick picks nothing; Enter, or the release of an Esc pressed
    // elsewhere, does nothing.
    mdDiseno::Inicia_Submenu();
    // The loop above ended with 9 picked, so the -1 expected at the end shows that the old pick is
    // not returned again.
    mdDiseno::Agrega_Opcion_Submenu(QStringLiteral("A"), 7);
    ModalAction accion([](QWidget* d) {
        testing_support::key(d, Qt::Key_Return);
        testing_support::keyEvent(d, QEvent::KeyRelease, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        d->close();
    });
    EXPECT_EQ(mdDiseno::Muestra_Submenu(), -1);
}

// Esc closes each group's popup of the large-button menu, picking nothing and opening nothing.
TEST(mdDiseno, EscapeClosesEveryGroupsPopup)
{
    // Runs the codes up to 3000 that open a popup, plus the print-settings groups 3001 and 3002.
    // Own codes that show a message, open a window or start a program, such as 71, 1016 and 89,
    // are left out because they have no popup to close.
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {});
    MDIPrinc w;
    for (int codigo : {27, 28, 39, 410, 55, 56, 57, 59, 60, 61, 64, 68, 72, 73, 76, 82, 1020, 1021, 1022, 1030, 1031,
                       1032, 1033, 1060, 3001, 3002}) {
        SCOPED_TRACE(codigo);
        Popup visto;
        // Starts as true so that a popup which never appeared also fails the check below.
        // Visibility is read inside the action, while the popup object still exists.
        bool abierta = true;
        auto accion = registraPopup(visto, [&abierta](QWidget* d) {
            testing_support::key(d, Qt::Key_Escape);
            abierta = d->isVisible();
        });
        platform::MessageScript script;
        mdDiseno::Ejecuta_Opcion(w, codigo);
        EXPECT_TRUE(accion.ran());
        EXPECT_FALSE(abierta);
        EXPECT_FALSE(visto.filas.isEmpty());
        EXPECT_EQ(mdDiseno::Seleccion_Submenu(), -1);
        EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    }
}

// Every entry of the menu bar and every side-bar button runs a command, or is one of these:
// windows not built yet, commands the system never had, or entries hidden by design.
TEST(mdDiseno, EveryEntryAndSideBarButtonHasACommandOrIsAListedException)
{
    // Names allowed to have no command. Being listed is a permission and not a claim: an entry
    // that gains a command still passes, so the list has to be trimmed by hand.
    const QSet<QString> excepciones = {
        "mnuGenAbono", "mnuGenWeb",                           // no command
        "mnuArtsExt", "mnuLocArtsExts",                       // hidden by design
        "mnuGestRebajas", "mnuActPrecios", "mnuConfNivPrecs",   // sale prices, price update, levels
        "mnuDisMen", "mnuPregsAlerts", "mnuEjecIni", "mnuAsistente",   // menu style, questions, run at start, assistant
    };
    // Names are gathered and compared once at the end, so a failure lists every entry without a
    // command and not just the first.
    QStringList sinComando;
    for (const Principal::Opcion_Menu& o : Principal::Menu_Clasico())
        if (!o.submenu && !o.separador && !Principal::Comando_De(o.nombre) && !excepciones.contains(o.nombre))
            sinComando << o.nombre;
    // Side-bar buttons get no exceptions: each must have a command.
    for (const Principal::Boton_Principal& b : Principal::Botones_Laterales())
        if (!Principal::Comando_De(b.nombre))
            sinComando << b.nombre;
    EXPECT_EQ(sinComando, QStringList());
}
