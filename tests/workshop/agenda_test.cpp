#include "common/fixtures.h"
#include "workshop/Agenda.h"
#include "workshop/agenda_fixture.h"

class AgendaAjustesTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder m_carpeta;
};

// Six lines, Windows-1252 and CR LF, numbers as settings numbers; read back whole, a comma
// inside the seller's name included.
TEST_F(AgendaAjustesTest, GrabaYLeeSeisLineas)
{
    ASSERT_TRUE(Agenda::Graba_Ajustes_Agenda(QStringLiteral("García, Juan"), QStringLiteral("Diaria"), 12, 20, 33, true));
    EXPECT_EQ(testing_support::readFile(m_carpeta.file(QStringLiteral("frmAgenda.ini"))),
              QByteArray("Garc\xED" "a, Juan\r\nDiaria\r\n 12 \r\n 20 \r\n 33 \r\n 1 \r\n"));
    const auto a = Agenda::Lee_Ajustes_Agenda();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Tecnico, QStringLiteral("García, Juan"));
    EXPECT_EQ(a->Vista, QStringLiteral("Diaria"));
    EXPECT_EQ(a->Fila_Manana, QStringLiteral("12"));
    EXPECT_EQ(a->Fila_Tarde, QStringLiteral("20"));
    EXPECT_EQ(a->Fila_Semana, QStringLiteral("33"));
    EXPECT_EQ(a->Mostrar, QStringLiteral("1"));
    EXPECT_TRUE(Agenda::Inicia_Agenda());
}

// Whether the book opens at start, by the sixth line; a short file repeats its last value.
// A new shop's book (no file) does not open by itself.
TEST_F(AgendaAjustesTest, IniciaAgenda)
{
    EXPECT_FALSE(Agenda::Inicia_Agenda());
    EXPECT_FALSE(Agenda::Lee_Ajustes_Agenda());
    struct Caso {
        QByteArray fichero;
        bool inicia;
    };
    const Caso casos[] = {
        {"\r\nSemanal\r\n 1 \r\n 1 \r\n 33 \r\n 0 \r\n", false},
        {"\r\nSemanal\r\n 1 \r\n 1 \r\n 33 \r\n 1 \r\n", true},
        {"\r\nSemanal\r\n 1 \r\n 1 \r\n 33 \r\n1\r\n", true},
        {"\r\nSemanal\r\n 1 \r\n 1 \r\n 33 \r\n2\r\n", false},
        {"\r\nSemanal\r\n 1 \r\n 1 \r\n 33 \r\nsí\r\n", false},
        {"", false},
        {"Luis\r\nSemanal\r\n 1 \r\n", true},
    };
    for (const Caso& caso : casos) {
        testing_support::writeFile(m_carpeta.file(QStringLiteral("frmAgenda.ini")), caso.fichero);
        EXPECT_EQ(Agenda::Inicia_Agenda(), caso.inicia) << caso.fichero.toStdString();
    }
}

class AgendaLecturaTest : public AgendaTest {};

// A day's appointments by start hour, filtered by exact seller and customer, values bound.
TEST_F(AgendaLecturaTest, CitasDelDia)
{
    cita(2026, 1, "Ana", "Luis", "20260305", "1000", 60);
    cita(2026, 2, "O''Brien", "Luis", "20260305", "0900", 30);
    cita(2026, 3, "Ana", "Marta", "20260305", "0930", 15);
    cita(2026, 4, "Ana", "Luis", "20260306", "0800", 15);
    const auto nombres = [](const std::optional<Agenda::Citas_Del_Dia>& c) {
        QStringList l;
        for (const auto& x : c.value_or(Agenda::Citas_Del_Dia()))
            l << QStringLiteral("%1:%2:%3:%4").arg(x.ID).arg(x.Nombre, x.Hora).arg(x.Duracion);
        return l;
    };
    const QDate dia(2026, 3, 5);
    EXPECT_EQ(nombres(Agenda::Citas_Dia(dia, QString(), QString())),
              (QStringList {"2:O'Brien:0900:30", "3:Ana:0930:15", "1:Ana:1000:60"}));
    EXPECT_EQ(nombres(Agenda::Citas_Dia(dia, QStringLiteral("Luis"), QString())),
              (QStringList {"2:O'Brien:0900:30", "1:Ana:1000:60"}));
    EXPECT_EQ(nombres(Agenda::Citas_Dia(dia, QString(), QStringLiteral("O'Brien"))), QStringList {"2:O'Brien:0900:30"});
    EXPECT_EQ(nombres(Agenda::Citas_Dia(dia, QStringLiteral("Marta"), QStringLiteral("Ana"))), QStringList {"3:Ana:0930:15"});
    EXPECT_TRUE(nombres(Agenda::Citas_Dia(QDate(2030, 1, 1), QString(), QString())).isEmpty());
}

// The day view's read makes a missing table and reads again.
TEST_F(AgendaLecturaTest, SinTablaLaCreaYLeeOtraVez)
{
    ejecuta({"DROP TABLE Cita"}, "2026.mdb");
    const auto citas = Agenda::Citas_Dia(QDate(2026, 3, 5), QString(), QString());
    ASSERT_TRUE(citas);
    EXPECT_TRUE(citas->empty());
    EXPECT_TRUE(abre("2026.mdb")->tableExists(QStringLiteral("Cita")));
}

// A week over two years reads each day from its own year's file.
TEST_F(AgendaLecturaTest, SemanaEntreDosAnos)
{
    cita(2025, 1, "Diciembre", "Luis", "20251231", "1000", 60);
    cita(2026, 1, "Enero", "Luis", "20260102", "1000", 60);
    const auto semana = Agenda::Citas_Semana(QDate(2025, 12, 29), QString(), QString());
    ASSERT_EQ(semana[2].size(), 1u);
    EXPECT_EQ(semana[2][0].Nombre, QStringLiteral("Diciembre"));
    ASSERT_EQ(semana[4].size(), 1u);
    EXPECT_EQ(semana[4][0].Nombre, QStringLiteral("Enero"));
    for (size_t i : {0u, 1u, 3u, 5u, 6u})
        EXPECT_TRUE(semana[i].empty()) << i;
}
