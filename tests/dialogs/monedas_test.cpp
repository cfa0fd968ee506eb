/*
 * Pins the currency settings kept as lines of text in money.jpg: loading them into the Basico
 * globals, formatting and rounding amounts with their decimals, converting an eight-value file to
 * ten lines, saving, and recovering from damage. Most tests write exact bytes into a temporary
 * data folder, call a Monedas function and compare the text returned, the globals or the bytes
 * left on disk. The globals and the data folder are shared by the whole process, so a test sets
 * the values it later expects to find unchanged. Rounding is also compared with a slower model
 * that works on decimal text.
 */
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/fixtures.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "platform/itemfile.h"
#include "platform/messages.h"

using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// A ten-line file whose decimals lines 5 to 8 hold the given texts.
QByteArray fichero(const char* dec5, const char* dec6, const char* dec7, const char* dec8)
{
    return QByteArray("Euro\r\nEuro\r\n 2 \r\n 1 \r\n") + dec5 + "\r\n" + dec6 + "\r\n" + dec7 + "\r\n" + dec8
        + "\r\n\x80\r\n\x80\r\n";
}

} // namespace

TEST(Monedas, FormatsRoundHalvesAwayFromZeroWithTheDecimalsOfTheFile)
{
    // The decimals value need not be a whole number: 2.6 rounds to three places, while 0.3 and -1
    // round to the unit but keep the point, so 12.3 gives "12.". Only an exact 0 drops the point.
    // Text that is no number gives an empty result.
    const struct {
        const char* decimales;
        double cantidad;
        const char* texto;
    } casos[] = {
        {"2", 1234.5, "1234.50"},      {"0", 1234.5, "1235"},        {"2", -3.456, "-3.46"},
        {"-1", 12.3, "12."},           {"-1", -12.7, "-13."},        {"abc", 12.5, ""},
        {" 2 ", 2.675, "2.68"},        {"2", -2.675, "-2.68"},       {"0", -2.5, "-3"},
        {"1", 1.45, "1.5"},            {"2", 0, "0.00"},             {"2", -0.004, "0.00"},
        {"3", 0.0005, "0.001"},        {"2", 1234567.891, "1234567.89"}, {"2", 999.995, "1000.00"},
        {"0", 0.4, "0"},               {"0.3", 12.3, "12."},         {"2.6", 1.23456, "1.235"},
        {"4", 1e-9, "0.0000"},         {"2", 1e16, "10000000000000000.00"},
    };
    for (const auto& caso : casos) {
        TempDataFolder datos;
        writeFile(datos.file("money.jpg"), fichero(caso.decimales, "9", caso.decimales, "9"));
        EXPECT_EQ(Monedas::Formato_Moneda_Final("1", caso.cantidad), caso.texto)
            << caso.decimales << " " << caso.cantidad;
        EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", caso.cantidad), caso.texto)
            << caso.decimales << " " << caso.cantidad;
    }
}

TEST(Monedas, CurrencyOneOnlyWhenTheSelectorIsWorthOne)
{
    TempDataFolder datos;
    // Written with other capitals than in the other tests, and it must still be found. The four
    // decimals differ, so each result tells which line it was read from: 1.23456 gives 1.2, 1.23,
    // 1.235 or 1.2346.
    writeFile(datos.file("Money.JPG"), fichero("1", "2", "3", "4"));
    // The selector counts by the number it starts with: " 1" and "1x" are worth 1, "1.5" and "11"
    // are not. Whatever is not worth 1, empty text included, means currency 2.
    const struct {
        const char* tipo;
        const char* articulo;
        const char* final;
    } casos[] = {
        {"1", "1.2", "1.235"},  {" 1", "1.2", "1.235"},   {"1x", "1.2", "1.235"},
        {"2", "1.23", "1.2346"}, {"", "1.23", "1.2346"},   {"x", "1.23", "1.2346"},
        {"1.5", "1.23", "1.2346"}, {"11", "1.23", "1.2346"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Monedas::Formato_Moneda_Articulo(caso.tipo, 1.23456), caso.articulo) << caso.tipo;
        EXPECT_EQ(Monedas::Formato_Moneda_Final(caso.tipo, 1.23456), caso.final) << caso.tipo;
    }
}

