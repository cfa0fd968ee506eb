/*
 * Checks the menu strip that Construye_Menu_Botones builds and the state Muestra_Menu leaves in
 * it, with no window: everything is read from the fields of a Tira_Menu value. The building step
 * gets a profile, a flag, two widths and a function that measures captions, so a fixed measure
 * gives exact positions. Muestra_Menu then works on the same strip and decides which tab's frames
 * and buttons show, so building comes first. The helpers turn the visible elements into short
 * texts, and comparing whole lists checks order, place and absence together.
 */
#include <gtest/gtest.h>

#include "shell/Botones_Diseno.h"
#include "shell/MenuBotones.h"

using mdDiseno::Devuelve_Campo;
using Principal::Tira_Menu;

namespace {

// A tab as wide as 100 twips a character of its caption.
int anchoPestana(const QString& caption)
{
    return 100 * static_cast<int>(caption.size());
}

// The third argument stays at 15360, so anchoInterior varies only the window's inside. Tab 1 is
// already selected on return, and a test that needs another tab calls Muestra_Menu again.
Tira_Menu construye(const QString& perfil, bool existeAcceso, int anchoInterior = 15360)
{
    Tira_Menu t = Principal::Construye_Menu_Botones(perfil, existeAcceso, 15360, anchoInterior, anchoPestana);
    Principal::Muestra_Menu(t, 1);
    return t;
}

// The captions of the visible tabs, trimmed of the line end, in order.
QStringList pestanasVisibles(const Tira_Menu& t)
{
    // chopped(2) takes off the line end, then mid(3) and chopped(3) take three characters off each
    // side, so a visible caption must hold at least eight. Spaces within those margins stay, hence
    // expected texts such as "  Inicio  ".
    QStringList r;
    for (std::size_t i = 1; i < t.lblMenu.size(); ++i)
        if (t.lblMenu[i].visible)
            r << t.lblMenu[i].caption.chopped(2).mid(3).chopped(3);
    return r;
}

// The visible frames as "caption@left".
QStringList marcosVisibles(const Tira_Menu& t)
{
    QStringList r;
    for (std::size_t j = 1; j < t.lblFrame.size(); ++j)
        if (t.lblFrame[j].visible)
            r << QStringLiteral("%1@%2").arg(t.lblFrame[j].caption).arg(t.lblFrame[j].left);
    return r;
}

// The visible buttons of a frame as "code@left".
QStringList botonesVisibles(const Tira_Menu& t, int marco)
{
    QStringList r;
    // Field 1 of a tag is the frame and field 3 the code: "30-61-86" is code 86 in frame 30. An
    // empty tag reads as frame 0, so it matches no frame numbered from 1.
    for (const auto& b : t.pctBoton)
        if (b.visible && Devuelve_Campo(b.tag, 1).toInt() == marco)
            r << QStringLiteral("%1@%2").arg(Devuelve_Campo(b.tag, 3)).arg(b.left);
    return r;
}

int visibles(const std::vector<Principal::Elemento_Tira>& v)
{
    int n = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        n += v[i].visible ? 1 : 0;
    return n;
}

} // namespace

