/*
 * Checks how the mdDiseno helpers read button tags such as "8-7-16", and how the submenu keeps its
 * options and places its rows. A tag is cut at its dashes: the second field gives the picture and
 * the third the menu code, which is then folded so that twin buttons send the same one. The
 * submenu functions share one list and one pick, so a test has to call Inicia_Submenu before
 * adding options.
 */
#include <gtest/gtest.h>

#include "shell/Botones_Diseno.h"
#include "shell/Submenu.h"

using namespace mdDiseno;

// A position of zero or below gives empty text, while one past the end repeats the last field. Two
// dashes in a row hold an empty field between them, so in "7--9" the 9 is field 3.
TEST(BotonesDiseno, FieldsOfATagCountFromOneAndStopAtTheLast)
{
    const struct {
        const char* cadena;
        int posicion;
        const char* campo;
    } casos[] = {
        {"3-15-13", 1, "3"}, {"3-15-13", 2, "15"}, {"3-15-13", 3, "13"}, {"3-15-13", 4, "13"},
        {"abc", 1, "abc"},   {"abc", 3, "abc"},    {"a-b", 5, "b"},      {"a-b", 0, ""},
        {"a-b", -1, ""},     {"", 1, ""},          {"7--9", 2, ""},      {"7--9", 3, "9"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Devuelve_Campo(QString::fromLatin1(c.cadena), c.posicion), QString::fromLatin1(c.campo))
            << c.cadena << " " << c.posicion;
}

TEST(BotonesDiseno, TwinButtonsFoldOntoTheFirstTabsCodes)
{
    const std::pair<int, int> pliegues[] = {{15, 1},  {16, 2},  {17, 3},  {18, 4},  {21, 5},  {22, 6},
                                            {37, 7},  {38, 8},  {40, 35}, {41, 9},  {42, 10}, {49, 13},
                                            {50, 14}, {51, 11}, {52, 12}};
    for (const auto& [tag, codigo] : pliegues)
        EXPECT_EQ(Pliega_Codigo(tag), codigo) << tag;
    // Codes without a twin pass through, even 39, which lies between two that fold, and 35, which
    // is what 40 folds to.
    for (int sinCambio : {0, 1, 19, 35, 39, 87, 90, 410, -1})
        EXPECT_EQ(Pliega_Codigo(sinCambio), sinCambio);
}

TEST(BotonesDiseno, ATagSendsItsThirdFieldFolded)
{
    EXPECT_EQ(Codigo_Etiqueta(QStringLiteral("8-7-16")), 2);
    EXPECT_EQ(Codigo_Etiqueta(QStringLiteral("19-16-40")), 35);
    EXPECT_EQ(Codigo_Etiqueta(QStringLiteral("20-49-410")), 410);
    EXPECT_EQ(Codigo_Etiqueta(QStringLiteral("1-6-x")), 0);
    EXPECT_EQ(Codigo_Etiqueta(QStringLiteral("1-6-")), 0);
    // The picture is not folded: 15 stays 15 here, though as a code it would become 1.
    EXPECT_EQ(Imagen_Etiqueta(QStringLiteral("7-15-13")), 15);
    EXPECT_EQ(Imagen_Etiqueta(QStringLiteral("7-x-13")), 0);
}

TEST(BotonesDiseno, ToolBarPicturesSendTheirCodes)
{
    const int codigos[] = {90, 0,  3,  4,  19, 20, 5, 6,  1, 2,  29, 30, 31, 32, 33,
                           34, 11, 12, 14, 13, 7,  8, 35, 9, 10, 13, 81, 78, 77, 74};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(Codigo_Menu_Imagen(i), codigos[i]) << i;
    // Outside 0 to 29 the answer is 0, which picture 1 gives too, so 0 alone does not mean a bad
    // index.
    EXPECT_EQ(Codigo_Menu_Imagen(30), 0);
    EXPECT_EQ(Codigo_Menu_Imagen(-1), 0);
}

TEST(Submenu, ANewListForgetsTheOldOneAndThePick)
{
    Inicia_Submenu();
    Agrega_Opcion_Submenu(QStringLiteral("Uno"), 1001);
    Fija_Seleccion_Submenu(1001);
    Inicia_Submenu();
    EXPECT_EQ(Num_Opciones_Submenu(), 0);
    EXPECT_EQ(Seleccion_Submenu(), -1);
    Agrega_Opcion_Submenu(QStringLiteral("A"), 1);
    Agrega_Opcion_Submenu(QStringLiteral("B"), 2);
    ASSERT_EQ(Num_Opciones_Submenu(), 2);
    EXPECT_EQ(Opciones_Submenu()[0].caption, QStringLiteral("A"));
    EXPECT_EQ(Opciones_Submenu()[1].codigo, 2);
}

TEST(Submenu, RowsAndWindowGrowByOneRowStep)
{
    // One row more adds 1035: from 1605 for one row to 1605 + 7 * 1035 = 8850 for eight. The box
    // is 975 high, which leaves 60 between rows.
    EXPECT_EQ(SubM::Alto_Ventana(1), 1605);
    EXPECT_EQ(SubM::Top_Fila(2), 1155);
    EXPECT_EQ(SubM::Alto_Ventana(8), 8850);
    EXPECT_EQ(SubM::Alto_Panel(1), 1205);
    EXPECT_EQ(SubM::Caja_Fila(2), QRect(120, 1155, 6855, 975));
    EXPECT_EQ(SubM::Texto_Fila(2), QRect(960, 1395, 5895, 375));
    EXPECT_EQ(SubM::Icono_Fila(2), QRect(240, 1275, 585, 735));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(SubM::Color_Fila(i), i % 2 ? 0xC0C0FFu : 0xE0E0E0u) << i;
}