TEST(Monedas, FormatsFailWithoutTheFileOrItsLine)
{
    TempDataFolder datos;
    // An amount that cannot be formatted comes back as empty text, not with some default number of
    // decimals.
    EXPECT_EQ(Monedas::Formato_Moneda_Final("1", 5), "");
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("2", 5), "");
    // Seven values: line 7 is there, line 8 is not.
    writeFile(datos.file("money.jpg"), "Euro\r\nEuro\r\n 2 \r\n 1 \r\n2\r\n2\r\n2\r\n");
    EXPECT_EQ(Monedas::Formato_Moneda_Final("1", 5), "5.00");
    EXPECT_EQ(Monedas::Formato_Moneda_Final("2", 5), "");
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("2", 5), "5.00");
}

TEST(Monedas, RoundingAsANumberTakesHalvesAwayFromZeroOnTheDecimalValue)
{
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00; the decimal value it stands for gives 1.01. With -1 decimals the number is rounded to
    // the unit, 12.7 to 13.
    const struct {
        double cantidad;
        double decimales;
        double redondeo;
    } casos[] = {
        {6.885, 2, 6.89},   {2.675, 2, 2.68},   {1.005, 2, 1.01},  {-6.885, 2, -6.89},
        {0.125, 2, 0.13},   {-0.125, 2, -0.13}, {4.225, 2, 4.23},  {45.9 * 0.15, 2, 6.89},
        {2.5, 0, 3},        {-2.5, 0, -3},      {12.7, -1, 13},    {-0.004, 2, 0},
        {1234.5678, 3, 1234.568},
    };
    for (const auto& caso : casos) {
        EXPECT_DOUBLE_EQ(Monedas::Redondea_Decimales(caso.cantidad, caso.decimales), caso.redondeo)
            << caso.cantidad << " " << caso.decimales;
    }
}

namespace {

// The rounding as text, the way it was first written: the 15 significant digits printed, the
// decimal string rounded half up, the "-" when not zero; the number is that text read back.
QString redondeoComoTexto(double cantidad, int decimales)
{
    // One digit, a point, fourteen digits and the exponent: 1234.5 prints as 1.23450000000000e+03.
    // Cutting at fifteen digits drops the binary error, so 1.005 becomes exactly
    // 1.00500000000000e+00 and its half is seen as a half.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(cantidad));
    // Position 1 of the buffer is the point, so it is skipped to leave fifteen bare digits.
    const std::string digitos = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    // How many digits stand before the point, which is the exponent plus one: 4 for 1234.5, and -1
    // for 0.045, whose exponent is -2.
    const int antes = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    // From here the point is implied after the first max(antes, 1) digits. Large numbers are
    // filled with zeros on the right, two of them for 1e16; small ones on the left, so 0.045
    // becomes "00450..." and reads as 0.0450.
    std::string todo = antes > 0 ? digitos + std::string(std::size_t(std::max(0, antes - 15)), '0')
                                 : std::string(std::size_t(1 - antes), '0') + digitos;
    // Index of the first digit to drop. For 1.005 with 2 decimals it is 1 + 2 = 3, and the digit
    // there is the 5 that rounds the result up to 1.01.
    const std::size_t corte = std::size_t(std::max(antes, 1)) + std::size_t(decimales);
    if (todo.size() < corte)
        todo += std::string(corte - todo.size(), '0');
    // Decided before the resize below, which discards the digit being looked at.
    const bool sube = todo.size() > corte && todo[corte] >= '5';
    todo.resize(corte);
    // Carries the one leftwards through the nines. For 999.995 with 2 decimals, "99999" turns into
    // "00000" and a new leading 1 makes it "100000", that is 1000.00.
    for (std::size_t i = todo.size(); sube && i-- > 0;) {
        if (todo[i] != '9') {
            ++todo[i];
            break;
        }
        todo[i] = '0';
        if (i == 0)
            todo.insert(todo.begin(), '1');
    }
    // Split by counting the decimals from the end, because a carry may have added a digit in front
    // and the position computed earlier would then be one short.
    std::string entero = todo.substr(0, todo.size() - std::size_t(decimales));
    // Drops leading zeros but keeps the last digit, so that an amount under one still starts with
    // "0". When all are zeros the search finds nothing and the second limit applies.
    entero.erase(0, std::min(entero.find_first_not_of('0'), entero.size() - 1));
    std::string texto = entero + (decimales > 0 ? "." + todo.substr(todo.size() - std::size_t(decimales)) : "");
    // The sign depends on the rounded digits, not only on the amount: -0.004 with 2 decimals is
    // "0.00", without a minus.
    if (cantidad < 0 && texto.find_first_not_of("0.") != std::string::npos)
        texto.insert(texto.begin(), '-');
    return QString::fromStdString(texto);
}

} // namespace

