#include "pos/tactil_fixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <iostream>

#include "common/child_process.h"
#include "documents/Graba_Documento.h"
#include "foundation/bases.h"
#include "foundation/revision_bases.h"
#include "platform/folder_lock.h"
#include "platform/messages.h"
#include "shell/Bienv.h"

namespace {

const char* const kArranqueCarpeta = "VENDARO_ARRANQUE_CARPETA";

// The files of the folder that a write over several databases leaves when it is cut short.
QStringList diarios(const QString& carpeta)
{
    QStringList r = QDir(carpeta).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    r.sort();
    return r;
}

// An invoice of series A with one unit of A1 at 2.50, proposed under number 11.
Universal::Documento_Grabar facturaDeCaja()
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Fact");
    d.doc.Serie = QStringLiteral("A");
    d.doc.Numero = 11;
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.Corrector = 1;
    d.doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("1"),
                            QStringLiteral("2.50"), QString(), QStringLiteral("2.50"), QString(), QStringLiteral("21")});
    d.Total = QStringLiteral("2.50");
    return d;
}

} // namespace

// Run by the tests below in a process of its own, on the data folder it is given: "tienda" saves
// tickets and invoices one after the other until it is killed; "ocupa" only holds the folder as
// a running program does.
TEST(ArranqueProcesos, DISABLED_Tienda)
{
    const QString carpeta = qEnvironmentVariable(kArranqueCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the tests of the start";
    platform::setDataFolder(carpeta);
    ASSERT_TRUE(platform::shareDataFolder());
    if (qEnvironmentVariable("VENDARO_ARRANQUE_MODO") == QLatin1String("ocupa")) {
        testing_support::tellReady();
        for (;;)
            QThread::sleep(1);
    }
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Tasas_Impuestos = {0, 21, 5.2f};
    platform::Database::setBusyTimeout(120000);
    testing_support::tellReady();
    for (int i = 0;; ++i) {
        Tactil::Ticket t = ticketDeCaja(1 + i % 3);
        const Tactil::Resultado r = Tactil::Graba_Ticket(t, QStringLiteral("Pendiente"), 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto f = Universal::Graba_Documento(facturaDeCaja());
        ASSERT_TRUE(f.ok) << f.error.toStdString();
    }
}

namespace {

class ArranqueProcesosTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 10, 'A')"});
    }
    void arranca(QProcess& p, const char* modo)
    {
        testing_support::startChildTest(p, "ArranqueProcesos.DISABLED_Tienda",
                                        {{kArranqueCarpeta, m_carpeta.path()},
                                         {QStringLiteral("VENDARO_ARRANQUE_MODO"), QString::fromLatin1(modo)}});
        ASSERT_TRUE(p.waitForStarted());
    }
    QString contadorDe(const char* tipo)
    {
        return filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = '%1' AND Serie = 'A'")
                         .arg(QString::fromLatin1(tipo)))
            .value(0);
    }
};

// A shop killed at 50 random moments while it saves tickets and invoices (each a write over
// "Ventas.mdb" and the year's file), then a start: no journal of a cut write is left, and the
// stored documents, the stock and the counters agree.
TEST_F(ArranqueProcesosTest, UnaTiendaMatadaYUnArranqueNoDejanDiarios)
{
    for (int vez = 0; vez < 50; ++vez) {
        QProcess tienda;
        arranca(tienda, "tienda");
        ASSERT_TRUE(testing_support::waitForLine(tienda));
        QThread::msleep(QRandomGenerator::global()->bounded(250));
        ::kill(pid_t(tienda.processId()), SIGKILL);
        ASSERT_TRUE(tienda.waitForFinished(30000));
    }
    std::cout << "left by the kills: " << diarios(m_carpeta.path()).join(u' ').toStdString() << '\n';
    {
        platform::MessageScript sinMensajes;
        EXPECT_TRUE(Bienv::Prepara_Bases({}));
    }
    EXPECT_EQ(diarios(m_carpeta.path()), QStringList());

    // Each ticket holds as many lines as its total says (2.50 a line); each invoice its line.
    EXPECT_EQ(filas("SELECT count(*) FROM GralTicket g WHERE (SELECT count(*) FROM DetTicket d WHERE d.Numero = g.Numero "
                    "AND d.Serie = g.Serie) * 2.5 <> g.TotalMon1",
                    "2025.mdb"),
              QStringList {"0"});
    EXPECT_EQ(filas("SELECT count(*) FROM GralFact g WHERE (SELECT count(*) FROM DetFact d WHERE d.Numero = g.Numero "
                    "AND d.Serie = g.Serie) <> 1",
                    "2025.mdb"),
              QStringList {"0"});
    const int lineasTicket = filas("SELECT count(*) FROM DetTicket", "2025.mdb").value(0).toInt();
    const int facturas = filas("SELECT count(*) FROM GralFact", "2025.mdb").value(0).toInt();
    ASSERT_GT(lineasTicket, 0);
    EXPECT_EQ(existencias("A1"), QString::number(50 - lineasTicket - facturas));
    EXPECT_EQ(contadorDe("Ticket"), filas("SELECT max(Numero) FROM GralTicket", "2025.mdb").value(0));
    EXPECT_EQ(contadorDe("Fact"), facturas == 0 ? QStringLiteral("10")
                                                : filas("SELECT max(Numero) FROM GralFact", "2025.mdb").value(0));
}

// The start's database check and clean-up are left to the program that holds the data folder
// first: another program on the same folder stops them; the same program file running on
// another shop's folder does not.
TEST_F(ArranqueProcesosTest, OtraInstanciaEsOtroProgramaEnLaCarpetaDeDatos)
{
    const QString huerfano = QStringLiteral("Ventas.mdb-mj0A1B2C3D4");
    const struct {
        const char* caso;
        bool otroAqui;
        bool otroEnOtraCarpeta;
        bool revisa;
    } casos[] = {
        {"alone", false, false, true},
        {"the same program on another shop's folder", false, true, true},
        {"another program on this folder", true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* f : {"Ventas.001", "Ventas.002", "2025.001", "2025.002"})
            QFile::remove(m_carpeta.file(QString::fromLatin1(f)));
        testing_support::writeFile(m_carpeta.file(huerfano), "huérfano");
        testing_support::TempDataFolder otra;
        QProcess otro;
        if (c.otroAqui || c.otroEnOtraCarpeta) {
            testing_support::startChildTest(otro, "ArranqueProcesos.DISABLED_Tienda",
                                            {{kArranqueCarpeta, c.otroAqui ? m_carpeta.path() : otra.path()},
                                             {QStringLiteral("VENDARO_ARRANQUE_MODO"), QStringLiteral("ocupa")}});
            ASSERT_TRUE(testing_support::waitForLine(otro));
        }
        platform::setDataFolder(m_carpeta.path());
        {
            platform::MessageScript sinMensajes;
            EXPECT_TRUE(Bienv::Prepara_Bases({}));
        }
        // The copies are left for after the main window shows, only when this program checks.
        EXPECT_EQ(Bienv::Toma_Copia_Pendiente(), c.revisa);
        if (c.revisa)
            Principal::Copia_Bases_Cambiadas();
        EXPECT_EQ(QFile::exists(m_carpeta.file(QStringLiteral("Ventas.001"))), c.revisa);
        EXPECT_EQ(QFile::exists(m_carpeta.file(huerfano)), !c.revisa);
        if (otro.state() != QProcess::NotRunning) {
            ::kill(pid_t(otro.processId()), SIGKILL);
            otro.waitForFinished(30000);
        }
    }
}

} // namespace
