#include <gtest/gtest.h>

#include "foundation/maquetacion.h"

using namespace Maquetacion;

namespace {

// Every character 100 twips wide: widths are easy to follow by hand.
const Medida kFija = [](const QString& texto) { return 100.0 * texto.size(); };

} // namespace

TEST(Maquetacion, WrapBreaksWhereTheNextWordWithItsSpaceReachesTheWidth)
{
    const struct {
        const char* texto;
        double ancho;
        QStringList lineas;
    } casos[] = {
        {"", 1000, {" "}},                                  // one line holding a space
        {"uno dos tres", 1000, {"uno dos ", "tres "}},      // "tres " would make 1300
        {"uno dos", 800, {"uno ", "dos "}},                 // 400 + 400 reaches 800: breaks
        {"uno dos", 801, {"uno dos "}},
        {"a\r\nb", 1000, {"a", "b "}},                      // the CR never prints
        {"a\nb", 1000, {"a", "b "}},
        {"a\n\nb", 1000, {"a", "", "b "}},
        {"a  b", 1000, {"a  b "}},                          // runs of spaces stay
        {"abcdefghijkl", 500, {"abc ", "def ", "ghi ", "jkl "}},   // a long word in pieces that fit with a space
        {"ab abcdefghij", 500, {"ab ", "abc ", "def ", "ghi ", "j "}},
        {"x", 50, {"x "}},                                  // wider than the width: alone, no empty line
        {"x y", 50, {"x ", "y "}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(Lineas_Ajustadas(texto, c.ancho, kFija), c.lineas);
        EXPECT_EQ(Cuenta_Lineas(texto, c.ancho, kFija), c.lineas.size());
    }
}

TEST(Maquetacion, LongWordPiecesFitTheWidthAndLoseNoCharacter)
{
    // A word three times as wide as the column: the count is the lines printed, so a list row
    // is as high as the text it holds.
    const QString palabra = QStringLiteral("Supercalifragilisticoespialidoso");
    const double ancho = 100.0 * palabra.size() / 3;
    const QStringList lineas = Lineas_Ajustadas(palabra, ancho, kFija);
    ASSERT_GE(lineas.size(), 3);
    QString junto;
    for (const QString& l : lineas) {
        EXPECT_TRUE(l.endsWith(' '));
        EXPECT_LT(kFija(l), ancho) << l.toStdString();
        junto += l.chopped(1);
    }
    EXPECT_EQ(junto, palabra);
    EXPECT_EQ(Cuenta_Lineas(palabra, ancho, kFija), lineas.size());
}

TEST(Maquetacion, JustifiedParagraphMarksTheLinesToSpread)
{
    const auto lineas = Lineas_Justificadas(QStringLiteral("uno dos tres cuatro\ncinco seis"), 1000, kFija);
    ASSERT_EQ(lineas.size(), 4u);
    EXPECT_EQ(lineas[0].Texto, "uno dos ");   // "tres" (400) + 800 reaches the width
    EXPECT_TRUE(lineas[0].Justificada);
    EXPECT_EQ(lineas[1].Texto, "tres cuatro");   // ended by the line feed: as it is
    EXPECT_FALSE(lineas[1].Justificada);
    EXPECT_EQ(lineas[2].Texto, "cinco ");
    EXPECT_TRUE(lineas[2].Justificada);
    EXPECT_EQ(lineas[3].Texto, "seis ");   // the last line: as it is
    EXPECT_FALSE(lineas[3].Justificada);

    // Words are not cut: a long one stands alone, without an empty line before it.
    const auto largas = Lineas_Justificadas(QStringLiteral("abcdefghijkl mn"), 500, kFija);
    ASSERT_EQ(largas.size(), 2u);
    EXPECT_EQ(largas[0].Texto, "abcdefghijkl ");
    EXPECT_EQ(largas[1].Texto, "mn ");
}

TEST(Maquetacion, JustifiedLineEndsAtTheWidth)
{
    const struct {
        const char* linea;
        double ancho;
        std::vector<double> x;
    } casos[] = {
        {"uno dos tres ", 1500, {0, 550, 1100}},   // 1000 of words, two gaps of 250
        {"uno dos ", 1000, {0, 700}},
        {"solo ", 1000, {0}},                      // one word stays where it is
        {"   ", 1000, {}},
        {"", 1000, {}},
        {"uno dos tres ", 1000, {0, 400, 800}},    // no room to spread: single spaces
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const auto palabras = Linea_Justificada(QString::fromUtf8(c.linea), c.ancho, kFija);
        ASSERT_EQ(palabras.size(), c.x.size());
        for (size_t i = 0; i < palabras.size(); ++i)
            EXPECT_DOUBLE_EQ(palabras[i].X, c.x[i]) << i;
    }
}

TEST(Maquetacion, CutAndPadToAWidth)
{
    const struct {
        const char* texto;
        double ancho;
        bool derecha;
        const char* ajustado;
        const char* relleno;
    } casos[] = {
        {"abcdef", 300, false, "abc", "abc"},   // too wide: cut at its end, no spaces added
        {"abc", 500, false, "abc", "abc  "},
        {"abc", 500, true, "abc", "  abc"},
        {"abc", 450, false, "abc", "abc  "},    // may pass the width by less than a space
        {"abc", 300, true, "abc", "abc"},
        {"abc", 0, false, "", ""},
        {"", 200, false, "", "  "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(Ajusta_Texto_Ancho(texto, c.ancho, kFija), c.ajustado);
        EXPECT_EQ(Rellena_Texto_Ancho(texto, c.ancho, c.derecha, kFija), c.relleno);
    }
    // Spaces that measure nothing never reach the width: the text comes back as it is.
    const Medida sinEspacios = [](const QString& t) { return 100.0 * QString(t).remove(' ').size(); };
    EXPECT_EQ(Rellena_Texto_Ancho(QStringLiteral("ab"), 1000, false, sinEspacios), "ab");
}

TEST(Maquetacion, MultiLineTextSplitsAtEveryKindOfBreak)
{
    const struct {
        const char* texto;
        QStringList lineas;
    } casos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},            // a final break adds no line
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},          // lone breaks are breaks too
        {"\r\n", {""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Lineas_Multilinea(QString::fromUtf8(c.texto)), c.lineas);
    }
}
