#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "cash/Cierre2.h"
#include "common/child_process.h"
#include "common/golden.h"
#include "dialogs/Monedas.h"
#include "masters/clientes_fixture.h"

namespace {

// Today's first closing computed by other processes: 15 May 2025, banks "Caja" and "Banco Sur",
// no bank marked in "IniCierres.ini" (their opening balances are stored), the counter at 41.
class CierreProcesosTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        ejecuta({"INSERT INTO Bancos (Nombre) VALUES ('Caja')", "INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CierreCont', 41, '')"});
        escribe("IniCierres.ini", "Caja\r\n0\r\nBanco Sur\r\n0\r\nCobro total\r\n1\r\nCierre albaranes\r\n0\r\n");
        auto db = abre("2025.mdb");
        platform::Transaction t(*db);
        for (int n = 1; n <= 3000; ++n)
            ASSERT_TRUE(db->execute("INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (?, 'A', ?, ?, 1.25)",
                                    {n, QStringLiteral("2025-%1-10 10:00:00").arg(1 + n % 5, 2, 10, QChar(u'0')),
                                     n % 2 ? "1Efectivo" : "1Tarjeta"}));
        ASSERT_TRUE(t.commit());
    }
    // The state left: closing rows, counter, and opening balances stored for today.
    QString estado()
    {
        return QStringLiteral("%1/%2/%3")
            .arg(filas("SELECT Fecha || ':' || NumCierre FROM NumCierres", "2025.mdb").join(u','))
            .arg(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'CierreCont'").join(u','))
            .arg(filas("SELECT Banco || ':' || printf('%.2f', Saldo) FROM Saldo WHERE Fecha = '20250515' ORDER BY Banco", "2025.mdb").join(u','));
    }
    void arranca(QProcess& p, int veces)
    {
        testing_support::startChildTest(p, "CierreProcesos.DISABLED_Calcula",
                                        {{"VENDARO_CIERRE_CARPETA", m_carpeta.path()},
                                         {"VENDARO_CIERRE_VECES", QString::number(veces)}});
        ASSERT_TRUE(p.waitForStarted());
    }
};

const char* const kAntes = "/41/";
const char* const kDespues = "20250515:42/42/Banco Sur:1875.00,Caja:1875.00";

} // namespace

// Run by the tests below in a process of its own: computes today's closing a number of times
// (0: until it is killed).
TEST(CierreProcesos, DISABLED_Calcula)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_CIERRE_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by CierreProcesosTest";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(120000);
    testing_support::tellReady();
    const int veces = qEnvironmentVariableIntValue("VENDARO_CIERRE_VECES");
    for (int i = 0; veces == 0 || i < veces; ++i) {
        const auto r = Cierre2::Cierre(QDate(2025, 5, 15), std::nullopt);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        ASSERT_EQ(r.Numero_Cierre, "42");
    }
}

// Killed at random moments while computing today's first closing: the number, the counter and
// the stored balances are there all together or not at all.
TEST_F(CierreProcesosTest, MatadoTodoONada)
{
    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        ejecuta({"DELETE FROM NumCierres", "DELETE FROM Saldo"}, "2025.mdb");
        ejecuta({"UPDATE Contadores SET Contador = 41 WHERE Nombre_Form = 'CierreCont'"});
        QProcess p;
        arranca(p, 0);
        ASSERT_TRUE(testing_support::waitForLine(p));
        QThread::msleep(QRandomGenerator::global()->bounded(0, 120));
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString e = estado();
        EXPECT_TRUE(e == QLatin1String(kAntes) || e == QLatin1String(kDespues)) << e.toStdString();
    }
}

// Two tills computing today's closing 100 times each share one number and store one balance
// per bank.
TEST_F(CierreProcesosTest, DosCajasCompartenNumero)
{
    QProcess cajas[2];
    for (QProcess& c : cajas)
        arranca(c, 100);
    for (QProcess& c : cajas) {
        ASSERT_TRUE(c.waitForFinished(300000));
        EXPECT_TRUE(testing_support::childPassed(c));
    }
    EXPECT_EQ(estado(), QLatin1String(kDespues));
}
