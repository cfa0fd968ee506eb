/*
 * Pins how numeric text is regrouped with a thousands and a decimal separator taken from a
 * two-line file in the data folder, with "." and "," standing in when there is no file. Formatting
 * trims the separators it reads, whereas the read and save pair keeps them exactly as typed.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "dialogs/ConfSep.h"

using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;

TEST(ConfSep, FormateoNumericoWithTheDefaultSeparators)
{
    TempDataFolder datos;
    // Grouping needs a point in the text: "1000.00" is grouped but "1234" is not. In "1.2.3" the
    // first point becomes the decimal separator and the second stays.
    const struct {
        const char* numero;
        const char* texto;
    } casos[] = {
        {"1000000.50", "1.000.000,50"}, {"123.45", "123,45"}, {"1234", "1234"},     {"0.5", "0,5"},
        {"999.99", "999,99"},           {"1000.00", "1.000,00"}, {"-1234.50", "-1.234,50"},
        {"-123.45", "-123,45"},         {"-123456.7", "-123.456,7"}, {"12.", "12,"},
        {".5", ",5"},                   {"1.2.3", "1,2.3"},     {"", ""},           {"   ", ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ConfSep::Formateo_Numerico(caso.numero), caso.texto) << caso.numero;
}

TEST(ConfSep, SeparatorsFromTheFile)
{
    // A file with a single line gives that separator both roles, so "1234.5" becomes "1'234'5". An
    // empty file gives neither, and the digits run together as "12345".
    const struct {
        QByteArray fichero;
        const char* numero;
        const char* texto;
    } casos[] = {
        {"\r\n,\r\n", "1000000.50", "1000000,50"},
        {",\r\n.\r\n", "1234.5", "1,234.5"},
        {" ' \r\n , \r\n", "1234567.5", "1'234'567,5"},
        {"\t\r\n\r\n", "1234.5", "12345"},
        {"", "1234.5", "12345"},
        {"'\r\n", "1234.5", "1'234'5"},
        {"'\n,\n", "-1234.5", "-1'234,5"},
        {"  \r\n,\r\n", "1234", "1234"},
    };
    for (const auto& caso : casos) {
        TempDataFolder datos;
        writeFile(datos.file("confsep.INI"), caso.fichero);
        EXPECT_EQ(ConfSep::Formateo_Numerico(caso.numero), caso.texto) << caso.fichero.toStdString();
    }
}

TEST(ConfSep, ReadAsWrittenAndWrittenAsTyped)
{
    TempDataFolder datos;
    const ConfSep::Separadores defecto = ConfSep::Lee_Separadores();
    EXPECT_EQ(defecto.Miles, ".");
    EXPECT_EQ(defecto.Decimal, ",");

    ASSERT_TRUE(ConfSep::Graba_Separadores({" ' ", ""}));
    EXPECT_EQ(readFile(datos.file("ConfSep.ini"), "<sin fichero>"), " ' \r\n\r\n");
    const ConfSep::Separadores leidos = ConfSep::Lee_Separadores();
    EXPECT_EQ(leidos.Miles, " ' ");
    EXPECT_EQ(leidos.Decimal, "");
}