// The fast rounding gives the very text and number the rounding as text gives: tricky halves,
// signs, magnitudes and decimals, then a sweep of amounts as a shop has them.
TEST(Monedas, RoundingAgreesWithTheRoundingAsText)
{
    // Includes halves that binary stores a little off, values around 1e15 where fifteen digits no
    // longer reach past the units, both zeros, and the smallest and largest finite magnitudes.
    const double dificiles[] = {1.005,  2.675,   -0.125,     8.665,     1e9 + 0.005, 0.5,    1.5,     -2.5,
                                0.045,  1.0049999999999999,  0.285,     1.115,       -1.115, 10.235,  999.995,
                                4.35,   0.615,   1234.5678,  -0.0049,   0.0005,      5e-324, 1e-300,  123456789.125,
                                9007199254740993.0,          1e15 + 5,  999999999999999.5,   1e16,    1e22,
                                1.7976931348623157e308,      -0.0,      0.0,         45.9 * 0.15, 0.1 + 0.2,
                                1.0 / 3, 2.0 / 3,            100.0 / 1.21,           121.0 / 1.21 * 0.21};
    for (const double x : dificiles)
        for (const int d : {0, 1, 2, 3, 4, 6, 10, 22, 25}) {
            const QString texto = redondeoComoTexto(x, d);
            EXPECT_EQ(Monedas::Formato_Decimales(x, d), texto) << x << " " << d;
            const double numero = Monedas::Redondea_Decimales(x, d);
            // Compared exactly, without tolerance: the number must be the very double that the
            // rounded text reads back as.
            EXPECT_EQ(numero, texto.toDouble()) << x << " " << d;
            // Minus zero compares equal to zero, so the check above would let it through; its sign
            // needs a check of its own.
            EXPECT_FALSE(std::signbit(numero) && numero == 0) << x << " " << d;
        }
    // Amounts of lines and totals: cents and thousandths, products by rates, quotients.
    std::uint64_t semilla = 88172645463325252ULL;
    // A xorshift generator with a fixed start, so the sweep needs no outside randomness. The state
    // must not start at zero, since shifting and combining zero yields zero for ever.
    const auto azar = [&semilla] {
        semilla ^= semilla << 13;
        semilla ^= semilla >> 7;
        semilla ^= semilla << 17;
        return semilla;
    };
    // ASSERT is used in this loop so that the first disagreement ends the test instead of being
    // repeated for thousands of amounts.
    for (int i = 0; i < 200000; ++i) {
        // Ranges from -100000000 to 99999999. The remainder is made signed before subtracting; in
        // unsigned arithmetic the negative half would wrap to huge values.
        const double centimos = double(std::int64_t(azar() % 200000000) - 100000000);
        // Nine rates, the count the "% 9" below depends on; a rate added here without changing it
        // would never be picked.
        const double tasas[] = {1, 0.21, 0.10, 0.04, 0.052, 0.014, 1.21, 1.0 / 1.21, 1.0 / 166.386};
        const double x = centimos / double(1 + azar() % 1000) * tasas[azar() % 9];
        const int d = int(azar() % 5);
        const QString texto = redondeoComoTexto(x, d);
        ASSERT_EQ(Monedas::Formato_Decimales(x, d), texto) << x << " " << d;
        ASSERT_EQ(Monedas::Redondea_Decimales(x, d), texto.toDouble()) << x << " " << d;
    }
}

