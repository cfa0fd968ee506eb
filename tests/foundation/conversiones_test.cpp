/*
 * Table tests of the text, date, time and file name conversions, followed by the rule that widens
 * two-digit years. Functions with other signatures are wrapped so that every row runs through the
 * same text-to-text call. The year rule is tried with an explicit current year and then with the
 * clock fixed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/golden.h"
#include "foundation/conversiones.h"

using namespace Basico;

TEST(Conversiones, TextFunctions)
{
    // The number is turned back into decimal text to fit the table; "80000000" giving 2147483648
    // shows that the result does not wrap to a negative 32-bit value.
    const auto hex = [](const QString& t) { return QString::number(Hex_A_Numero(t)); };
    // Returns a new function for each length; n is captured by value because it must outlive the
    // call that made it.
    const auto recorta = [](int n) { return [n](const QString& t) { return Recorta_Texto(t, n); }; };
    const auto mes = [](const QString& t) { return Nombre_Mes(t.toInt()); };
    // Valida_Hora judges each part separately and puts 00 for one out of range: "12:75" keeps the
    // 12. The range is tested before rounding, so 23.4 is already above 23 and 59.2 above 59,
    // giving "0000", while "22.5:58.5" passes and rounds to "2359".
    const struct {
        // Used only in the failure text, to say which function a row belongs to.
        const char* funcion;
        std::function<QString(const QString&)> f;
        // Dates and times are cut by position, not parsed: "930" splits after two characters into
        // "93:0", and "2016" has only its year, giving "//2016".
        const char* entrada;
        // The extension is whatever follows the last dot, even one in a folder name.
        // Nombre_Fichero needs a separator, so a bare "foto.jpg" gives an empty text.
        // Texto_Sin_Saltos turns "\r\n" into one space and leaves a lone "\r" alone.
        const char* resultado;
    } cases[] = {
        {"Hex_A_Numero", hex, "1F", "31"},
        {"Hex_A_Numero", hex, "ff", "255"},
        {"Hex_A_Numero", hex, "", "0"},
        {"Hex_A_Numero", hex, "1G", "0"},
        {"Hex_A_Numero", hex, " 1", "0"},
        {"Hex_A_Numero", hex, "FFFFFF", "16777215"},
        {"Hex_A_Numero", hex, "80000000", "2147483648"},
        {"Recorta_Texto 3", recorta(3), "abcdef", "abc"},
        {"Recorta_Texto 3", recorta(3), "abc", "abc"},
        {"Recorta_Texto 10", recorta(10), "abc", "abc"},
        {"Recorta_Texto 0", recorta(0), "abc", ""},
        {"Recorta_Texto -1", recorta(-1), "abc", ""},
        {"Quita_Espacios", Quita_Espacios, " a b\tc ", "ab\tc"},
        {"Fecha_Texto", Fecha_Texto, "20151231", "31/12/2015"},
        {"Fecha_Texto", Fecha_Texto, "201512311230", "31/12/2015"},
        {"Fecha_Texto", Fecha_Texto, "", "//"},
        {"Fecha_Texto", Fecha_Texto, "2016", "//2016"},
        {"Hora_Texto", Hora_Texto, "0930", "09:30"},
        {"Hora_Texto", Hora_Texto, "930", "93:0"},
        {"Hora_Texto", Hora_Texto, "", ":"},
        {"Valida_Hora", Valida_Hora, "9:5", "0905"},
        {"Valida_Hora", Valida_Hora, "24:00", "0000"},
        {"Valida_Hora", Valida_Hora, "12:75", "1200"},
        {"Valida_Hora", Valida_Hora, "-1:30", "0030"},
        {"Valida_Hora", Valida_Hora, "12:30:45", "1230"},
        {"Valida_Hora", Valida_Hora, "1230", "0000"},
        {"Valida_Hora", Valida_Hora, "abc", "0000"},
        {"Valida_Hora", Valida_Hora, ":", "0000"},
        {"Valida_Hora", Valida_Hora, " 8 : 05", "0805"},
        {"Valida_Hora", Valida_Hora, "9.5:0", "1000"},
        {"Valida_Hora", Valida_Hora, "23.7:59.6", "0000"},
        {"Valida_Hora", Valida_Hora, "23.4:59.2", "0000"},
        {"Valida_Hora", Valida_Hora, "22.5:58.5", "2359"},
        {"Nombre_Mes", mes, "1", "Enero"},
        {"Nombre_Mes", mes, "9", "Septiembre"},
        {"Nombre_Mes", mes, "12", "Diciembre"},
        {"Nombre_Mes", mes, "0", ""},
        {"Nombre_Mes", mes, "13", ""},
        {"Extension_Fichero", Extension_Fichero, "foto.JPG", "JPG"},
        {"Extension_Fichero", Extension_Fichero, "a.b.c", "c"},
        {"Extension_Fichero", Extension_Fichero, "foto", ""},
        {"Extension_Fichero", Extension_Fichero, "foto.", ""},
        {"Extension_Fichero", Extension_Fichero, "C:\\fotos.2016\\foto", "2016\\foto"},
        {"Nombre_Fichero", Nombre_Fichero, "C:\\imagenes\\foto.jpg", "foto.jpg"},
        {"Nombre_Fichero", Nombre_Fichero, "foto.jpg", ""},
        {"Nombre_Fichero", Nombre_Fichero, "C:\\imagenes\\", ""},
        {"Nombre_Fichero", Nombre_Fichero, "/home/tienda/imagenes/foto.jpg", "foto.jpg"},
        {"Texto_Sin_Saltos", Texto_Sin_Saltos, "a\nb", "a b"},
        {"Texto_Sin_Saltos", Texto_Sin_Saltos, "a\r\nb", "a b"},
        {"Texto_Sin_Saltos", Texto_Sin_Saltos, "a\n\nb", "a  b"},
        {"Texto_Sin_Saltos", Texto_Sin_Saltos, "a\rb", "a\rb"},
        {"Normaliza_Saltos", Normaliza_Saltos, "\na\r\nb\n", "\r\na\r\nb\r\n"},
        {"Normaliza_Saltos", Normaliza_Saltos, "a\r\r\nb", "a\r\r\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.f(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.resultado))
            << c.funcion << " of \"" << c.entrada << "\"";
    }
}

// Two-digit years: the hundred years that end 20 years after the current one.
TEST(Conversiones, AnoDeDosCifras)
{
    // Rows sit on both edges of the window. In 2026 it runs from 1947 to 2046, so 46 gives 2046
    // and 47 gives 1947; in 2085 it runs from 2006 to 2105, so 5 gives 2105 and 6 gives 2006.
    const struct {
        int dosCifras;
        int actual;
        int ano;
    } casos[] = {
        {30, 2026, 2030}, {46, 2026, 2046}, {47, 2026, 1947}, {99, 2026, 1999}, {0, 2026, 2000},
        {26, 2026, 2026}, {76, 2026, 1976}, {30, 1999, 1930}, {19, 1999, 2019}, {20, 1999, 1920},
        {5, 2085, 2105},  {6, 2085, 2006},  {0, 2080, 2100},  {1, 2080, 2001},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Ano_De_Dos_Cifras(c.dosCifras, c.actual), c.ano) << c.dosCifras << " en " << c.actual;
    // Without a second argument the current year comes from the clock, held at 2026 while this
    // object lives, so the results do not change with the real date.
    const testing_support::FixedClock reloj(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    EXPECT_EQ(Ano_De_Dos_Cifras(30), 2030);
    EXPECT_EQ(Ano_De_Dos_Cifras(47), 1947);
}
