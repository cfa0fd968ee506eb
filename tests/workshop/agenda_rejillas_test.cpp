/*
 * Checks how appointments are placed in the day and week grids, without a window: a column is an
 * array of cells holding a text, a colour and an appointment number. Day rows last five minutes,
 * in one grid from 06:00 and another from 14:00; week rows last a quarter of an hour from
 * midnight. The tests pass empty columns to the drawing calls, with a colour counter that the
 * calls move on, and then look at the cells. Text width comes from a function supplied by the
 * test, so wrapping does not depend on a font.
 */
#include <gtest/gtest.h>

#include "workshop/Agenda_Rejillas.h"

namespace {

// Blue is in the high byte and red in the low one: 0x0080FF is red FF, green 80 and blue 00, which
// makes orange.
const int kAzul = 0xFFC0C0;
const int kNaranja = 0x0080FF;
const int kAmarillo = 0x80FFFF;

// Ten units per character: a column 35 wide takes three.
int mideDiez(const QString& texto)
{
    return int(texto.size()) * 10;
}

// The rows of a column drawn with the colour, and the first and last of them.
struct Tramo {
    // While this is 0, primera and ultima do not name a row.
    int filas = 0;
    int primera = 0;
    int ultima = 0;
};
Tramo coloreadas(const Agenda::Columna& c)
{
    Tramo t;
    // Starts at 1 because grid rows count from 1. Only the ends and the count are kept, so a gap
    // shows as filas being less than ultima - primera + 1.
    for (int f = 1; f < Agenda::kFilas; ++f)
        if (c[size_t(f)].Color != Agenda::kBlanco) {
            // Has to be tested before the count goes up, or the first row would be missed.
            if (!t.filas)
                t.primera = f;
            t.ultima = f;
            ++t.filas;
        }
    return t;
}

} // namespace

// The week of 03/01/2007 runs from Monday 1 to Sunday 7; quarter rows and their hours.
TEST(AgendaRejillas, SemanaYFilas)
{
    const QDate lunes = Agenda::Lunes_De(QDate(2007, 1, 3));
    EXPECT_EQ(lunes, QDate(2007, 1, 1));
    EXPECT_EQ(Agenda::Lunes_De(lunes), lunes);
    EXPECT_EQ(Agenda::Cabecera_Semana(lunes, 0), QStringLiteral("Lun-01/01/2007"));
    EXPECT_EQ(Agenda::Cabecera_Semana(lunes, 5), QStringLiteral("Sáb-06/01/2007"));
    EXPECT_EQ(Agenda::Cabecera_Semana(lunes, 6), QStringLiteral("Dom-07/01/2007"));
    struct Caso {
        const char* hora;
        int fila;
    };
    // Row = hour * 4 + whole quarters + 1: 0945 is 36 + 3 + 1 = 40, and 0907 drops its 7 minutes
    // to give 37.
    for (const Caso& c : {Caso {"0945", 40}, Caso {"2230", 91}, Caso {"0000", 1}, Caso {"0907", 37}, Caso {"1358", 56}})
        EXPECT_EQ(Agenda::Fila_Semana(QString::fromUtf8(c.hora)), c.fila) << c.hora;
    EXPECT_EQ(Agenda::Hora_Fila_Semana(37), QStringLiteral("09:00"));
    EXPECT_EQ(Agenda::Hora_Fila_Semana(39), QStringLiteral("09:30"));
    EXPECT_EQ(Agenda::Hora_Fila_Semana(40), QStringLiteral("09:45"));
    // The label carries the hour alone, so the four rows 33 to 36 share "8:00", and it has no
    // leading zero, unlike Hora_Fila_Semana.
    EXPECT_EQ(Agenda::Etiqueta_Semana(33), QStringLiteral("8:00"));
    EXPECT_EQ(Agenda::Etiqueta_Semana(36), QStringLiteral("8:00"));
    EXPECT_EQ(Agenda::Etiqueta_Semana(96), QStringLiteral("23:00"));
}

