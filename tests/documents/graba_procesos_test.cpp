/*
 * Checks that a save leaves no partial state when its process is killed, and that two processes
 * can number one series at once. The disabled test is the work of the child processes; the parent
 * starts it with a folder and a mode in the environment, so both sides use the same database
 * files. In the kill tests the child reports from the pause hook, and the parent waits for that
 * line before killing it and reading the tables.
 */
#include "graba_fixture.h"

#include <QThread>
#include <csignal>

#include "carrera_fixture.h"
#include "common/child_process.h"
#include "dialogs/Monedas.h"

namespace {

const char* const kGrabaCarpeta = "VENDARO_GRABA_CARPETA";
const char* const kGrabaModo = "VENDARO_GRABA_MODO";

// An invoice of `lineas` lines of one unit of `codigo`.
Universal::Documento_Grabar facturaDeProceso(int lineas, const char* codigo, qint32 numero)
{
    // For 300 lines the total is 1.2 * 300, written as "360.00".
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Fact");
    d.doc.Serie = QStringLiteral("A");
    d.doc.Numero = numero;
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.Corrector = 1;
    for (int i = 0; i < lineas; ++i)
        d.doc.Lineas.push_back({QString::number(i + 1), QString::fromLatin1(codigo), QStringLiteral("Art"), QStringLiteral("1"),
                                QStringLiteral("1.20"), QString(), QStringLiteral("1.20"), QString(), QStringLiteral("10")});
    d.Total = QString::number(1.2 * lineas, 'f', 2);
    return d;
}

} // namespace

// Run by the tests below in a process of its own: "nuevo" and "regrabado" save a 300-line invoice
// and stop for good after 150 lines (the parent kills them there); "lote" saves 150 invoices.
TEST(GrabaProcesos, DISABLED_Guardado)
{
    // Without the folder variable the test skips before it touches any data, as when disabled
    // tests are run by hand.
    const QString carpeta = qEnvironmentVariable(kGrabaCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the tests of saving processes";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    // Two minutes, in milliseconds: a process that finds the database locked by the other waits
    // instead of failing its save.
    platform::Database::setBusyTimeout(120000);
    const QString modo = qEnvironmentVariable(kGrabaModo);
    if (modo == QLatin1String("lote")) {
        testing_support::tellReady();
        for (int i = 0; i < 150; ++i) {
            // Every invoice asks for number 1, so the distinct numbers the parent expects have to
            // come from the save itself.
            const auto r = Universal::Graba_Documento(facturaDeProceso(1, "B2", 1));
            ASSERT_TRUE(r.ok) << r.error.toStdString();
        }
        return;
    }
    // Stopping inside the hook holds the save open at a known line, so the kill always lands in
    // the middle of it.
    Universal::Pausa_Grabacion() = [](int linea) {
        if (linea == 150) {
            testing_support::tellReady();
            for (;;)
                QThread::sleep(1);
        }
    };
    Universal::Documento_Grabar d = facturaDeProceso(300, "A1", 11);
    if (modo == QLatin1String("regrabado")) {
        // Number, series and year match the invoice the parent saved beforehand, which makes this
        // a second save of it.
        d.ID_Actual = 11;
        d.Serie_Cargada = QStringLiteral("A");
        d.Ano_Actual = 2025;
    }
    Universal::Graba_Documento(d);
    ADD_FAILURE() << "the save went past its stop";
}

namespace {

class GrabaProcesosTest : public GrabaDocumentoTest {
protected:
    void arranca(QProcess& p, const char* modo)
    {
        testing_support::startChildTest(p, "GrabaProcesos.DISABLED_Guardado",
                                        {{kGrabaCarpeta, m_carpeta.path()}, {kGrabaModo, QString::fromLatin1(modo)}});
        ASSERT_TRUE(p.waitForStarted());
    }
    void mataAMitad(const char* modo)
    {
        QProcess p;
        arranca(p, modo);
        ASSERT_TRUE(testing_support::waitForLine(p));
        ::kill(pid_t(p.processId()), SIGKILL);
        // Once the process has ended, its file locks are gone and the parent can read the tables.
        ASSERT_TRUE(p.waitForFinished(30000));
    }
};

// A save killed half-way through its lines leaves the previous state, new or re-saved.
TEST_F(GrabaProcesosTest, UnGuardadoMatadoNoDejaNada)
{
    mataAMitad("nuevo");
    EXPECT_EQ(cabeceras("Fact"), QStringList());
    EXPECT_EQ(lineas("Fact"), QStringList());
    EXPECT_EQ(existencias("A1"), "20");
    EXPECT_EQ(contador(), "10");

    // Three units take the stock from 20 to 17 and the counter from 10 to 11. The killed save
    // would have put 300 lines in place of this one, so these values must survive unchanged.
    ASSERT_TRUE(graba(documento("Fact", 3)).ok);
    mataAMitad("regrabado");
    EXPECT_EQ(cabeceras("Fact", "Numero, Serie, TotalMon1"), QStringList {"11|A|7.5"});
    EXPECT_EQ(lineas("Fact"), QStringList {"11|A|A1|3"});
    EXPECT_EQ(existencias("A1"), "17");
    EXPECT_EQ(contador(), "11");
}

// Two processes save 150 new invoices each into one series: numbers 1 to 300, no gap, no repeat.
TEST_F(GrabaProcesosTest, DosProcesosNumeranSinHuecos)
{
    // With no counter row the series starts at 1, not after the seeded 10.
    ejecuta({"DELETE FROM Contadores WHERE Nombre_Form = 'Fact'"});
    carrera::Dos_A_La_Vez(m_carpeta.path(), "GrabaProcesos.DISABLED_Guardado",
                          {{kGrabaCarpeta, m_carpeta.path()}, {kGrabaModo, QStringLiteral("lote")}}, 300000);
    // 300 distinct numbers between 1 and 300 leave no room for a gap or a repeat.
    EXPECT_EQ(filas("SELECT count(DISTINCT Numero), count(*), min(Numero), max(Numero) FROM GralFact", "2025.mdb"),
              QStringList {"300|300|1|300"});
    EXPECT_EQ(filas("SELECT count(*) FROM DetFact", "2025.mdb"), QStringList {"300"});
    EXPECT_EQ(contador(), "300");
    // 1000 less 300 single units; a lost stock update would leave more than 700.
    EXPECT_EQ(existencias("B2"), "700");
}

} // namespace
