/*
 * Checks the main window's large-button strip without ever showing the window. Each test makes a
 * temporary data folder and an MDIPrinc, then calls the Construye_Menu_Botones hook, which fills
 * the strip that the later lookups and clicks rely on. Controls are found by indexed names such as
 * "lblMenu(2)", and results are read from hidden flags, label texts and tag properties. The tests
 * cover the tabs a seller gets, the choice of print destination, and the path from a settings code
 * or button tag to a menu entry.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "principal_fixture.h"
#include "shell/Activacion.h"
#include "shell/Impresion.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/mdDiseno.h"

using namespace shell_testing;
using testing_support::click;
using testing_support::ModalAction;

namespace {

// The names of the strip's shown controls of a kind ("lblMenu", "pctBoton"), in index order.
QStringList mostrados(const MDIPrinc& w, const char* tipo, int cuantos)
{
    // The hidden flag is read instead of isVisible(), which would be false for every child of a
    // window that was never shown. An index with no control is skipped, so tabs 1, 2, 4 and 9
    // shown out of nine give "1", "2", "4", "9".
    QStringList r;
    for (int i = 1; i <= cuantos; ++i) {
        QWidget* c = w.control(QStringLiteral("%1(%2)").arg(QLatin1String(tipo)).arg(i));
        if (c && !c->isHidden())
            r << QString::number(i);
    }
    return r;
}

} // namespace

// Built by the first activation's step; another seller holds the administration right.
TEST(TiraMenu, RestrictedSellerGetsItsTabsAndTheClickedTabsFrames)
{
    testing_support::TempDataFolder folder;
    creaVentasPerfiles(folder, {QStringLiteral("11111111111")});
    Perfil perfil(QStringLiteral("10100000000"));
    MDIPrinc w;
    // Stops the test here if the hook is not set, before the next line calls it.
    ASSERT_TRUE(Principal::Ganchos().Construye_Menu_Botones);
    Principal::Ganchos().Construye_Menu_Botones();
    EXPECT_EQ(mostrados(w, "lblMenu", 9), (QStringList{"1", "2", "4", "9"}));
    EXPECT_EQ(static_cast<QLabel*>(w.control(QStringLiteral("lblMenu(1)")))->text().trimmed(), QStringLiteral("Inicio"));
    EXPECT_EQ(mostrados(w, "lblFrame", 30), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(mostrados(w, "pctBoton", 92), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(w.control(QStringLiteral("pctBoton(3)"))->property("tag").toString(), QStringLiteral("2-2-3"));
    EXPECT_FALSE(w.control(QStringLiteral("pctMenu(1)"))->isHidden());

    click(w.control(QStringLiteral("lblMenu(2)")));
    EXPECT_EQ(mostrados(w, "lblFrame", 30), (QStringList{"8", "9", "10", "11", "12", "13", "14", "15"}));
    EXPECT_EQ(mostrados(w, "pctBoton", 92).size(), 16);
    EXPECT_TRUE(w.control(QStringLiteral("pctMenu(1)"))->isHidden());
    EXPECT_FALSE(w.control(QStringLiteral("pctMenu(2)"))->isHidden());
    // Tab 4 shows no frame for this seller, so the empty list also proves that frames 8 to 15 of
    // tab 2 were hidden again.
    click(w.control(QStringLiteral("lblMenu(4)")));
    EXPECT_EQ(mostrados(w, "lblFrame", 30), QStringList{});
}

// The printer labels open the chooser; the pick shows in the label.
TEST(TiraMenu, PrinterLabelOpensTheChooser)
{
    testing_support::TempDataFolder folder;
    MDIPrinc w;
    Principal::Ganchos().Construye_Menu_Botones();
    Principal::Llena_Destinos({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    auto* impresora = static_cast<QLabel*>(w.control(QStringLiteral("lblImpresora")));
    EXPECT_EQ(impresora->text(), QStringLiteral("Laser"));
    for (const char* etiqueta : {"lblImpresora", "lblImprimirPor"}) {
        // Must exist before the click, which does not return until the chooser closes.
        // "lblMenu(2)" is searched inside the chooser, so it is not the strip's second tab.
        ModalAction elige([](QWidget* v) { click(v->findChild<QWidget*>(QStringLiteral("lblMenu(2)"))); });
        click(w.control(QString::fromLatin1(etiqueta)));
        EXPECT_TRUE(elige.ran()) << etiqueta;
        EXPECT_EQ(impresora->text(), Principal::Destino_Fichero_PDF);
        // Puts "Laser" back so that the second label starts from another destination; otherwise
        // its check would pass even if its click changed nothing.
        Principal::Selecciona_Destino(QStringLiteral("Laser"));
    }
}

// The settings codes of the submenus run the windows' entries; the button tagged 16 sends 2.
TEST(TiraMenu, CodesOfTheMenuWindowsAndTheFoldedTag)
{
    // Two codes may share an entry, as 3013 and 3024 do. This part needs no window.
    const std::pair<int, const char*> codigos[] = {
        {3013, "mnuPregsAlerts"}, {3015, "mnuDisMen"}, {3024, "mnuPregsAlerts"}, {3204, "mnuEjecIni"}, {77, "mnuAsistente"}};
    for (const auto& [codigo, entrada] : codigos)
        EXPECT_EQ(mdDiseno::Entrada_Codigo(codigo), QString::fromLatin1(entrada)) << codigo;

    testing_support::TempDataFolder folder;
    MDIPrinc w;
    Principal::Ganchos().Construye_Menu_Botones();
    QWidget* boton = nullptr;
    // The search goes by tag, so the test does not depend on the button's index; it ends at the
    // first match.
    for (int k = 1; k <= 90 && !boton; ++k)
        if (w.control(QStringLiteral("pctBoton(%1)").arg(k))->property("tag").toString() == QLatin1String("8-7-16"))
            boton = w.control(QStringLiteral("pctBoton(%1)").arg(k));
    ASSERT_TRUE(boton);
    EXPECT_EQ(mdDiseno::Codigo_Etiqueta(boton->property("tag").toString()), 2);
    // Code 3015 from the popup opens the menu-style window.
    ModalAction diseno([](QWidget* v) {
        EXPECT_EQ(v->objectName(), QStringLiteral("frmDiseno"));
        click(v->findChild<QWidget*>(QStringLiteral("Command7")));
    });
    mdDiseno::Ejecuta_Opcion(w, 3015);
    EXPECT_TRUE(diseno.ran());
}
