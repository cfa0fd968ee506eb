/*
 * Runs the appointment logic against year files in a temporary agenda: overlap questions, checks
 * before saving, saving, loading, moving between years, deleting and customer lookup. Rows are
 * mostly planted with the fixture's cita() or plain SQL, then the Citas functions are called and
 * the tables, message boxes or online records are compared. A MessageScript stands in for the
 * user, so its answers must be queued before the call that asks. Appointment numbers are unique
 * only within one year, which is why an ID travels with its year.
 */
#include "platform/messages.h"
#include "workshop/Citas.h"
#include "workshop/agenda_fixture.h"

namespace {

using platform::MsgResult;

// Builds an appointment as the window holds it, with dd/mm/yyyy dates, hh:mm hours and a duration
// text, whereas the fixture's cita() takes the stored forms (20260305, 1000, 60). Fields not given
// here, such as the telephone, keep their defaults.
Citas::Cita nueva(const char* nombre, const char* tecnico, const char* fecha, const char* hora, const char* duracion)
{
    Citas::Cita c;
    c.Nombre = QString::fromUtf8(nombre);
    c.Tecnico = QString::fromUtf8(tecnico);
    c.Fecha = QString::fromUtf8(fecha);
    c.Hora = QString::fromUtf8(hora);
    c.Duracion = QString::fromUtf8(duracion);
    return c;
}

// The end hour is not stored: 11:00 comes from the start 1000 plus 60 minutes. The text is
// compared whole, line break included.
const QString kSolapaAna = QStringLiteral("La cita a dar de alta se solapa con otra cita dada a: Ana el 05/03/2026 en el "
                                          "horario 10:00 a 11:00\n¿Desea no obstante darla de alta?");

} // namespace

class CitasTest : public AgendaTest {};

// Ana with Luis on 05/03/2026 at 10:00 for 60 minutes: overlapping new appointments ask, touching
// ones do not; the same slot asks too; another responsible person is not compared.
TEST_F(CitasTest, Solapamientos)
{
    cita(2026, 1, "Ana", "Luis", "20260305", "1000", 60);
    struct Caso {
        const char* que;
        Citas::Cita c;
        bool pregunta;
    };
    // Two appointments overlap when each starts before the other ends, so an end equal to a start
    // is free: 11:00-12:00 does not meet 10:00-11:00. 09:30-11:30 encloses the stored one and
    // 10:15-10:20 lies inside it, cases that a check of only the start or only the end would miss.
    const Caso casos[] = {
        {"10:30-11:30", nueva("Pepe", "Luis", "05/03/2026", "10:30", "1h"), true},
        {"11:00-12:00", nueva("Pepe", "Luis", "05/03/2026", "11:00", "1h"), false},
        {"09:00-10:00", nueva("Pepe", "Luis", "05/03/2026", "09:00", "1h"), false},
        {"10:00-11:00", nueva("Pepe", "Luis", "05/03/2026", "10:00", "1h"), true},
        {"09:30-11:30", nueva("Pepe", "Luis", "05/03/2026", "09:30", "2h"), true},
        {"10:15-10:20", nueva("Pepe", "Luis", "05/03/2026", "10:15", "5 mins"), true},
        {"otro responsable", nueva("Pepe", "Marta", "05/03/2026", "10:30", "1h"), false},
        {"otro día", nueva("Pepe", "Luis", "06/03/2026", "10:30", "1h"), false},
    };
    for (const Caso& caso : casos) {
        for (const MsgResult respuesta : {MsgResult::Yes, MsgResult::No}) {
            platform::MessageScript guion;
            // The answer is queued only where a question is expected; the other cases must finish
            // without one.
            if (caso.pregunta)
                guion.answer(respuesta);
            // The result is true when the save must be refused. -1 is the number of an appointment
            // not saved yet, so no stored row is left out of the comparison.
            const bool rechaza = Citas::Comprueba_Solapamiento(caso.c, -1, 2026);
            EXPECT_EQ(rechaza, caso.pregunta && respuesta == MsgResult::No) << caso.que;
            if (caso.pregunta) {
                ASSERT_EQ(guion.shown().size(), 1u) << caso.que;
                EXPECT_EQ(guion.shown()[0].text, kSolapaAna) << caso.que;
                EXPECT_EQ(guion.shown()[0].title, QStringLiteral("Atención"));
                EXPECT_EQ(guion.shown()[0].buttons, platform::MsgButtons::YesNo);
                EXPECT_EQ(guion.shown()[0].icon, platform::MsgIcon::Question);
            } else {
                EXPECT_TRUE(guion.shown().empty()) << caso.que;
                // With no question the answer plays no part, so a second round would repeat the
                // first.
                break;
            }
        }
    }
}

