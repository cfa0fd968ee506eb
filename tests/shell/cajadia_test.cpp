/*
 * Checks the opening of the till's day: Abre_Caja_Dia takes the opening cash from "Cierre.ini",
 * adds today's row to Cierre in the year's database and leaves two files in "online/enviar", one
 * deleting that row and one giving its values. The fixture fixes the clock and builds the folders,
 * so that rows, file names and contents can be compared exactly. The sends go through a pending
 * queue in mdOnline, which has to be processed before the clock and the folders go away. The last
 * test starts six processes on one folder to show that the day is still opened once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "foundation/online.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "shell/CajaDia.h"

namespace {

// Today is 5 March 2024; "2024.mdb" has its Cierre table; the replication sender is present.
class CajaDia : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The year picks "2024.mdb", the date becomes Fecha, and date and time together begin the
        // names of the sent files, so the expected texts below depend on this exact moment.
        platform::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
        auto db = platform::Database::create(folder.file(QStringLiteral("2024.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Cierre (Fecha VARCHAR(8), Cant_Ini SINGLE, Cant_Fin SINGLE)")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("online/enviar")));
        QFile exe(programas.file(QStringLiteral("online.exe")));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        // The temporary folders are members and outlive TearDown, so what is still pending is
        // processed while they exist and under the fixed clock. Left in the queue, it would reach
        // the next test.
        mdOnline::Procesa_Pendientes_Online(true);
        platform::Clock::reset();
    }
    // Fecha, Cant_Ini, Cant_Fin of every row.
    QStringList filas()
    {
        QStringList out;
        auto db = platform::Database::open(folder.file(QStringLiteral("2024.mdb")));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Cierre"));
        // Ten digits are asked for because the default six would turn 123456.8 into 123457 and
        // hide how the amount was stored.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << rs->text(QStringLiteral("Fecha")) + u' ' + QString::number(rs->number(QStringLiteral("Cant_Ini")), 'g', 10)
                    + u' ' + QString::number(rs->number(QStringLiteral("Cant_Fin")));
        return out;
    }
    // Sorted by name, which is also the order of writing: the deletion comes first and the values
    // second.
    QStringList envios() { return QDir(folder.file(QStringLiteral("online/enviar"))).entryList(QDir::Files, QDir::Name); }
    QByteArray envio(const QString& nombre)
    {
        return testing_support::readFile(folder.file(QStringLiteral("online/enviar/") + nombre));
    }

    testing_support::TempDataFolder folder;
    testing_support::TempProgramFolder programas;
};

} // namespace

TEST_F(CajaDia, OpensTheDayOnceAndRecordsIt)
{
    // There is no "Cierre.ini" yet, so the call creates it with 0 and opens the day with that
    // amount.
    Principal::Abre_Caja_Dia();
    QFile ini(folder.file(QStringLiteral("Cierre.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("0\r\n"));
    EXPECT_EQ(filas(), QStringList({QStringLiteral("20240305 0 -1")}));

    // The sent text is compared byte for byte, so the small i of Cant_ini matters here, although
    // the column is written Cant_Ini in the values.
    const QByteArray condicion = "Fecha = '20240305' And Cant_ini=0 And Cant_Fin=-1";
    // The name is the clock's 20240305 090000 followed by a two-digit counter, 00 and then 01.
    // Taken in that order the pair leaves one row; the other way round, the deletion would remove
    // the row just added, as both carry the same condition.
    EXPECT_EQ(envios(), QStringList({QStringLiteral("2024030509000000_.onl"), QStringLiteral("2024030509000001_.onl")}));
    EXPECT_EQ(envio(QStringLiteral("2024030509000000_.onl")), "2024.mdb\r\nCierre\r\n" + condicion + "\r\n[Delete]\r\n");
    EXPECT_EQ(envio(QStringLiteral("2024030509000001_.onl")),
              "2024.mdb\r\nCierre\r\n" + condicion + "\r\n[Values]\r\nFecha\r\n20240305\r\nCant_Ini\r\n0\r\nCant_Fin\r\n-1\r\n\r\n");

    // A second call the same day adds nothing and writes nothing.
    Principal::Abre_Caja_Dia();
    EXPECT_EQ(filas().size(), 1);
    EXPECT_EQ(envios().size(), 2);
}

// Spaces around the amount are dropped, a comma ends the number ("12,75" gives 12) and text that
// is no number gives 0. The column is a SINGLE, so 123456.789 is kept as 123456.8. The space
// closing each expected condition stops "12" from matching a longer number.
TEST_F(CajaDia, OpeningCashFromCierreIni)
{
    const struct {
        const char* linea;
        const char* fila;
        const char* condicion;
    } casos[] = {
        {"  125.5  ", "20240305 125.5 -1", "Cant_ini=125.5 "},
        {"12,75", "20240305 12 -1", "Cant_ini=12 "},
        {"caja", "20240305 0 -1", "Cant_ini=0 "},
        {"123456.789", "20240305 123456.8 -1", "Cant_ini=123456.8 "},
    };
    for (const auto& c : casos) {
        // Both the sent files and today's row are cleared, or the day would count as already open
        // and the next amount would never be read.
        QDir(folder.file(QStringLiteral("online/enviar"))).removeRecursively();
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("online/enviar")));
        auto db = platform::Database::open(folder.file(QStringLiteral("2024.mdb")));
        ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Cierre")));
        // Lets go of this connection before the call under test opens the same database.
        db.reset();
        ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("Cierre.ini")), {QString::fromLatin1(c.linea)}));

        Principal::Abre_Caja_Dia();
        EXPECT_EQ(filas(), QStringList({QString::fromLatin1(c.fila)})) << c.linea;
        // The values record finds the row it has just added.
        ASSERT_EQ(envios().size(), 2) << c.linea;
        // The condition carries the stored amount, 123456.8, and not the one typed in the file,
        // which would match no row.
        EXPECT_TRUE(envio(envios().at(1)).contains(c.condicion)) << c.linea;
        EXPECT_EQ(mdOnline::Pendientes_Online(), 0) << c.linea;
    }
}

TEST_F(CajaDia, WithoutTheYearsDatabaseNothingIsWritten)
{
    // The fixture made only the database of 2024. For a year without one, the call neither creates
    // the file nor sends anything.
    platform::Clock::set(QDateTime(QDate(2025, 1, 2), QTime(9, 0, 0)));
    Principal::Abre_Caja_Dia();
    EXPECT_TRUE(envios().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("2025.mdb"))));
}

// Run by the test below in a process of its own: one till opening the day in the folders it is
// given.
TEST(CajaDiaProcesos, DISABLED_Caja)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_CAJADIA_CARPETA");
    // Without the folder in the environment, as when disabled tests are run by hand, there is
    // nothing to work on.
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by VariasCajasAbrenElDiaALaVez";
    platform::setDataFolder(carpeta);
    platform::setProgramFolder(qEnvironmentVariable("VENDARO_CAJADIA_PROGRAMA"));
    platform::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    // Told after the folders and the clock are set and just before the opening, so the parent
    // knows that only the contested part is left.
    testing_support::tellReady();
    Principal::Abre_Caja_Dia();
    // The queue belongs to this process and would be lost with it, so it is processed before the
    // parent counts the files.
    mdOnline::Procesa_Pendientes_Online(true);
    platform::Clock::reset();
}

// Several tills open the day together: today gets one row, recorded once.
TEST_F(CajaDia, VariasCajasAbrenElDiaALaVez)
{
    ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("Cierre.ini")), {QStringLiteral("50")}));
    // The tills read the table once all of them are ready; "2024.mdb" is held for writing until then.
    auto ano = platform::Database::open(folder.file(QStringLiteral("2024.mdb")));
    // Taken before any child starts. Without this hold the first till could finish before the last
    // one began, and they would never compete.
    ASSERT_TRUE(ano && ano->beginWrite());
    QProcess cajas[6];
    for (QProcess& caja : cajas) {
        testing_support::startChildTest(caja, QStringLiteral("CajaDiaProcesos.DISABLED_Caja"),
                                        {{QStringLiteral("VENDARO_CAJADIA_CARPETA"), folder.path()},
                                         {QStringLiteral("VENDARO_CAJADIA_PROGRAMA"), programas.path()}});
        ASSERT_TRUE(caja.waitForStarted());
    }
    for (QProcess& caja : cajas)
        ASSERT_TRUE(testing_support::waitForLine(caja));
    // Nothing was written in the transaction; ending it is what lets the waiting tills go on.
    ASSERT_TRUE(ano->rollback());
    ano.reset();
    for (QProcess& caja : cajas) {
        ASSERT_TRUE(caja.waitForFinished(60000));
        EXPECT_TRUE(testing_support::childPassed(caja));
    }

    // Rows are joined with commas, so a second row from another till would show up in this text.
    // The tills that find the day open send nothing, which leaves the two files of the one that
    // added it.
    EXPECT_EQ(filas().join(u',').toStdString(), "20240305 50 -1");
    EXPECT_EQ(envios().size(), 2);
}