TEST(Monedas, DecimalsOfEachCurrencyAsTheFileGivesThem)
{
    TempDataFolder datos;
    // No value at all without a file, which a caller can tell apart from the 0 decimals that
    // currency 2 has further down.
    EXPECT_EQ(Monedas::Decimales_Final("1"), std::nullopt);
    writeFile(datos.file("money.jpg"), fichero("1", "3", "2", "0"));
    EXPECT_EQ(Monedas::Decimales_Articulo("1"), 1.0);
    EXPECT_EQ(Monedas::Decimales_Articulo("2"), 3.0);
    EXPECT_EQ(Monedas::Decimales_Final("1"), 2.0);
    EXPECT_EQ(Monedas::Decimales_Final("2"), 0.0);
}

TEST(Monedas, EightValueFileBecomesTheTenLineLayout)
{
    const QByteArray convertido = "Peseta\r\nPeseta\r\n 2 \r\n 1 \r\n0\r\n0\r\n2\r\n2\r\n\r\n\r\n";
    // Each public member converts before it reads.
    const std::function<void()> llamadas[] = {
        [] { EXPECT_EQ(Monedas::Formato_Moneda_Final("1", 3.14159), "3.14"); },
        [] { EXPECT_EQ(Monedas::Formato_Moneda_Articulo("2", 3.14159), "3"); },
        [] { EXPECT_TRUE(Monedas::Establece_Valores()); },
        [] { Monedas::Actualiza(); },
    };
    // A fresh old-layout file for each call, because the first call converts it and the following
    // ones would have nothing left to convert.
    for (const auto& llamada : llamadas) {
        TempDataFolder datos;
        writeFile(datos.file("money.jpg"), "Peseta\r\nEuro\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n2\r\n3\r\n");
        llamada();
        EXPECT_EQ(readFile(datos.file("money.jpg"), "<sin fichero>"), convertido);
    }
}

TEST(Monedas, OtherValueCountsAreLeftAlone)
{
    // Conversion needs eight lines that hold eight values; neither count is enough alone. The
    // ten-line case with empty symbols matters most, as that is the layout a conversion leaves
    // behind, and converting it again would overwrite the second currency.
    const QByteArray ficheros[] = {
        "Peseta\r\nEuro\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n2\r\n",
        "Peseta\r\nEuro\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n2\r\n3\r\nPts\r\n",
        fichero("2", "2", "2", "2"),
        fichero("2", "2", "2", "2") + "otro\r\n",
        // Ten lines, eight values: the symbols are empty.
        "Euro\r\nEuro\r\n 1 \r\n 5 \r\n0\r\n2\r\n2\r\n3\r\n\r\n\r\n",
        // Eight lines but nine values: a name with a comma.
        "Euro, EUR\r\nEuro\r\n 1 \r\n 1 \r\n0\r\n2\r\n2\r\n3\r\n",
    };
    for (const QByteArray& bytes : ficheros) {
        TempDataFolder datos;
        writeFile(datos.file("money.jpg"), bytes);
        Monedas::Actualiza();
        EXPECT_EQ(readFile(datos.file("money.jpg"), "<sin fichero>"), bytes);
    }
}

TEST(Monedas, EstableceValoresFillsTheGlobals)
{
    TempDataFolder datos;
    // The active currency is written with a blank on each side but must reach the global as a bare
    // "1". The symbol byte \x80 must arrive as the Unicode euro sign.
    writeFile(datos.file("money.jpg"), "Peseta\r\nEuro\r\n 1 \r\n 166.386 \r\n0\r\n2\r\n0\r\n2\r\nPts\r\n\x80\r\n");
    ASSERT_TRUE(Monedas::Establece_Valores());
    EXPECT_EQ(Basico::Nombre_Moneda1, "Peseta");
    EXPECT_EQ(Basico::Nombre_Moneda2, "Euro");
    EXPECT_EQ(Basico::Moneda_Activa, "1");
    EXPECT_DOUBLE_EQ(Basico::Cambio_Monedas, 166.386);
    EXPECT_EQ(Basico::Simbolo_Moneda1, "Pts");
    EXPECT_EQ(Basico::Simbolo_Moneda2, QString::fromUtf8("€"));

    // Empty symbol lines read as empty symbols.
    writeFile(datos.file("money.jpg"), "Euro\r\nEuro\r\n 2 \r\n 0.5 \r\n2\r\n2\r\n2\r\n2\r\n\r\n\r\n");
    ASSERT_TRUE(Monedas::Establece_Valores());
    EXPECT_EQ(Basico::Moneda_Activa, "2");
    EXPECT_EQ(Basico::Cambio_Monedas, 0.5);
    EXPECT_EQ(Basico::Simbolo_Moneda1, "");
    EXPECT_EQ(Basico::Simbolo_Moneda2, "");
}