// Day slots: labels, the grid of a start, and starts the day grids have no slot for.
TEST(AgendaRejillas, FranjasDelDia)
{
    // Row 96 is 95 * 5 = 475 minutes after 06:00, that is 13:55. The trailing space belongs to the
    // label.
    EXPECT_EQ(Agenda::Etiqueta_Dia(1, 1), QStringLiteral("06:00 "));
    EXPECT_EQ(Agenda::Etiqueta_Dia(1, 96), QStringLiteral("13:55 "));
    EXPECT_EQ(Agenda::Etiqueta_Dia(2, 1), QStringLiteral("14:00 "));
    const auto manana = Agenda::Franja_Dia(QStringLiteral("1035"));
    ASSERT_TRUE(manana);
    EXPECT_EQ(manana->Rejilla, 1);
    EXPECT_EQ(Agenda::Etiqueta_Dia(1, manana->Fila), QStringLiteral("10:35 "));
    const auto tarde = Agenda::Franja_Dia(QStringLiteral("1400"));
    ASSERT_TRUE(tarde);
    EXPECT_EQ(tarde->Rejilla, 2);
    EXPECT_EQ(tarde->Fila, 1);
    // 0907 and 1358 are not multiples of five minutes, 0555 is before the first slot, and 2200 is
    // just past the last. The week grid, by contrast, takes 0907 and rounds it down.
    for (const char* sin : {"0907", "0555", "1358", "2200", "2230", ""})
        EXPECT_FALSE(Agenda::Franja_Dia(QString::fromUtf8(sin))) << sin;
    struct Inicio {
        QTime ahora;
        std::optional<QString> etiqueta;
        int rejilla;
    };
    // The time moves up to the next slot, 15:12 to 15:15; before opening it becomes the first
    // slot, and after the last there is none.
    for (const Inicio& i : {Inicio {QTime(15, 12), QStringLiteral("15:15 "), 2}, Inicio {QTime(7, 58), QStringLiteral("08:00 "), 1},
                            Inicio {QTime(5, 0), QStringLiteral("06:00 "), 1}, Inicio {QTime(22, 10), std::nullopt, 0}}) {
        const auto f = Agenda::Franja_Inicial(i.ahora);
        // Stops the test on a mismatch, so the label is read below only when there is one.
        ASSERT_EQ(bool(f), bool(i.etiqueta)) << i.ahora.toString().toStdString();
        if (f) {
            EXPECT_EQ(f->Rejilla, i.rejilla);
            EXPECT_EQ(Agenda::Etiqueta_Dia(f->Rejilla, f->Fila), *i.etiqueta);
        }
    }
}

// 09:30 for 60 minutes: 12 day rows coloured and numbered, the name in the first only; 4 week
// rows with the name wrapped over them.
TEST(AgendaRejillas, CitaDeUnaHora)
{
    Agenda::Columna manana = Agenda::Columna_Vacia(), tarde = Agenda::Columna_Vacia();
    int color = 1;
    Agenda::Dibuja_Cita_Dia(manana, tarde, QStringLiteral("Fernández"), QStringLiteral("0930"), 60, 8, color);
    // 60 / 5 = 12 rows. The last is labelled 10:25, its own start, not the 10:30 end of the
    // appointment.
    const Tramo dia = coloreadas(manana);
    EXPECT_EQ(dia.filas, 12);
    EXPECT_EQ(Agenda::Etiqueta_Dia(1, dia.primera), QStringLiteral("09:30 "));
    EXPECT_EQ(Agenda::Etiqueta_Dia(1, dia.ultima), QStringLiteral("10:25 "));
    EXPECT_EQ(manana[size_t(dia.primera)].Texto, QStringLiteral("Fernández"));
    EXPECT_EQ(manana[size_t(dia.primera + 1)].Texto, QString());
    EXPECT_EQ(manana[size_t(dia.ultima)].ID, 8);
    // The 10:30 row stays free for an appointment starting there.
    EXPECT_EQ(manana[size_t(dia.ultima + 1)].ID, 0);
    EXPECT_EQ(coloreadas(tarde).filas, 0);

    Agenda::Columna semana = Agenda::Columna_Vacia();
    // Set back to 1 because the day drawing has moved it on.
    color = 1;
    Agenda::Dibuja_Cita_Semana(semana, QStringLiteral("Fernández"), QStringLiteral("0930"), 60, 8, color, 35, mideDiez);
    const Tramo s = coloreadas(semana);
    EXPECT_EQ(s.filas, 4);
    EXPECT_EQ(s.primera, 39);
    QStringList trozos;
    for (int f = 39; f <= 42; ++f) {
        trozos << semana[size_t(f)].Texto;
        EXPECT_EQ(semana[size_t(f)].ID, 8);
    }
    // Nine letters at three per row use up three of the four rows; the fourth has no text but
    // still carries the number.
    EXPECT_EQ(trozos, (QStringList {"Fer", "nán", "dez", ""}));
}