TEST(MenuBotones, DevuelveCampo)
{
    // A position past the last field gives the last field ("a-b" at 5 is "b"), while a position
    // below 1 or an empty text gives an empty result.
    const struct {
        const char* cadena;
        int posicion;
        const char* campo;
    } casos[] = {
        {"3-15-13", 1, "3"}, {"3-15-13", 2, "15"}, {"3-15-13", 3, "13"}, {"3-15-13", 4, "13"},
        {"7", 1, "7"},       {"7", 3, "7"},        {"a-b", 5, "b"},      {"3-15-13", 0, ""},
        {"3-15-13", -1, ""}, {"", 1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Devuelve_Campo(QString::fromLatin1(c.cadena), c.posicion), QString::fromLatin1(c.campo))
            << c.cadena << " " << c.posicion;
}

TEST(MenuBotones, EveryTabFrameAndButtonForAnEmptyProfile)
{
    for (const char* perfil : {"", "111111111"}) {
        SCOPED_TRACE(perfil);
        Tira_Menu t = Principal::Construye_Menu_Botones(QString::fromLatin1(perfil), true, 15360, 15360, anchoPestana);
        EXPECT_EQ(visibles(t.lblMenu), 9);
        // Index 0 is not counted, so 31 and 93 slots mean 30 frames and 92 buttons. The sizes are
        // asserted because the lines below index up to 92.
        ASSERT_EQ(t.lblFrame.size(), 31u);
        ASSERT_EQ(t.pctBoton.size(), 93u);
        int marcados = 0;
        for (std::size_t k = 1; k < t.pctBoton.size(); ++k)
            marcados += t.pctBoton[k].flag ? 1 : 0;
        EXPECT_EQ(marcados, 92);
        EXPECT_EQ(t.pctBoton[1].tag, QStringLiteral("1-6-1"));
        EXPECT_EQ(t.pctBoton[92].tag, QStringLiteral("30-61-86"));
    }
}

TEST(MenuBotones, RestrictedProfileTabsAndFramesPacked)
{
    // Rights 1 and 3; another seller holds the administration right.
    Tira_Menu t = construye(QStringLiteral("10100000000"), true);
    EXPECT_EQ(pestanasVisibles(t), (QStringList{"  Inicio  ", "Ventas ", "  Ficheros  ", "Ayuda"}));
    // Edge to edge: every tab starts where the one before ends, a hidden one taking no room.
    int siguiente = 0;
    // A hidden tab has width 0, so siguiente does not move and the next visible tab closes the
    // gap.
    for (std::size_t i = 1; i < t.lblMenu.size(); ++i) {
        EXPECT_EQ(t.lblMenu[i].left, siguiente) << i;
        if (!t.lblMenu[i].visible) {
            EXPECT_EQ(t.lblMenu[i].width, 0) << i;
        }
        siguiente = t.lblMenu[i].left + t.lblMenu[i].width;
    }
    // A frame with two buttons is 1770 wide and 15 separates the frames: 15 + 1770 + 15 = 1800,
    // then 1800 + 1785 = 3585.
    EXPECT_EQ(marcosVisibles(t), (QStringList{"Tickets o Fact.Simp.@15", "Facturas@1800", "Presupuestos@3585"}));
    EXPECT_EQ(botonesVisibles(t, 2), (QStringList{"3@1820", "4@2695"}));
    // This profile has nothing to show under tab 4, so the frames and buttons of tab 1 must be
    // gone as well.
    Principal::Muestra_Menu(t, 4);
    EXPECT_EQ(marcosVisibles(t), QStringList{});
    EXPECT_EQ(visibles(t.pctBoton), 0);
}

TEST(MenuBotones, OwnFlagsOfTheDrawerAndPhoneButtons)
{
    // The widths follow from the number of visible buttons, 20 + 875 for each: one gives 895, two
    // 1770, three 2645 and nine 7895. A hidden button therefore has to give up its room, not just
    // disappear.
    const struct {
        const char* caso;
        const char* perfil;
        int pestana;
        int marco;
        QStringList botones;   // visible codes in order
        int ancho;             // the frame's width
    } casos[] = {
        {"right 4 without 3: only the closing", "11011111111", 1, 7, {"14"}, 895},
        {"right 4 with 3: both", "11111111111", 1, 7, {"13", "14"}, 1770},
        {"the drawer of tab 5 follows its frame", "11011111111", 5, 25, {"49", "50", "88"}, 2645},
        {"right 9 without 3: nine, the notepad seventh", "11011111111", 8, 29,
         {"74", "75", "76", "77", "78", "79", "81", "89", "82"}, 7895},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Tira_Menu t = construye(QString::fromLatin1(c.perfil), true);
        Principal::Muestra_Menu(t, c.pestana);
        const QStringList visiblesMarco = botonesVisibles(t, c.marco);
        QStringList codigos;
        for (const QString& b : visiblesMarco)
            codigos << b.section(u'@', 0, 0);
        EXPECT_EQ(codigos, c.botones);
        const int left = t.lblFrame[c.marco].left;
        // value(0) gives an empty text when the list is empty, so a frame without buttons fails
        // the comparison instead of reading out of range.
        EXPECT_EQ(visiblesMarco.value(0), QStringLiteral("%1@%2").arg(c.botones.value(0)).arg(left + 20));
        EXPECT_EQ(t.lblFrame[c.marco].width, c.ancho);
        EXPECT_EQ(t.lblFondo[c.marco].width, c.ancho);
    }
}

TEST(MenuBotones, ShowingATabStylesItAndShowsOnlyItsFrames)
{
    Tira_Menu t = construye(QString(), false);
    // Tab 3 comes twice to show that selecting the current tab again changes nothing; 9 then
    // checks that the earlier selection is undone.
    for (const int pestana : {3, 3, 9}) {
        SCOPED_TRACE(pestana);
        Principal::Muestra_Menu(t, pestana);
        for (std::size_t i = 1; i < t.lblMenu.size(); ++i) {
            EXPECT_EQ(t.lblMenu[i].seleccionada, static_cast<int>(i) == pestana) << i;
            EXPECT_EQ(t.pctMenu[i].visible, static_cast<int>(i) == pestana) << i;
        }
        for (std::size_t j = 1; j < t.lblFrame.size(); ++j) {
            // A frame's tag holds the number of its tab, and its background in lblFondo shows and
            // hides with it.
            EXPECT_EQ(t.lblFrame[j].visible, t.lblFrame[j].tag.toInt() == pestana) << j;
            EXPECT_EQ(t.lblFondo[j].visible, t.lblFrame[j].visible) << j;
        }
        // The last tab takes the template's height whichever tab is selected.
        EXPECT_EQ(t.lblMenu.back().height, 525);
        EXPECT_EQ(t.lblMenu[1].height, 1880);
    }
    EXPECT_EQ(marcosVisibles(t), QStringList{"Ayuda@15"});
}

// The strip takes the window's inside, never more than the screen: the printer labels and the
// exit picture at its right edge, the exit picture hidden when the tabs reach it.
TEST(MenuBotones, PrinterLabelsAndExitPicture)
{
    const struct {
        int anchoInterior;
        int ancho;
        bool salir;
    } casos[] = {{30000, 15360, true}, {15300, 15300, true}, {3000, 3000, false}};
    // With 30000 the strip stops at 15360, so the labels start at 13725 and the exit picture at
    // 13755. With 3000 the picture would start at 1395, where the tabs already are.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anchoInterior);
        Tira_Menu t = construye(QString(), false, c.anchoInterior);
        EXPECT_EQ(t.contMenus.width, c.ancho);
        EXPECT_EQ(t.lblImprimirPor.left, c.ancho - 1635);
        EXPECT_EQ(t.lblImpresora.left, c.ancho - 1635);
        EXPECT_TRUE(t.lblImprimirPor.visible);
        EXPECT_EQ(t.pctMenu[1].width, c.ancho - 1635);
        EXPECT_EQ(t.pctSalir.left, c.ancho - 1605);
        EXPECT_EQ(t.pctSalir.visible, c.salir);
    }
}