TEST(Monedas, EstableceValoresKeepsWhatItCouldNotRead)
{
    TempDataFolder datos;
    // Marker values: a load that fails must leave the globals as they were, neither cleared nor
    // set to defaults.
    Basico::Nombre_Moneda1 = "antes";
    Basico::Moneda_Activa = "1";
    Basico::Cambio_Monedas = 7;
    EXPECT_FALSE(Monedas::Establece_Valores());
    EXPECT_EQ(Basico::Nombre_Moneda1, "antes");
}

// A damaged "money.jpg" is told by name; nothing of it reaches the currencies or an amount. The
// safety copy (the last sound file this till read) is offered when there is one, and put back
// after Sí.
TEST(Monedas, DamagedFileIsToldAndItsSafetyCopyOffered)
{
    QTemporaryDir caja;
    // The local folder, where the safety copy is kept, is a setting of the whole process, and caja
    // is deleted when the test ends. The former path is therefore kept here and put back at the
    // end.
    const QString localAntes = platform::localFolder();
    platform::setLocalFolder(caja.path());
    const QByteArray sano = "Euro\r\nEuro\r\n 2 \r\n 1 \r\n2\r\n2\r\n2\r\n2\r\nEUR\r\nEUR\r\n";
    const QString configure = QStringLiteral("Configure las monedas y decimales antes de trabajar con importes.");
    // Values are counted from 1 in the messages, so "valor 6" is the sixth line. The binary case
    // passes its length, 13, because it contains a zero byte at which a plain C string would stop.
    // "nan" and 400 do read as numbers, yet are refused as an exchange and as decimals.
    const struct {
        const char* caso;
        QByteArray contenido;
        const char* motivo;
    } casos[] = {
        {"empty", "", "faltan valores"},
        {"binary garbage", QByteArray("\x01\xff\x00\x7f\x10garbage\x02", 13), "faltan valores"},
        {"active currency", "Euro\r\nEuro\r\n 7 \r\n 1 \r\n2\r\n2\r\n2\r\n2\r\n\r\n\r\n",
         "la moneda activa no es 1 ni 2"},
        {"factor", "Euro\r\nEuro\r\n 2 \r\n x \r\n2\r\n2\r\n2\r\n2\r\n\r\n\r\n",
         "el cambio entre monedas no es un número mayor que 0"},
        {"factor nan", "Euro\r\nEuro\r\n 2 \r\n nan \r\n2\r\n2\r\n2\r\n2\r\n\r\n\r\n",
         "el cambio entre monedas no es un número mayor que 0"},
        {"decimals", "Euro\r\nEuro\r\n 2 \r\n 1 \r\n2\r\n\x8e\x9a\r\n2\r\n2\r\n\r\n\r\n",
         "el valor 6 no es un número de decimales"},
        {"too many decimals", "Euro\r\nEuro\r\n 2 \r\n 1 \r\n2\r\n2\r\n2\r\n400\r\n\r\n\r\n",
         "el valor 8 no es un número de decimales"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous case left a copy behind when it read the sound file; with it still there,
        // this case would be offered a recovery at once.
        QFile::remove(caja.filePath(QStringLiteral("money.jpg.copia")));
        const QString dano = QStringLiteral("El archivo money.jpg está dañado: %1.").arg(QString::fromUtf8(c.motivo));
        TempDataFolder datos;
        Basico::Nombre_Moneda1 = "antes";
        Basico::Moneda_Activa = "1";
        Basico::Cambio_Monedas = 7;
        // Without a copy: told, nothing loaded, the file left as it is.
        writeFile(datos.file("money.jpg"), c.contenido);
        {
            // The script answers the messages in the order they appear and keeps their texts, so
            // the comparison also proves that there was just one message.
            platform::MessageScript script;
            script.answer(platform::MsgResult::Ok);
            EXPECT_FALSE(Monedas::Establece_Valores());
            EXPECT_EQ(script.texts(), QStringList {dano + u' ' + configure});
        }
        EXPECT_EQ(Basico::Nombre_Moneda1, "antes");
        EXPECT_EQ(Basico::Moneda_Activa, "1");
        EXPECT_EQ(Basico::Cambio_Monedas, 7);
        EXPECT_EQ(readFile(datos.file("money.jpg")), c.contenido);
        // A damaged file must not be saved as the safety copy, or it would replace the last good
        // one.
        EXPECT_FALSE(QFile::exists(caja.filePath(QStringLiteral("money.jpg.copia"))));

        // A sound file read once leaves its copy; damaged again, the copy is offered: No keeps
        // the damaged file, Sí puts the copy back and loads it.
        writeFile(datos.file("money.jpg"), sano);
        ASSERT_TRUE(Monedas::Establece_Valores());
        writeFile(datos.file("money.jpg"), c.contenido);
        {
            platform::MessageScript script;
            // Two answers for two messages: No to the offer of the copy, then Ok to the advice to
            // configure the currencies.
            script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
            // The sound load just before has set the name to "Euro", so the marker is needed again
            // to show that nothing was loaded.
            Basico::Nombre_Moneda1 = "antes";
            EXPECT_FALSE(Monedas::Establece_Valores());
            ASSERT_EQ(script.texts().size(), 2);
            // Only the beginning is compared, because the text goes on with when the copy was
            // saved, which changes from run to run.
            EXPECT_TRUE(script.texts()[0].startsWith(dano + QStringLiteral(" ¿Desea recuperar la copia de seguridad guardada el ")));
            EXPECT_EQ(script.texts()[1], configure);
            EXPECT_EQ(Basico::Nombre_Moneda1, "antes");
            EXPECT_EQ(readFile(datos.file("money.jpg")), c.contenido);
        }
        {
            platform::MessageScript script;
            // After Sí there is no second message: the copy is restored and loaded in the same
            // call, which then returns true.
            script.answer(platform::MsgResult::Yes);
            EXPECT_TRUE(Monedas::Establece_Valores());
            EXPECT_EQ(script.texts().size(), 1);
        }
        EXPECT_EQ(readFile(datos.file("money.jpg")), sano);
        EXPECT_EQ(Basico::Nombre_Moneda1, "Euro");
        EXPECT_EQ(Basico::Moneda_Activa, "2");
        EXPECT_EQ(Basico::Cambio_Monedas, 1);
    }
    // The formats compute nothing from a decimals value that is no number.
    TempDataFolder datos;
    // This file does not go through Establece_Valores, so the format functions must reject the
    // values themselves. That includes "inf", which many number parsers accept.
    writeFile(datos.file("money.jpg"), "Euro\r\nEuro\r\n 2 \r\n 1 \r\nx\r\ny\r\n2.5.1\r\ninf\r\n");
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.51), "");
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("2", 1.51), "");
    EXPECT_EQ(Monedas::Formato_Moneda_Final("1", 1.51), "");
    EXPECT_EQ(Monedas::Formato_Moneda_Final("2", 1.51), "");
    EXPECT_EQ(Monedas::Decimales_Final("2"), std::nullopt);
    platform::setLocalFolder(localAntes);
}

