#include "pos/tactil_fixture.h"

#include <QProcess>
#include <QThread>
#include <cstdio>

#include "common/child_process.h"
#include "common/responde_ano.h"
#include "documents/carrera_fixture.h"
#include "foundation/bases.h"
#include "platform/clock.h"

namespace {

const char* const kAnoNuevoCarpeta = "VENDARO_ANO_NUEVO_CARPETA";
using testing_support::RespondeAno;

class AnoNuevoTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        // The template new years' files are made from, and a deleted article's internal number.
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CInt_Arts', 301, '')"});
    }
    // A ticket of one loaf, as the till sets it up and saves it.
    static Tactil::Resultado vende(Tactil::Ticket& t)
    {
        linea(t, "A1", "Pan", 1, 2.5);
        t.Cobro.Pon(1, QStringLiteral("Efectivo"), 2.5);
        return Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0);
    }
    QStringList numeros(int ano)
    {
        return filas(QStringLiteral("SELECT Numero FROM GralTicket WHERE Serie = 'A' ORDER BY Numero"),
                     QStringLiteral("%1.mdb").arg(ano));
    }
};

} // namespace

// A till left open over New Year: the ticket begun in the old year is saved there; the question
// comes once, at that save, and the new year's tickets start from 1. The articles' internal
// number counter never starts again.
TEST_F(AnoNuevoTest, ATillLeftOpenOverNewYearAsksOnceAndStartsAgain)
{
    RespondeAno respuestas;
    Tactil::Ticket t = nuevo();
    EXPECT_EQ(t.Numero_Ticket, 11);
    ASSERT_TRUE(vende(t).ok);
    Tactil::Restaura(t);
    EXPECT_EQ(t.Numero_Ticket, 12);
    platform::Clock::set(QDateTime(QDate(2026, 1, 1), QTime(0, 5)));
    const Tactil::Resultado r = vende(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Numero, 12);
    EXPECT_EQ(respuestas.preguntas, 1);
    for (int i = 0; i < 3; ++i) {
        Tactil::Restaura(t);
        const Tactil::Resultado n = vende(t);
        ASSERT_TRUE(n.ok) << n.error.toStdString();
    }
    EXPECT_EQ(respuestas.preguntas, 1);
    EXPECT_EQ(numeros(2025), (QStringList {QStringLiteral("11"), QStringLiteral("12")}));
    EXPECT_EQ(numeros(2026), (QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = 'CInt_Arts'")),
              QStringList {QStringLiteral("301")});
}

// Run by the test below in two processes at New Year: ten tickets each, a save refused while the
// other till asks the question tried again. Prints how many times this till was asked.
TEST_F(AnoNuevoTest, DISABLED_Caja)
{
    const QString carpeta = qEnvironmentVariable(kAnoNuevoCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the test of two tills at New Year";
    platform::setDataFolder(carpeta);
    platform::Clock::set(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    platform::Database::setBusyTimeout(60000);
    RespondeAno respuestas;
    testing_support::tellReady();
    testing_support::Guarda_Al_Cambiar_De_Ano(respuestas, 10, [&] {
        Tactil::Ticket t = nuevo();
        const Tactil::Resultado r = vende(t);
        return std::pair(r.ok, r.error);
    });
}

// Two tills meet the new year at once: one of them asks, once; no ticket of the new year takes a
// number from before the reset.
TEST_F(AnoNuevoTest, TwoTillsAtNewYearAskOnceAndNoEarlyNumberSurvives)
{
    const auto salidas = carrera::Dos_A_La_Vez(m_carpeta.path(), "AnoNuevoTest.DISABLED_Caja",
                                               {{QString::fromLatin1(kAnoNuevoCarpeta), m_carpeta.path()}});
    ASSERT_EQ(salidas.size(), 2u);
    EXPECT_EQ(testing_support::Preguntas_Contestadas(salidas), 1);
    QStringList esperados;
    for (int n = 1; n <= 20; ++n)
        esperados << QString::number(n);
    EXPECT_EQ(numeros(2026), esperados);
    EXPECT_EQ(filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = 'CInt_Arts'")),
              QStringList {QStringLiteral("301")});
}
