/*
 * Checks how numbers and texts are turned into the strings placed in SQL: amounts with two
 * decimals, numbers at seven or at fifteen significant digits, and texts with their quotes and
 * line breaks replaced. Each test walks a table of inputs and expected strings and prints the
 * input that fails.
 */
#include <gtest/gtest.h>

#include "foundation/valores_sql.h"

using namespace Basico;

TEST(ValoresSql, ImporteSql)
{
    // Halves round away from zero on the decimal value as written, not on its binary form: 1.005
    // is stored slightly below that, yet gives "1.01", and -1.005 gives "-1.01". A value that
    // rounds to zero loses its sign, so -0.004 gives "0.00".
    const struct {
        double importe;
        const char* texto;
    } cases[] = {
        {12.5, "12.50"}, {1234.567, "1234.57"}, {-3, "-3.00"}, {0, "0.00"},
        {0.125, "0.13"}, {-0.125, "-0.13"}, {1.005, "1.01"}, {-1.005, "-1.01"},
        {2.675, "2.68"}, {1.015, "1.02"}, {0.005, "0.01"}, {0.0049, "0.00"},
        {-0.004, "0.00"}, {0.1 + 0.2, "0.30"}, {99.995, "100.00"}, {1234567.891, "1234567.89"},
        {12345678.125, "12345678.13"}, {1e-9, "0.00"}, {1e14, "100000000000000.00"},
        {double(19.99f), "19.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Importe_SQL(c.importe), QString::fromLatin1(c.texto)) << c.importe;
}

TEST(ValoresSql, NumeroSql)
{
    // Seven significant digits are kept: 1234567.8 becomes "1234568" and 10000001 becomes
    // "10000000". Small numbers stay without an exponent, while 1.5e20 is written with one.
    const struct {
        double numero;
        const char* texto;
    } cases[] = {
        {2, "2"}, {0.5, "0.5"}, {-12.25, "-12.25"}, {1234.5, "1234.5"}, {0, "0"},
        {-0.0, "0"}, {21, "21"}, {0.1 + 0.2, "0.3"}, {double(0.1f), "0.1"},
        {1234567.8, "1234568"}, {12345678, "12345680"}, {0.000012345678, "0.00001234568"},
        {-1000000, "-1000000"}, {3.14159265, "3.141593"}, {1.5e20, "1.5E+20"}, {1, "1"}, {-3, "-3"},
        {9999999, "9999999"}, {-9999999, "-9999999"}, {10000000, "10000000"}, {10000001, "10000000"}, {9999999.4, "9999999"},
    };
    for (const auto& c : cases) {
        const QString texto = Numero_SQL(c.numero);
        EXPECT_EQ(texto, QString::fromLatin1(c.texto)) << c.numero;
        // A decimal comma would be read by SQL as a separator between two values.
        EXPECT_FALSE(texto.contains(u',')) << c.numero;
    }
}

// A typed number to 15 significant digits reads back as typed: quantities of a line keep their
// cents.
TEST(ValoresSql, NumeroExactoSql)
{
    const struct {
        double numero;
        const char* texto;
    } cases[] = {
        {123456.78, "123456.78"}, {999999.99, "999999.99"}, {-999999.99, "-999999.99"}, {0.001, "0.001"},
        {0.1 + 0.2, "0.3"}, {1234567.8, "1234567.8"}, {2, "2"}, {0, "0"}, {1.5e20, "1.5E+20"},
    };
    for (const auto& c : cases) {
        const QString texto = Numero_Exacto_SQL(c.numero);
        EXPECT_EQ(texto, QString::fromLatin1(c.texto)) << c.numero;
        // The double 0.1 + 0.2 differs from 0.3 only beyond the fifteenth digit, so that one case
        // reads back as 0.3 and not as itself.
        EXPECT_EQ(texto.toDouble(), c.numero == 0.1 + 0.2 ? 0.3 : c.numero) << c.numero;
    }
}

TEST(ValoresSql, CodificaSql)
{
    // Only the CR LF pair becomes a backslash and an n; a lone CR or LF passes through unchanged.
    const struct {
        const char* texto;
        const char* codificado;
    } cases[] = {
        {"L'Hospitalet\r\nCalle \"Mayor\"", "L`Hospitalet\\nCalle \"\"Mayor\"\""},
        {"a\nb\rc", "a\nb\rc"},
        {"", ""},
        {"Peña ''", "Peña ``"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codifica_SQL(QString::fromUtf8(c.texto)), QString::fromUtf8(c.codificado)) << c.texto;
}