// Short appointments: 7 and 8 minutes take 1 and 2 day rows, 0 minutes none but keeps its name
// and number; none of them marks the week.
TEST(AgendaRejillas, CitasCortas)
{
    struct Caso {
        int duracion;
        int filas;
    };
    // Day rows round to the nearest: 7 / 5 = 1.4 gives 1 and 8 / 5 = 1.6 gives 2.
    for (const Caso& c : {Caso {7, 1}, Caso {8, 2}, Caso {0, 0}}) {
        Agenda::Columna manana = Agenda::Columna_Vacia(), tarde = Agenda::Columna_Vacia(), semana = Agenda::Columna_Vacia();
        int color = 1;
        Agenda::Dibuja_Cita_Dia(manana, tarde, QStringLiteral("Ana"), QStringLiteral("0900"), c.duracion, 3, color);
        EXPECT_EQ(coloreadas(manana).filas, c.filas) << c.duracion;
        const auto f = Agenda::Franja_Dia(QStringLiteral("0900"));
        // Holds for 0 minutes too: the start cell gets its name and number while staying
        // uncoloured.
        EXPECT_EQ(manana[size_t(f->Fila)].Texto, QStringLiteral("Ana"));
        EXPECT_EQ(manana[size_t(f->Fila)].ID, 3);
        color = 1;
        Agenda::Dibuja_Cita_Semana(semana, QStringLiteral("Ana"), QStringLiteral("0900"), c.duracion, 3, color, 100, mideDiez);
        // 8 minutes is over half a quarter of an hour and still marks nothing, so the week does
        // not round as the day does.
        EXPECT_EQ(coloreadas(semana).filas, 0) << c.duracion;
        // An appointment that colours no week row does not use up a colour.
        EXPECT_EQ(color, 1);
    }
}

// Three appointments of 30 minutes at 9, 10 and 11: orange, light yellow, light blue by day;
// light blue, orange, light yellow by week.
TEST(AgendaRejillas, ColoresEnTurno)
{
    Agenda::Columna manana = Agenda::Columna_Vacia(), tarde = Agenda::Columna_Vacia(), semana = Agenda::Columna_Vacia();
    // Each view needs its own counter. Both go round the same three colours, but from 1 the day
    // starts with orange and the week with light blue, one step behind.
    int colorDia = 1, colorSemana = 1;
    for (const char* hora : {"0900", "1000", "1100"}) {
        Agenda::Dibuja_Cita_Dia(manana, tarde, QStringLiteral("X"), QString::fromUtf8(hora), 30, 1, colorDia);
        Agenda::Dibuja_Cita_Semana(semana, QStringLiteral("X"), QString::fromUtf8(hora), 30, 1, colorSemana, 100, mideDiez);
    }
    const auto colorDe = [](const Agenda::Columna& c, int fila) { return c[size_t(fila)].Color; };
    EXPECT_EQ(colorDe(manana, Agenda::Franja_Dia(QStringLiteral("0900"))->Fila), kNaranja);
    EXPECT_EQ(colorDe(manana, Agenda::Franja_Dia(QStringLiteral("1000"))->Fila), kAmarillo);
    EXPECT_EQ(colorDe(manana, Agenda::Franja_Dia(QStringLiteral("1100"))->Fila), kAzul);
    EXPECT_EQ(colorDe(semana, Agenda::Fila_Semana(QStringLiteral("0900"))), kAzul);
    EXPECT_EQ(colorDe(semana, Agenda::Fila_Semana(QStringLiteral("1000"))), kNaranja);
    EXPECT_EQ(colorDe(semana, Agenda::Fila_Semana(QStringLiteral("1100"))), kAmarillo);
}