TEST(Monedas, SavedAsOneCurrencyByteForByte)
{
    // An empty name is written as a pair of quotes, but an empty symbol as a blank line, the form
    // the converted layout also has.
    const struct {
        const char* nombre;
        const char* simbolo;
        QByteArray bytes;
    } casos[] = {
        {"Euro", "€", "Euro\r\nEuro\r\n 2 \r\n 1 \r\n2\r\n2\r\n3\r\n3\r\n\x80\r\n\x80\r\n"},
        {"Euro", "", "Euro\r\nEuro\r\n 2 \r\n 1 \r\n2\r\n2\r\n3\r\n3\r\n\r\n\r\n"},
        // In quotes where item reading would split the value or skip it.
        {"Euro, EUR", "E,", "\"Euro, EUR\"\r\n\"Euro, EUR\"\r\n 2 \r\n 1 \r\n2\r\n2\r\n3\r\n3\r\n\"E,\"\r\n\"E,\"\r\n"},
        {"", "€", "\"\"\r\n\"\"\r\n 2 \r\n 1 \r\n2\r\n2\r\n3\r\n3\r\n\x80\r\n\x80\r\n"},
    };
    for (const auto& caso : casos) {
        TempDataFolder datos;
        const QString nombre = QString::fromUtf8(caso.nombre);
        const QString simbolo = QString::fromUtf8(caso.simbolo);
        ASSERT_TRUE(Monedas::Graba_Ajustes({nombre, simbolo, " 2", "3 "}));
        EXPECT_EQ(readFile(datos.file("money.jpg"), "<sin fichero>"), caso.bytes) << caso.nombre;

        // Every value comes back in its place, by item and by line.
        ASSERT_TRUE(Monedas::Establece_Valores());
        EXPECT_EQ(Basico::Nombre_Moneda1, nombre);
        EXPECT_EQ(Basico::Nombre_Moneda2, nombre);
        EXPECT_EQ(Basico::Moneda_Activa, "2");
        EXPECT_EQ(Basico::Cambio_Monedas, 1);
        EXPECT_EQ(Basico::Simbolo_Moneda1, simbolo);
        EXPECT_EQ(Basico::Simbolo_Moneda2, simbolo);
        EXPECT_EQ(Monedas::Formato_Moneda_Articulo("2", 1), "1.00");
        EXPECT_EQ(Monedas::Formato_Moneda_Final("1", 1), "1.000");
        // This reader takes whole lines, so it has to remove the quotes itself to return the name
        // as it was typed.
        const Monedas::Ajustes leidos = Monedas::Lee_Ajustes();
        EXPECT_EQ(leidos.Nombre, nombre);
        EXPECT_EQ(leidos.Simbolo, simbolo);
        EXPECT_EQ(leidos.Decimales_Articulos, "2");
        EXPECT_EQ(leidos.Decimales_Totales, "3");
    }
}

