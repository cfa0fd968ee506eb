#include "foundation/numero_tecleado.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <optional>

TEST(NumeroTecleado, StrictReading)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,10", 1.10},        {"1.10", 1.10},        {"1.234,56", 1234.56}, {"1,234.56", std::nullopt},
        {"1234,5", 1234.5},    {" 12 ", 12},          {"-3,5", -3.5},        {"+2", 2},
        {",5", 0.5},           {"5,", 5},             {"1.234.567", 1234567}, {"0", 0}, {"1,234,567", std::nullopt},
        {"1,234", 1.234},      {"\t7\t", 7},
        {"", std::nullopt},    {"   ", std::nullopt}, {"abc", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e308", std::nullopt}, {"1E5", std::nullopt},
        {"12 cm", std::nullopt}, {"1,2,3", std::nullopt}, {"1.23.4", std::nullopt},
        {"1.234,5,6", std::nullopt}, {"12.34,5", std::nullopt}, {",", std::nullopt},
        {"-", std::nullopt},   {"--1", std::nullopt}, {"1 000", std::nullopt}, {"0x10", std::nullopt},
        {"1,234.5.6", std::nullopt}, {"١٢", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto leido = Basico::Lee_Numero_Tecleado(QString::fromUtf8(c.text));
        ASSERT_EQ(leido.has_value(), c.value.has_value()) << c.text;
        if (c.value)
            EXPECT_DOUBLE_EQ(*leido, *c.value) << c.text;
    }
}

TEST(NumeroTecleado, HugeDigitStringsGiveNoValue)
{
    EXPECT_FALSE(Basico::Lee_Numero_Tecleado(QString(400, u'9')));
}

// The lenient reader agrees with the strict one on every number and keeps the leading number
// of other texts for the callers that read settings.
TEST(NumeroTecleado, LenientReaderAgreesOnNumbers)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"7,5", 7.5},   {"7.5", 7.5}, {"10", 10},   {" 3,25 cm", 3.25}, {"-1,5", -1.5},
                 {"", 0},        {"abc", 0},   {",5", 0.5},  {"1.234,56", 1234.56},
                 {"1.234.567", 1234567}, {"1,10", 1.10}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Basico::Numero_Tecleado(c.text), c.value) << c.text;
}

TEST(NumeroTecleado, BoxWithoutNumberTellsByCaption)
{
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    EXPECT_EQ(Basico::Numero_De_Caja("2,5", "Descuento"), 2.5);
    EXPECT_TRUE(mensajes.texts().isEmpty());
    EXPECT_FALSE(Basico::Numero_De_Caja("dos", "Descuento"));
    EXPECT_EQ(mensajes.texts(),
              QStringList{"«Descuento» no es un número válido. Escriba solo cifras, con coma "
                          "decimal si hace falta (por ejemplo, 1,10)."});
}
