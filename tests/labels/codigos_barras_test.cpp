#include <gtest/gtest.h>

#include "labels/Codigos_Barras.h"

TEST(CodigosBarras, CompruebaEan)
{
    const std::pair<const char*, bool> casos[] = {
        {"1234567890128", true}, {"12345670", true},      {"4006381333931", true}, {"1234567890120", false},
        {"12345671", false},     {"123456789012", false}, {"12345A70", false},     {"12345678901280", false},
        {"1234567 0", false},    {"", false},
    };
    for (const auto& [codigo, valido] : casos)
        EXPECT_EQ(Etiquetas::Comprueba_EAN(QString::fromLatin1(codigo)), valido) << codigo;
}

TEST(CodigosBarras, PatronesCode39)
{
    const std::pair<int, const char*> casos[] = {
        {1, "1 1221"}, {2, "1 1221"}, {'0', "11 221"}, {'1', "21 112"}, {'A', "211 12"}, {' ', "1 2121"},
        {'-', "1 1122"}, {'.', "2 1121"}, {'$', "1 1 1 11"}, {'/', "1 1 11 1"}, {'+', "1 11 1 1"},
        {'%', "11 1 1 1"}, {'*', ""}, {'#', ""}, {'@', ""}, {0, ""}, {'a', ""},
    };
    for (const auto& [c, patron] : casos)
        EXPECT_EQ(Etiquetas::Patron_Code39(c), QString::fromLatin1(patron)) << c;
    // Every character: five bars, three of them or of its four spaces wide, 13 units with its gap.
    for (int c = 1; c <= 90; ++c) {
        const QString p = Etiquetas::Patron_Code39(c);
        if (p.isEmpty())
            continue;
        EXPECT_EQ(p.size() - p.count(u' '), 5) << c;
        EXPECT_EQ(p.count(u'2') + p.count(u' '), 3) << c;
    }
}

TEST(CodigosBarras, GeometriaCode39)
{
    const std::pair<int, int> unidades[] = {{56, 1}, {100, 2}, {60, 2}, {20, 1}, {140, 4}};
    for (const auto& [alto, u] : unidades)
        EXPECT_EQ(Etiquetas::Unidad_Code39(alto), u) << alto;
    EXPECT_EQ(Etiquetas::Unidades(Etiquetas::Tramos_Code39(QStringLiteral("ABC123"))), 106);
    // Characters without a pattern add nothing; lower case draws the upper-case bars.
    EXPECT_EQ(Etiquetas::Unidades(Etiquetas::Tramos_Code39(QStringLiteral("A*#B"))), 4 * 13 + 2);
    EXPECT_EQ(Etiquetas::Unidades(Etiquetas::Tramos_Code39(QString())), 2 * 13 + 2);
    const auto bajo = Etiquetas::Tramos_Code39(QStringLiteral("ab"));
    const auto alto = Etiquetas::Tramos_Code39(QStringLiteral("AB"));
    ASSERT_EQ(bajo.size(), alto.size());
    for (size_t i = 0; i < bajo.size(); ++i)
        EXPECT_EQ(bajo[i].unidades, alto[i].unidades);
    // Quiet zones: one white unit before the start, two after the stop.
    EXPECT_FALSE(alto.front().negro);
    EXPECT_EQ(alto.front().unidades, 1);
    EXPECT_FALSE(alto.back().negro);
    EXPECT_EQ(alto.back().unidades, 2);
}

TEST(CodigosBarras, SimbolosEan)
{
    struct Caso {
        const char* codigo;
        size_t modulos;
        const char* principio;   // guard and first number-set pattern
    };
    const Caso casos[] = {
        {"4006381333931", 95, "101" "0001101"},   // 4: sets A B A B B A; digit 0 in set A
        {"1234567890128", 95, "101" "0010011"},   // 1: sets A A B A B B; digit 2 in set A
        {"12345670", 67, "101" "0011001"},        // EAN-8: left half all in set A
    };
    for (const Caso& c : casos) {
        const auto m = Etiquetas::Modulos_EAN(QString::fromLatin1(c.codigo));
        ASSERT_EQ(m.size(), c.modulos) << c.codigo;
        QString bits;
        for (size_t i = 0; i < 10; ++i)
            bits += m[i] ? u'1' : u'0';
        EXPECT_EQ(bits, QString::fromLatin1(c.principio)) << c.codigo;
    }
    // The right half of 4006381333931 starts with 3 in set C: 1000010.
    const auto m = Etiquetas::Modulos_EAN(QStringLiteral("4006381333931"));
    QString derecha;
    for (size_t i = 50; i < 57; ++i)
        derecha += m[i] ? u'1' : u'0';
    EXPECT_EQ(derecha, QStringLiteral("1000010"));
    EXPECT_TRUE(Etiquetas::Modulos_EAN(QStringLiteral("4006381333930")).empty());
    EXPECT_TRUE(Etiquetas::Es_Guarda_EAN(95, 46));
    EXPECT_FALSE(Etiquetas::Es_Guarda_EAN(95, 10));
}

// The left half of EAN-13 by the standard's table of first digits: L (odd parity, an odd count of
// dark modules) or G (even), read off the modules by counting, not by the program's tables.
TEST(CodigosBarras, ParidadDeLaMitadIzquierdaPorPrimerDigito)
{
    const char* estandar[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                              "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    const char* codigos[] = {"0006381333935", "1006381333934", "2006381333933", "3006381333932", "4006381333931",
                             "5006381333930", "6006381333939", "7006381333938", "8006381333937", "9006381333936"};
    for (int d = 0; d < 10; ++d) {
        const auto m = Etiquetas::Modulos_EAN(QString::fromLatin1(codigos[d]));
        ASSERT_EQ(m.size(), 95u) << codigos[d];
        QString paridad;
        for (int k = 0; k < 6; ++k) {
            int oscuros = 0;
            for (int i = 3 + 7 * k; i < 10 + 7 * k; ++i)
                oscuros += m[size_t(i)];
            paridad += oscuros % 2 == 1 ? u'L' : u'G';
        }
        EXPECT_EQ(paridad, QString::fromLatin1(estandar[d])) << codigos[d];
    }
}