// Two appointments at one start: the one drawn second shows; a week appointment past 23:45 stops
// at the last row.
TEST(AgendaRejillas, SolapadasYFinalDelDia)
{
    Agenda::Columna manana = Agenda::Columna_Vacia(), tarde = Agenda::Columna_Vacia(), semana = Agenda::Columna_Vacia();
    int color = 1;
    Agenda::Dibuja_Cita_Dia(manana, tarde, QStringLiteral("Primera"), QStringLiteral("1000"), 30, 1, color);
    Agenda::Dibuja_Cita_Dia(manana, tarde, QStringLiteral("Segunda"), QStringLiteral("1000"), 30, 2, color);
    const int f = Agenda::Franja_Dia(QStringLiteral("1000"))->Fila;
    EXPECT_EQ(manana[size_t(f)].Texto, QStringLiteral("Segunda"));
    // 30 minutes take six rows, f to f + 5, so the second appointment has replaced the first to
    // its end.
    EXPECT_EQ(manana[size_t(f + 5)].ID, 2);
    Agenda::Dibuja_Cita_Semana(semana, QStringLiteral("Noche"), QStringLiteral("2330"), 60, 4, color, 100, mideDiez);
    // 23:30 is row 23 * 4 + 2 + 1 = 95; an hour would need rows 95 to 98, and only 95 and 96
    // exist.
    EXPECT_EQ(coloreadas(semana).filas, 2);
    EXPECT_EQ(coloreadas(semana).ultima, 96);
}

// The wrap: pieces that fit, the rest empty; a character wider than the column leaves pieces
// empty (and ends).
TEST(AgendaRejillas, TroceaNombre)
{
    EXPECT_EQ(Agenda::Trocea_Nombre(QStringLiteral("Ana"), 2, 35, mideDiez), (QStringList {"Ana", ""}));
    // The number of pieces is the limit: what does not fit in them is dropped.
    EXPECT_EQ(Agenda::Trocea_Nombre(QStringLiteral("Fernández López"), 1, 35, mideDiez), QStringList {"Fer"});
    // One character measures 10 against a width of 5, so no piece can take any text, and the loop
    // must not wait for the name to run out.
    EXPECT_EQ(Agenda::Trocea_Nombre(QStringLiteral("Ana"), 2, 5, mideDiez), (QStringList {"", ""}));
    EXPECT_TRUE(Agenda::Trocea_Nombre(QStringLiteral("Ana"), 0, 35, mideDiez).isEmpty());
}

// A stored duration of any size draws the rows the grids have, from its start to their end, and
// measures the name only for those rows.
TEST(AgendaRejillas, DuracionesEnormesLlenanHastaElFinal)
{
    const struct {
        const char* hora;
        qint32 duracion;
        int filasSemana, ultimaSemana;
        // 0 where the start has no day slot, as for 2330 and 0000. From 09:30, morning row 43, it
        // is 96 - 43 + 1 = 54.
        int filasManana;
    } casos[] = {
        {"0930", 2147483647, 96 - 39 + 1, 96, 96 - Agenda::Franja_Dia(QStringLiteral("0930"))->Fila + 1},
        {"2330", 2147483647, 2, 96, 0},
        {"0000", 2147483647, 96, 96, 0},
        {"0930", 1440, 96 - 39 + 1, 96, 96 - Agenda::Franja_Dia(QStringLiteral("0930"))->Fila + 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.hora) + " " + std::to_string(c.duracion));
        Agenda::Columna manana = Agenda::Columna_Vacia(), tarde = Agenda::Columna_Vacia(), semana = Agenda::Columna_Vacia();
        int color = 1;
        Agenda::Dibuja_Cita_Dia(manana, tarde, QStringLiteral("Larga"), QString::fromLatin1(c.hora), c.duracion, 5, color);
        EXPECT_EQ(coloreadas(manana).filas, c.filasManana);
        // Counts the calls to the measuring function, to bound the work done for a huge duration.
        int medidas = 0;
        color = 1;
        Agenda::Dibuja_Cita_Semana(semana, QStringLiteral("Fernández"), QString::fromLatin1(c.hora), c.duracion, 5, color, 35,
                                   [&medidas](const QString& t) {
                                       ++medidas;
                                       return mideDiez(t);
                                   });
        const Tramo s = coloreadas(semana);
        EXPECT_EQ(s.filas, c.filasSemana);
        EXPECT_EQ(s.ultima, c.ultimaSemana);
        EXPECT_EQ(semana[size_t(s.primera)].Texto, QStringLiteral("Fer"));
        // One appointment moves the colour on by one step, however many rows it fills.
        EXPECT_EQ(color, 2);
        // Holds only if the rows are cut to the grid before the name is wrapped: 2147483647
        // minutes would otherwise ask for over 143 million quarter-hour pieces.
        EXPECT_LE(medidas, 2 * Agenda::kFilas);
    }
}
