#include "tactil_fixture.h"

#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "common/child_process.h"
#include "dialogs/Monedas.h"

namespace {

const char* const kCarpeta = "VENDARO_CAJA_CARPETA";
const char* const kTickets = "VENDARO_CAJA_TICKETS";

} // namespace

// Run by the tests below in a process of its own: a till saving tickets on the data folder it is
// given, so many (or, without a count, until it is killed).
TEST(TactilProcesos, DISABLED_Caja)
{
    const QString carpeta = qEnvironmentVariable(kCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the tests of two tills";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(120000);
    const int cuantos = qEnvironmentVariableIntValue(kTickets);
    testing_support::tellReady();
    for (int i = 0; cuantos == 0 || i < cuantos; ++i) {
        Tactil::Ticket t = ticketDeCaja(cuantos == 0 ? 1 + i % 3 : 1);
        const Tactil::Resultado r = Tactil::Graba_Ticket(t, cuantos == 0 ? QStringLiteral("Pendiente") : QStringLiteral("Efectivo"), 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
}

namespace {

class TactilProcesosTest : public TactilTest {
protected:
    void arranca(QProcess& caja, int tickets)
    {
        testing_support::startChildTest(caja, "TactilProcesos.DISABLED_Caja",
                                        {{kCarpeta, m_carpeta.path()}, {kTickets, QString::number(tickets)}});
        ASSERT_TRUE(caja.waitForStarted());
    }
};

// Two tills save 200 tickets each, all proposed under the same number: every ticket gets a
// number of its own and the stock falls by exactly one unit a ticket.
TEST_F(TactilProcesosTest, DosCajasNuncaCompartenNumero)
{
    auto db = abre();
    ASSERT_TRUE(db->beginWrite());   // both start together
    QProcess cajas[2];
    for (QProcess& caja : cajas)
        arranca(caja, 200);
    for (QProcess& caja : cajas)
        ASSERT_TRUE(testing_support::waitForLine(caja));
    ASSERT_TRUE(db->rollback());
    db.reset();
    for (QProcess& caja : cajas) {
        ASSERT_TRUE(caja.waitForFinished(300000));
        EXPECT_TRUE(testing_support::childPassed(caja));
    }
    EXPECT_EQ(filas("SELECT count(DISTINCT Numero), count(*), min(Numero), max(Numero) FROM GralTicket", "2025.mdb"),
              QStringList {"400|400|11|410"});
    EXPECT_EQ(filas("SELECT count(DISTINCT Numero), count(*) FROM DetTicket", "2025.mdb"), QStringList {"400|400"});
    EXPECT_EQ(existencias("A1"), "-350");
    EXPECT_EQ(contador(), "410");
}

// A till killed at random moments while it saves: every stored ticket has all its lines, and the
// stock, the counter and the balance match the stored tickets exactly.
TEST_F(TactilProcesosTest, UnaCajaMatadaNoDejaMediasGrabaciones)
{
    for (int vez = 0; vez < 20; ++vez) {
        QProcess caja;
        arranca(caja, 0);
        ASSERT_TRUE(testing_support::waitForLine(caja));
        QThread::msleep(20 + QRandomGenerator::global()->bounded(200));
        ::kill(pid_t(caja.processId()), SIGKILL);
        ASSERT_TRUE(caja.waitForFinished(30000));
    }
    const QStringList resumen =
        filas("SELECT count(*), sum(TotalMon1), max(Numero) FROM GralTicket", "2025.mdb");
    ASSERT_EQ(resumen.size(), 1);
    const QStringList partes = resumen[0].split(u'|');
    ASSERT_GT(partes[0].toInt(), 0);
    // Each ticket holds as many lines as its total says (2.50 a line).
    EXPECT_EQ(filas("SELECT count(*) FROM GralTicket g WHERE (SELECT count(*) FROM DetTicket d WHERE d.Numero = g.Numero "
                    "AND d.Serie = g.Serie) * 2.5 <> g.TotalMon1",
                    "2025.mdb"),
              QStringList {"0"});
    const double vendido = partes[1].toDouble();
    const QString lineas = filas("SELECT count(*) FROM DetTicket", "2025.mdb").value(0);
    EXPECT_DOUBLE_EQ(vendido, lineas.toDouble() * 2.5);
    EXPECT_EQ(existencias("A1"), QString::number(50 - lineas.toInt()));
    EXPECT_EQ(contador(), partes[2]);
    EXPECT_NEAR(saldo("García López").toDouble(), 120 + vendido, 0.01);
}

} // namespace