// An appointment is not compared with itself, and an end past midnight still overlaps.
TEST_F(CitasTest, SolapamientoPropioYPasadaMedianoche)
{
    cita(2026, 1, "Ana", "Luis", "20260305", "1000", 60);
    // 23:30 plus 60 minutes ends at 00:30 of the next day.
    cita(2026, 2, "Noche", "Luis", "20260305", "2330", 60);
    {
        // The block ends this script before the next one is created. It holds no answers, as no
        // question is due.
        platform::MessageScript guion;
        // 10:30-11:30 would meet the stored 10:00-11:00, but passing number 1 leaves that row out.
        EXPECT_FALSE(Citas::Comprueba_Solapamiento(nueva("Ana", "Luis", "05/03/2026", "10:30", "1h"), 1, 2026));
    }
    platform::MessageScript guion;
    guion.answer(MsgResult::No);
    // 23:45-23:55 falls inside 23:30-24:30. An end wrapped to 00:30 before comparing would look
    // earlier than the start and hide the overlap; only the message shows the wrapped hour, unlike
    // Calcula_Hora_Fin, which gives "24:30".
    EXPECT_TRUE(Citas::Comprueba_Solapamiento(nueva("Pepe", "Luis", "05/03/2026", "23:45", "10 mins"), -1, 2026));
    ASSERT_EQ(guion.texts().size(), 1);
    EXPECT_EQ(guion.texts()[0], QStringLiteral("La cita a dar de alta se solapa con otra cita dada a: Noche el 05/03/2026 "
                                               "en el horario 23:30 a 00:30\n¿Desea no obstante darla de alta?"));
}

// Two overlapped appointments ask twice; No at the second refuses.
TEST_F(CitasTest, CadaSolapadaPreguntaUnaVez)
{
    cita(2026, 1, "Ana", "Luis", "20260305", "1000", 60);
    cita(2026, 2, "Bea", "Luis", "20260305", "1030", 60);
    platform::MessageScript guion;
    // 10:15-11:15 meets both 10:00-11:00 and 10:30-11:30. Yes accepts just the overlap asked about
    // and the search goes on, so the second answer decides the result.
    guion.answer(MsgResult::Yes).answer(MsgResult::No);
    EXPECT_TRUE(Citas::Comprueba_Solapamiento(nueva("Pepe", "Luis", "05/03/2026", "10:15", "1h"), -1, 2026));
    EXPECT_EQ(guion.shown().size(), 2u);
}

