/*
 * Checks the pure arithmetic behind the appointment boxes: minutes to duration text and back, the
 * entries of the two drop-down lists, and the hour or duration worked out from the other two
 * boxes. The calls take and return texts, so the tests need no database or fixture. The round trip
 * comes first because the later tests lean on it, reading list entries back and building huge
 * durations through the same conversions.
 */
#include <gtest/gtest.h>

#include "workshop/Citas.h"

namespace {

struct CasoDuracion {
    int minutos;
    const char* texto;
};

// One entry for each form of the text: minutes alone below an hour, hours alone on a whole hour,
// both joined by "y" otherwise. 955 is 15 * 60 + 55, the longest duration the list offers.
const CasoDuracion kDuraciones[] = {
    {0, "0 mins"}, {45, "45 mins"}, {60, "1h"}, {90, "1h y 30 mins"}, {120, "2h"}, {955, "15h y 55 mins"},
};

} // namespace

// Minutes to the list's text and back.
TEST(CitasHoras, DuracionIdaYVuelta)
{
    for (const auto& caso : kDuraciones) {
        EXPECT_EQ(Citas::Texto_Duracion(caso.minutos), QString::fromUtf8(caso.texto)) << caso.minutos;
        EXPECT_EQ(Citas::Minutos_Duracion(QString::fromUtf8(caso.texto)), caso.minutos) << caso.texto;
    }
    // An empty text reads as 0, the same as "0 mins", so a caller cannot tell the two apart from
    // the result.
    EXPECT_EQ(Citas::Minutos_Duracion(QString()), 0);
    // Without "min" the digits after the "h" count for nothing.
    EXPECT_EQ(Citas::Minutos_Duracion(QStringLiteral("45")), 0);
}

// The lists: every 5 minutes of the day, durations up to 15h y 55 mins, each duration read back.
TEST(CitasHoras, Listas)
{
    const QStringList horas = Citas::Horas_Lista();
    // 24 hours * 12 steps of 5 minutes make 288. It is an ASSERT because the lines after it index
    // the list.
    ASSERT_EQ(horas.size(), 288);
    EXPECT_EQ(horas.first(), QStringLiteral("00:00"));
    EXPECT_EQ(horas[1], QStringLiteral("00:05"));
    EXPECT_EQ(horas.last(), QStringLiteral("23:55"));
    const QStringList duraciones = Citas::Duraciones_Lista();
    // 955 / 5 + 1 = 192, counting the entry for zero.
    ASSERT_EQ(duraciones.size(), 192);
    EXPECT_EQ(duraciones.first(), QStringLiteral("0 mins"));
    EXPECT_EQ(duraciones.last(), QStringLiteral("15h y 55 mins"));
    for (int i = 0; i < duraciones.size(); ++i)
        EXPECT_EQ(Citas::Minutos_Duracion(duraciones[i]), i * 5) << duraciones[i].toStdString();
}

// The linked hours: results past midnight are no entry of the lists (the box keeps its text).
TEST(CitasHoras, HorasEnlazadas)
{
    struct Caso {
        const char* calculo;
        std::optional<QString> obtenido;
        const char* esperado;
    };
    // Hours are not wrapped at 24: 23:00 + 90 minutes gives "24:30". Below zero the hour rounds
    // down so that the minutes stay between 0 and 59: 540 - 2147483647 = -2147483107, which is
    // -35791386 * 60 + 53.
    const Caso casos[] = {
        {"fin 10:00 + 1h", Citas::Calcula_Hora_Fin(QStringLiteral("10:00"), QStringLiteral("1h")), "11:00"},
        {"fin 09:45 + 1h y 30 mins", Citas::Calcula_Hora_Fin(QStringLiteral("09:45"), QStringLiteral("1h y 30 mins")), "11:15"},
        {"fin 23:00 + 1h y 30 mins", Citas::Calcula_Hora_Fin(QStringLiteral("23:00"), QStringLiteral("1h y 30 mins")), "24:30"},
        {"inicio 09:00 - 1h", Citas::Calcula_Hora_Inicio(QStringLiteral("09:00"), QStringLiteral("1h")), "08:00"},
        {"inicio 09:10 - 45 mins", Citas::Calcula_Hora_Inicio(QStringLiteral("09:10"), QStringLiteral("45 mins")), "08:25"},
        {"duración 08:00 a 11:30", Citas::Calcula_Duracion(QStringLiteral("08:00"), QStringLiteral("11:30")), "3h y 30 mins"},
        {"duración 10:00 a 10:45", Citas::Calcula_Duracion(QStringLiteral("10:00"), QStringLiteral("10:45")), "45 mins"},
        // A stored duration of 2,147,483,647 minutes, as its box shows it: no 32-bit sum.
        {"fin 10:00 + 2^31 - 1 mins", Citas::Calcula_Hora_Fin(QStringLiteral("10:00"), Citas::Texto_Duracion(2147483647)),
         "35791404:07"},
        {"inicio 09:00 - 2^31 - 1 mins", Citas::Calcula_Hora_Inicio(QStringLiteral("09:00"), Citas::Texto_Duracion(2147483647)),
         "-35791386:53"},
        {"duración 00:00 a 35791404:07", Citas::Calcula_Duracion(QStringLiteral("00:00"), QStringLiteral("35791404:07")),
         "35791404h y 7 mins"},
    };
    // An empty result compares as "<nada>", so it fails with its label instead of being
    // dereferenced.
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtenido.value_or(QStringLiteral("<nada>")), QString::fromUtf8(c.esperado)) << c.calculo;
    EXPECT_FALSE(Citas::Horas_Lista().contains(*Citas::Calcula_Hora_Fin(QStringLiteral("23:00"), QStringLiteral("1h y 30 mins"))));
    // Input that cannot be read gives no value rather than a made-up hour: an empty box, or "0900"
    // without its colon.
    EXPECT_FALSE(Citas::Calcula_Hora_Fin(QString(), QStringLiteral("1h")));
    EXPECT_FALSE(Citas::Calcula_Hora_Inicio(QStringLiteral("0900"), QStringLiteral("1h")));
    EXPECT_FALSE(Citas::Calcula_Duracion(QStringLiteral("09:00"), QString()));
}
