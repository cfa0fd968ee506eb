#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <csignal>

#include "common/child_process.h"
#include "workshop/Citas.h"
#include "workshop/agenda_fixture.h"

namespace {

// Where the appointment "Mover" lives now: year and ID (0 when nowhere).
std::pair<int, int> citasDondeEsta()
{
    for (int ano : {2026, 2027}) {
        auto db = platform::Database::open(platform::dataFolder() + QStringLiteral("/%1.mdb").arg(ano));
        const QVariant id = db ? db->scalar(QStringLiteral("SELECT ID FROM Cita WHERE Nombre = 'Mover'")) : QVariant();
        if (id.isValid() && !id.isNull())
            return {ano, id.toInt()};
    }
    return {0, 0};
}

class CitasProcesosTest : public AgendaTest {
protected:
    void arranca(QProcess& p, const char* modo)
    {
        testing_support::startChildTest(p, "CitasProcesos.DISABLED_Graba",
                                        {{"VENDARO_CITAS_CARPETA", m_carpeta.path()}, {"VENDARO_CITAS_MODO", modo}});
        ASSERT_TRUE(p.waitForStarted());
    }
};

} // namespace

// Run by the tests below in a process of its own: "mueve" moves "Mover" between 2026 and 2027
// until it is killed; "nuevas" saves 100 new appointments into 2026.
TEST(CitasProcesos, DISABLED_Graba)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_CITAS_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by CitasProcesosTest";
    platform::setDataFolder(carpeta);
    platform::Database::setBusyTimeout(120000);
    testing_support::tellReady();
    Citas::Cita c;
    c.Tecnico = QStringLiteral("Luis");
    c.Hora = QStringLiteral("10:00");
    c.Duracion = QStringLiteral("1h");
    if (qEnvironmentVariable("VENDARO_CITAS_MODO") == QLatin1String("mueve")) {
        c.Nombre = QStringLiteral("Mover");
        for (;;) {
            const auto [ano, id] = citasDondeEsta();
            ASSERT_NE(ano, 0);
            c.Fecha = ano == 2026 ? QStringLiteral("12/01/2027") : QStringLiteral("05/03/2026");
            ASSERT_TRUE(Citas::Graba_Cita(id, ano, c).ok);
        }
    }
    c.Fecha = QStringLiteral("05/03/2026");
    for (int i = 0; i < 100; ++i) {
        c.Nombre = QStringLiteral("P%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        ASSERT_TRUE(Citas::Graba_Cita(-1, 2026, c).ok);
    }
}

// Killed at 20 random moments while moving an appointment between two years: it lives in exactly
// one of them, and the other appointment numbered 5 is never touched.
TEST_F(CitasProcesosTest, MovidaMatadaViveEnUnSoloAno)
{
    cita(2026, 5, "Mover", "Luis", "20260305", "1000", 60);
    cita(2027, 5, "Otra", "Marta", "20270110", "0900", 30);
    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        QProcess p;
        arranca(p, "mueve");
        ASSERT_TRUE(testing_support::waitForLine(p));
        QThread::msleep(QRandomGenerator::global()->bounded(0, 150));
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(30000));
        const int veces = filas("SELECT COUNT(*) FROM Cita WHERE Nombre = 'Mover'", "2026.mdb").value(0).toInt()
            + filas("SELECT COUNT(*) FROM Cita WHERE Nombre = 'Mover'", "2027.mdb").value(0).toInt();
        EXPECT_EQ(veces, 1);
        EXPECT_EQ(filas("SELECT ID, Nombre FROM Cita WHERE Nombre <> 'Mover'", "2027.mdb"), QStringList {"5|Otra"});
    }
}

// Two tills saving 100 new appointments each into one year: 200 different numbers.
TEST_F(CitasProcesosTest, DosCajasNumerosDistintos)
{
    QProcess cajas[2];
    for (QProcess& c : cajas)
        arranca(c, "nuevas");
    for (QProcess& c : cajas) {
        ASSERT_TRUE(c.waitForFinished(300000));
        EXPECT_TRUE(testing_support::childPassed(c));
    }
    const QStringList ids = filas("SELECT ID FROM Cita", "2026.mdb");
    EXPECT_EQ(ids.size(), 200);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 200);
}