// The checks before a save, in order, each with its message and the box that takes the focus.
TEST_F(CitasTest, ValidaCita)
{
    struct Caso {
        Citas::Cita c;
        const char* mensaje;
        Citas::Foco foco;
    };
    // 31/02/2026 has the right shape but is no day of the calendar, so it gets a different message
    // from the empty date, with the same focus.
    const Caso casos[] = {
        {nueva("", "Luis", "05/03/2026", "10:00", "1h"), "No se ha especificado el cliente.", Citas::Foco::Cliente},
        {nueva("Pepe", "Luis", "", "10:00", "1h"), "No se ha indicado la fecha.", Citas::Foco::Fecha},
        {nueva("Pepe", "Luis", "31/02/2026", "10:00", "1h"), "La fecha no es válida.", Citas::Foco::Fecha},
    };
    for (const Caso& caso : casos) {
        platform::MessageScript guion;
        guion.answer(MsgResult::Ok);
        const Citas::Validacion v = Citas::Valida_Cita(caso.c, -1, 2026);
        EXPECT_FALSE(v.ok) << caso.mensaje;
        EXPECT_EQ(v.foco, caso.foco) << caso.mensaje;
        // The first failed check ends the validation: one box, never a series of them.
        ASSERT_EQ(guion.shown().size(), 1u);
        EXPECT_EQ(guion.shown()[0].text, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(guion.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(guion.shown()[0].icon, platform::MsgIcon::Exclamation);
    }
    platform::MessageScript guion;
    EXPECT_TRUE(Citas::Valida_Cita(nueva("Pepe", "Luis", "05/03/2026", "10:00", "1h"), -1, 2026).ok);
}

// A new appointment takes the highest ID plus one (1 in an empty table; a year without a file is
// made); a loaded one is changed in place and keeps the columns the window does not show.
TEST_F(CitasTest, GrabaNuevaYModificada)
{
    // The hour "9:5" is typed without its zeros and must be stored as "0905", the four-digit form
    // used in the table; 1h y 30 mins is stored as 90.
    auto c = nueva("Pepe", "Luis", "05/03/2026", "9:5", "1h y 30 mins");
    c.Telefono = QStringLiteral("600");
    c.Motivo = QStringLiteral("Revisión");
    c.Cif = QStringLiteral("1Z");
    Citas::Resultado r = Citas::Graba_Cita(-1, 2026, c);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.ID, 1);
    EXPECT_EQ(r.Ano, 2026);
    // Direccion was never filled in and is stored as an empty text: a Null would print as "null"
    // in this listing.
    EXPECT_EQ(citas(2026, "ID, Nombre, Tecnico, Telefono, Motivo, Fecha, Hora, Duracion, Cif, Direccion"),
              QStringList {"1|Pepe|Luis|600|Revisión|20260305|0905|90|1Z|"});

    cita(2026, 7, "Ana", "Luis", "20260306", "1000", 60);
    // NSerie and Nota are set by SQL because the save does not write them; they show below whether
    // an update leaves them alone.
    ejecuta({"UPDATE Cita SET NSerie = 'S-1', Nota = 'nota' WHERE ID = 7"}, "2026.mdb");
    auto ana = Citas::Muestra(7, 2026);
    ASSERT_EQ(ana.estado, Citas::Lectura::Leida);
    EXPECT_EQ(ana.cita.Fecha, QStringLiteral("06/03/2026"));
    EXPECT_EQ(ana.cita.Hora, QStringLiteral("10:00"));
    EXPECT_EQ(ana.cita.Duracion, QStringLiteral("1h"));
    ana.cita.Hora = QStringLiteral("11:00");
    // The number and year say which row was loaded; the date still lies in 2026, so the row is
    // updated where it is.
    r = Citas::Graba_Cita(7, 2026, ana.cita);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.ID, 7);
    EXPECT_EQ(citas(2026, "ID, Nombre, Hora, NSerie, Nota"), (QStringList {"1|Pepe|0905|null|null", "7|Ana|1100|S-1|nota"}));

    // Blanco.mdb has to be in the data folder before the save below, which goes to a year that has
    // no file yet.
    ASSERT_TRUE(platform::Database::create(m_carpeta.file(QStringLiteral("Blanco.mdb"))));
    // The year passed is 2026, but the date picks the file: the row lands in 2028 and numbering
    // starts again at 1. The empty hour is stored as "0000" and an empty responsible person is
    // accepted.
    r = Citas::Graba_Cita(-1, 2026, nueva("Eva", "", "01/02/2028", "", "0 mins"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(citas(2028, "ID, Nombre, Tecnico, Hora, Duracion"), QStringList {"1|Eva||0000|0"});
}

// Loading: a missing number or file gives a new appointment; Null start, duration and date get
// their defaults.
TEST_F(CitasTest, MuestraValoresPorDefecto)
{
    // Only ID and name are given, so the other columns are Null when the row is read.
    ejecuta({"INSERT INTO Cita (ID, Nombre) VALUES (3, 'Sin hora')"}, "2026.mdb");
    const auto l = Citas::Muestra(3, 2026);
    ASSERT_EQ(l.estado, Citas::Lectura::Leida);
    // A stored row without an hour shows 12:00, while an appointment started from scratch, as in
    // the 2030 case below, shows 09:00.
    EXPECT_EQ(l.cita.Hora, QStringLiteral("12:00"));
    EXPECT_EQ(l.cita.Duracion, QStringLiteral("1h"));
    EXPECT_EQ(l.cita.Fecha, QStringLiteral("05/03/2026"));
    // The states differ: a year file without that number gives No_Encontrada, a year without any
    // file gives Nueva.
    EXPECT_EQ(Citas::Muestra(4, 2026).estado, Citas::Lectura::No_Encontrada);
    const auto sinBase = Citas::Muestra(3, 2030);
    EXPECT_EQ(sinBase.estado, Citas::Lectura::Nueva);
    EXPECT_EQ(sinBase.cita.Hora, QStringLiteral("09:00"));
    EXPECT_EQ(sinBase.cita.Duracion, QStringLiteral("1h"));
}

// Appointment 5 of 2026 moved into 2027, whose highest is 5: 2027 gets 6 with every column, 2026
// loses 5 and the other 5 is untouched; a delete record for the old key and a change record for
// the new.
TEST_F(CitasTest, MovidaAOtroAno)
{
    // Online records are switched on before the save, since the end of the test compares what it
    // leaves.
    activaOnline();
    cita(2026, 5, "Ana", "Luis", "20260305", "1000", 60);
    cita(2026, 6, "Bea", "Luis", "20260305", "1200", 30);
    ejecuta({"UPDATE Cita SET Marca = 'Seat', Descripcion = 'ruido' WHERE ID = 5"}, "2026.mdb");
    // The number 5 is taken in both years on purpose: a move that kept its number, or deleted by
    // number in the wrong file, would hit this row.
    cita(2027, 5, "Otra", "Marta", "20270110", "0900", 30);
    auto l = Citas::Muestra(5, 2026);
    ASSERT_EQ(l.estado, Citas::Lectura::Leida);
    // Changing the date is all it takes to move the appointment; the save still receives the old
    // number and year to find the row it must remove.
    l.cita.Fecha = QStringLiteral("12/01/2027");
    const Citas::Resultado r = Citas::Graba_Cita(5, 2026, l.cita);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The new number comes from the target year alone: highest 5, plus one. That 2026 also has a 6
    // does not matter.
    EXPECT_EQ(r.ID, 6);
    EXPECT_EQ(r.Ano, 2027);
    EXPECT_EQ(citas(2026), QStringList {"6|Bea|Luis|20260305|1200|30"});
    EXPECT_EQ(citas(2027, "ID, Nombre, Tecnico, Fecha, Hora, Duracion, Marca, Descripcion"),
              (QStringList {"5|Otra|Marta|20270110|0900|30|null|null", "6|Ana|Luis|20270112|1000|60|Seat|ruido"}));
    // The pending records have to be processed first, because the comparison reads the files left
    // in online/enviar.
    mdOnline::Procesa_Pendientes_Online(true);
    EXPECT_EQ(testing_support::folderDump(m_carpeta.file(QStringLiteral("online/enviar"))),
              testing_support::readFile(testing_support::testData(QStringLiteral("cita_movida_online.golden")), "<sin fichero>"));
}

// Deleting takes the first row of that number in the loaded year only, with a delete record.
TEST_F(CitasTest, Borra)
{
    activaOnline();
    cita(2026, 5, "Ana", "Luis", "20260305", "1000", 60);
    cita(2027, 5, "Otra", "Marta", "20270110", "0900", 30);
    ASSERT_TRUE(Citas::Borra_Cita(5, 2026).ok);
    EXPECT_TRUE(citas(2026).isEmpty());
    EXPECT_EQ(citas(2027).size(), 1);
    // Deleting a number that is not there, or -1 for an appointment never saved, succeeds without
    // doing anything.
    ASSERT_TRUE(Citas::Borra_Cita(9, 2026).ok);
    ASSERT_TRUE(Citas::Borra_Cita(-1, 2026).ok);
    // The record names the row by its name, responsible person, date and hour, not by its number.
    // The call receives only number and year, so those values must be read before the row is gone.
    // The two calls that found nothing add no record.
    EXPECT_EQ(registrosOnline(), QStringList {"Cita|Nombre='Ana' AND Tecnico='Luis' AND Fecha='20260305' AND Hora='1000'|[Delete]"});
}

// Lookups bind their values: a name or telephone with a quote finds its customer.
TEST_F(CitasTest, BuscaCliente)
{
    // In SQL a doubled quote stands for one, so the stored values are D'Ors and 6'00.
    ejecuta({"INSERT INTO Clientes (Codigo, Nombre, Calle, CPostal, Población, Provincia, Dni, Tfno1, Tfno2) "
             "VALUES ('9', 'D''Ors', 'Mayor 1', '18001', 'Granada', 'Granada', '1Z', '958', '6''00')"});
    const auto datos = Citas::Busca_Cliente_Nombre(QStringLiteral("D'Ors"));
    ASSERT_TRUE(datos);
    EXPECT_EQ(datos->Calle, QStringLiteral("Mayor 1"));
    EXPECT_EQ(datos->Poblacion, QStringLiteral("Granada"));
    EXPECT_EQ(datos->CPostal, QStringLiteral("18001"));
    EXPECT_EQ(datos->Dni, QStringLiteral("1Z"));
    // The telephone returned is Tfno1, though the search by telephone below also matches Tfno2.
    EXPECT_EQ(datos->Telefono, QStringLiteral("958"));
    EXPECT_FALSE(Citas::Busca_Cliente_Nombre(QStringLiteral("Nadie")));
    EXPECT_EQ(Citas::Busca_Cliente_Telefono(QStringLiteral("6'00")).value_or(QString()), QStringLiteral("D'Ors"));
    // An empty telephone finds nobody, so clearing the box does not bring up some customer.
    EXPECT_FALSE(Citas::Busca_Cliente_Telefono(QString()));
}

// Across midnight, saved through the program's own save: 23:00-01:00 meets the next morning's
// 00:30, also when the next morning is in the next year's file; the night before's late
// appointment meets an early one.
TEST_F(CitasTest, SolapamientoEntreDias)
{
    // A failed ASSERT leaves only this lambda, not the test, and needs it to return void. The year
    // passed is 0 because a new appointment's file is chosen by its date.
    const auto graba = [](const char* nombre, const char* fecha, const char* hora, const char* duracion) {
        const Citas::Resultado r = Citas::Graba_Cita(-1, 0, nueva(nombre, "Luis", fecha, hora, duracion));
        ASSERT_TRUE(r.ok) << nombre;
    };
    graba("Temprano", "06/03/2026", "00:30", "30 mins");
    graba("Nochevieja", "31/12/2026", "23:00", "2h");
    graba("Tarde", "04/03/2026", "23:30", "1h");
    struct Caso {
        const char* que;
        Citas::Cita c;
        const char* mensaje;   // null: no question
    };
    // Each expected message names one appointment, with the day it starts on. 05/03 23:00 + 2h
    // runs to 01:00 on the 6th and meets Temprano, but not Tarde, which ended at 00:30 on the 5th.
    // With 1h it ends at 00:00, half an hour before Temprano. The new year case is searched from
    // 2027 but must find a row in the 2026 file.
    const Caso casos[] = {
        {"hasta la 01:00 del día siguiente", nueva("Pepe", "Luis", "05/03/2026", "23:00", "2h"),
         "Temprano el 06/03/2026 en el horario 00:30 a 01:00"},
        {"de madrugada tras la noche anterior", nueva("Pepe", "Luis", "05/03/2026", "00:00", "15 mins"),
         "Tarde el 04/03/2026 en el horario 23:30 a 00:30"},
        {"año nuevo", nueva("Pepe", "Luis", "01/01/2027", "00:15", "15 mins"),
         "Nochevieja el 31/12/2026 en el horario 23:00 a 01:00"},
        {"termina a medianoche", nueva("Pepe", "Luis", "05/03/2026", "23:00", "1h"), nullptr},
        {"otro responsable", nueva("Pepe", "Marta", "05/03/2026", "23:00", "2h"), nullptr},
    };
    for (const Caso& caso : casos) {
        platform::MessageScript guion;
        if (caso.mensaje)
            guion.answer(MsgResult::No);
        // The queued answer is No, so a refusal is expected exactly where a question is.
        EXPECT_EQ(Citas::Comprueba_Solapamiento(caso.c, -1, 0), caso.mensaje != nullptr) << caso.que;
        if (caso.mensaje) {
            ASSERT_EQ(guion.texts().size(), 1) << caso.que;
            EXPECT_EQ(guion.texts()[0], QStringLiteral("La cita a dar de alta se solapa con otra cita dada a: ")
                                            + QString::fromUtf8(caso.mensaje)
                                            + QStringLiteral("\n¿Desea no obstante darla de alta?"))
                << caso.que;
        }
    }
}