TEST(Monedas, LoadStepReadsWholeLines)
{
    TempDataFolder datos;
    // No file yet (a first start): a currency Aceptar takes as it is.
    const Monedas::Ajustes primera = Monedas::Lee_Ajustes();
    EXPECT_EQ(primera.Nombre, "Euro");
    EXPECT_EQ(primera.Simbolo, "€");
    EXPECT_EQ(primera.Decimales_Articulos, "2");
    EXPECT_EQ(primera.Decimales_Totales, "2");
    // An empty result means that no field is at fault.
    EXPECT_FALSE(Monedas::Comprueba_Ajustes(primera));
    // A short file: the decimals it lacks are 2, a name or symbol it lacks is empty.
    writeFile(datos.file("money.jpg"), "Peseta\nPeseta\n2\n1\n0\n");
    const Monedas::Ajustes corto = Monedas::Lee_Ajustes();
    EXPECT_EQ(corto.Nombre, "Peseta");
    EXPECT_EQ(corto.Decimales_Articulos, "0");
    EXPECT_EQ(corto.Decimales_Totales, "2");
    EXPECT_EQ(corto.Simbolo, "");
    // An old file with a comma in the name: whole lines still find each value.
    writeFile(datos.file("money.jpg"), "Euro, EUR\nEuro, EUR\n 2 \n 1 \n 2.0 \nx\ncero\nx\n");
    const Monedas::Ajustes ajustes = Monedas::Lee_Ajustes();
    EXPECT_EQ(ajustes.Nombre, "Euro, EUR");
    EXPECT_EQ(ajustes.Decimales_Articulos, "2");
    EXPECT_EQ(ajustes.Decimales_Totales, "0");
    EXPECT_EQ(ajustes.Simbolo, "");
}

