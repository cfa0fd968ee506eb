/*
 * Checks the readers that turn typed text into numbers. Lee_Numero_Tecleado is strict and gives no
 * value unless the whole text is a number, Numero_Tecleado keeps a leading number or gives 0, and
 * Numero_De_Caja shows a notice naming the box when it finds none. The strict reader is checked
 * against a table of cases and then against modeloNumero, a second reading built on patterns, over
 * generated texts.
 */
#include "foundation/numero_tecleado.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstring>
#include <optional>
#include <random>

TEST(NumeroTecleado, StrictReading)
{
    // A comma is always the decimal mark, so "1,234" is 1.234 and "1,234.56" is refused. Points
    // may group thousands, but only in threes: "12.34,5" has a group of two and gives no value.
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
        // Stops here on a mismatch, since reading an empty optional below would be undefined.
        ASSERT_EQ(leido.has_value(), c.value.has_value()) << c.text;
        if (c.value)
            EXPECT_DOUBLE_EQ(*leido, *c.value) << c.text;
    }
}

TEST(NumeroTecleado, HugeDigitStringsGiveNoValue)
{
    // 400 nines pass the largest double, about 1.8e308; the result must be no value and not
    // infinity.
    EXPECT_FALSE(Basico::Lee_Numero_Tecleado(QString(400, u'9')));
}

namespace {

// The accepted forms written as patterns, read after taking out the grouping points.
std::optional<double> modeloNumero(const QString& texto)
{
    // The alternatives are digits with at most one mark, thousands grouped by points, and grouped
    // thousands with a decimal comma.
    static const QRegularExpression forma(QStringLiteral(
        "^[-+]?(\\d*[.,]?\\d*|\\d{1,3}(\\.\\d{3})+|\\d{1,3}(\\.\\d{3})+,\\d*)$"));
    const QString t = texto.trimmed();
    // The first alternative also matches "", "," and "-", so a digit is required separately.
    if (!forma.match(t).hasMatch() || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    QString plano = t;
    // Points are grouping when there are several or a comma is present: "1.234,56" becomes
    // "1234,56". A lone point stays as the decimal mark, so "1.234" is 1.234.
    if (plano.count(u'.') > 1 || (plano.contains(u'.') && plano.contains(u',')))
        plano.remove(u'.');
    plano.replace(u',', u'.');
    // Gives a bare fraction its leading zero: "-,5" is "-.5" by now and becomes "-0.5", while
    // "+.5" becomes "0.5".
    plano.replace(QStringLiteral("-."), QStringLiteral("-0.")).replace(QStringLiteral("+."), QStringLiteral("0."));
    if (plano.startsWith(u'.'))
        plano.prepend(u'0');
    if (plano.endsWith(u'.'))
        plano.append(u'0');
    bool ok = false;
    const double valor = plano.toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

} // namespace

// Texts made of digits, marks, signs and blanks, short and long, read as the patterns read them.
TEST(NumeroTecleado, GeneratedTextsReadAsTheirForm)
{
    // Digits fill 40 of the 48 places, so many texts are numbers or nearly so; the "a" makes some
    // invalid.
    static const char16_t letras[] = u"0123456789012345678901234567890123456789,.,.-+ a";
    const qsizetype nLetras = qsizetype(std::char_traits<char16_t>::length(letras));
    for (const unsigned semilla : {1u, 2u, 3u, 107u}) {
        // Fixed seeds repeat the same texts on every run, so the seed and text in a failure
        // message are enough to reproduce it.
        std::mt19937 azar(semilla);
        for (int k = 0; k < 20000; ++k) {
            // One text in fifty may reach 79 characters, the rest at most 11.
            const int largo = k % 50 == 0 ? int(azar() % 80) : int(azar() % 12);
            QString t;
            for (int i = 0; i < largo; ++i)
                t += QChar(letras[azar() % nLetras]);
            const auto leido = Basico::Lee_Numero_Tecleado(t);
            const auto esperado = modeloNumero(t);
            ASSERT_EQ(leido.has_value(), esperado.has_value()) << "semilla " << semilla << ": «" << qPrintable(t) << "»";
            if (esperado) {
                // The same double to the bit, the sign of a zero included.
                ASSERT_EQ(std::memcmp(&*leido, &*esperado, sizeof(double)), 0)
                    << "semilla " << semilla << ": «" << qPrintable(t) << "» " << *leido << " " << *esperado;
            }
        }
    }
}

// The lenient reader agrees with the strict one on every number and keeps the leading number
// of other texts for the callers that read settings.
TEST(NumeroTecleado, LenientReaderAgreesOnNumbers)
{
    // "" and "abc" both give 0, so a caller of this reader cannot tell them from a typed 0.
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
    // Set up before the first call so that the notices can be read back from texts().
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    EXPECT_EQ(Basico::Numero_De_Caja("2,5", "Descuento"), 2.5);
    EXPECT_TRUE(mensajes.texts().isEmpty());
    // The optional is tested for having a value, so a 0 typed in the box would not pass as a
    // missing number.
    EXPECT_FALSE(Basico::Numero_De_Caja("dos", "Descuento"));
    EXPECT_EQ(mensajes.texts(),
              QStringList{"«Descuento» no es un número válido. Escriba solo cifras, con coma "
                          "decimal si hace falta (por ejemplo, 1,10)."});
}