TEST(Monedas, ValuesTheFileCannotKeepAreRefused)
{
    // A comma is allowed in a name because saving puts the value in quotes, but a quote inside it
    // would end the value early. Decimals must be whole and not negative; blanks around them are
    // accepted.
    const struct {
        Monedas::Ajustes ajustes;
        std::optional<Monedas::Campo> campo;
    } casos[] = {
        {{"Euro", "€", "2", "2"}, std::nullopt},
        {{"Euro, EUR", "", " 0 ", "10"}, std::nullopt},
        {{"Eu\"ro", "€", "2", "2"}, Monedas::Campo::Nombre},
        {{"Euro", "\"", "2", "2"}, Monedas::Campo::Simbolo},
        {{"Euro", "€", "", "2"}, Monedas::Campo::Decimales_Articulos},
        {{"Euro", "€", "2,5", "2"}, Monedas::Campo::Decimales_Articulos},
        {{"Euro", "€", "2", "-1"}, Monedas::Campo::Decimales_Totales},
        {{"Euro", "€", "2", "dos"}, Monedas::Campo::Decimales_Totales},
    };
    for (const auto& caso : casos) {
        const auto fallo = Monedas::Comprueba_Ajustes(caso.ajustes);
        // ASSERT, since the next check dereferences campo and that is valid only when both agree
        // on whether there is a fault.
        ASSERT_EQ(fallo.has_value(), caso.campo.has_value()) << caso.ajustes.Nombre.toStdString();
        if (fallo)
            EXPECT_EQ(fallo->campo, *caso.campo);
    }
}

namespace {

// A settings file long in place: its modification time an hour back.
void envejece(const QString& ruta)
{
    // The file has to be open for its time to be changed, and ReadWrite opens it without emptying
    // it.
    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::ReadWrite)) << ruta.toStdString();
    ASSERT_TRUE(fichero.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace

TEST(Monedas, FormatsReadTheFileOnceWhileItStaysTheSame)
{
    TempDataFolder datos;
    writeFile(datos.file("money.jpg"), fichero("2", "2", "3", "3"));
    // With a time an hour old, the file cannot be mistaken for one rewritten a moment ago, so six
    // format calls are expected to cost one read.
    envejece(datos.file("money.jpg"));
    // The counter is not reset for each test, so only the difference counts.
    const int antes = Monedas::Lecturas_Formatos();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.23");
        EXPECT_EQ(Monedas::Formato_Moneda_Final("2", 1.23456), "1.235");
    }
    EXPECT_EQ(Monedas::Lecturas_Formatos() - antes, 1);

    // Saved by the settings window: seen at once.
    ASSERT_TRUE(Monedas::Graba_Ajustes({"Euro", "", "1", "0"}));
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.2");
    EXPECT_EQ(Monedas::Formato_Moneda_Final("1", 1.23456), "1");

    // Removed: nothing to format with, until it is back.
    QFile::remove(datos.file("money.jpg"));
    // Decimals remembered from earlier calls must not outlive the file they came from.
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "");
    writeFile(datos.file("money.jpg"), fichero("4", "4", "4", "4"));
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.2346");
}

TEST(Monedas, FormatsSeeAFileRewrittenAtOnce)
{
    // Same size each time, written faster than the file system's clock may tick.
    TempDataFolder datos;
    const struct {
        const char* decimales;
        const char* texto;
    } casos[] = {{"2", "1.23"}, {"3", "1.235"}, {"0", "1"}, {"1", "1.2"}, {"2", "1.23"}};
    for (const auto& caso : casos) {
        // The same path and one-digit values leave the name and size equal each time, so neither
        // can reveal the change. The last case returns to the decimals of the first.
        writeFile(datos.file("money.jpg"), fichero(caso.decimales, caso.decimales, "0", "0"));
        EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), caso.texto) << caso.decimales;
    }
}

TEST(Monedas, FormatsFollowTheDataFolder)
{
    TempDataFolder primera;
    writeFile(primera.file("money.jpg"), fichero("2", "2", "2", "2"));
    envejece(primera.file("money.jpg"));
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.23");
    TempDataFolder segunda;
    writeFile(segunda.file("money.jpg"), fichero("3", "3", "3", "3"));
    envejece(segunda.file("money.jpg"));
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.235");
    // Back to a folder already read: both files have the same size and nearly the same time, so
    // the remembered decimals must be tied to the path as well.
    platform::setDataFolder(primera.path());
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.23");
    platform::setDataFolder(segunda.path());
    EXPECT_EQ(Monedas::Formato_Moneda_Articulo("1", 1.23456), "1.235");
}
