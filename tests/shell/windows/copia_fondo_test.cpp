#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "foundation/revision_bases.h"
#include "platform/database.h"
#include "platform/files.h"
#include "shell/windows/copia_fondo.h"

using namespace Principal;
using testing_support::TempDataFolder;

namespace {

const QString kBase = QStringLiteral("2030.mdb");

// Rows of table T of a database, -1 when it cannot be read.
int filas(const QString& ruta)
{
    auto db = platform::Database::open(ruta);
    if (!db)
        return -1;
    auto rs = db->openRecordset(QStringLiteral("SELECT count(*) AS N FROM T"));
    return rs && !rs->eof() ? int(rs->number(QStringLiteral("N"))) : -1;
}

void anade(const QString& ruta, int n)
{
    auto db = platform::Database::open(ruta);
    ASSERT_TRUE(db);
    platform::Transaction t(*db);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T (V) VALUES (?)"), {QString(200, u'x')}));
    ASSERT_TRUE(t.commit());
}

// A yearly file of `n` rows copied twice ("001" of n + 1 rows, "002" of n), then one more row:
// the copy the child makes takes it from n + 1 to n + 2 rows.
void preparaCopias(const TempDataFolder& folder, int n)
{
    const QString ruta = folder.file(kBase);
    {
        auto db = platform::Database::create(ruta);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (V VARCHAR(255))")));
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE GralFact (Numero LONG)")));
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE DetFact (Numero LONG)")));
    }
    anade(ruta, n);
    Copia_Bases_Cambiadas();
    anade(ruta, 1);
    Copia_Bases_Cambiadas();
    anade(ruta, 1);
    ASSERT_EQ(filas(folder.file(QStringLiteral("2030.001"))), n + 1);
    ASSERT_EQ(filas(folder.file(QStringLiteral("2030.002"))), n);
}

// Both copies whole and sound, each the state it held before or the one after.
void esperaCopiasEnteras(const TempDataFolder& folder, int n)
{
    const int uno = filas(folder.file(QStringLiteral("2030.001")));
    const int dos = filas(folder.file(QStringLiteral("2030.002")));
    EXPECT_TRUE(uno == n + 1 || uno == n + 2) << uno;
    EXPECT_TRUE(dos == n || dos == n + 1) << dos;
    EXPECT_TRUE(Verifica_Base(QStringLiteral("2030.001")));
    EXPECT_TRUE(Verifica_Base(QStringLiteral("2030.002")));
}

// The next copy goes on from them: the state before the one copied is kept as ".002", never
// lost to a second rotation of the same state.
void esperaCopiaSiguiente(const TempDataFolder& folder, int n)
{
    EXPECT_TRUE(Copia_Bases_Cambiadas().isEmpty());
    EXPECT_EQ(filas(folder.file(QStringLiteral("2030.001"))), n + 2);
    EXPECT_EQ(filas(folder.file(QStringLiteral("2030.002"))), n + 1);
}

} // namespace

// The child: the program's background copy, stopped at step VENDARO_HIJO_PASO (none: runs
// until killed, telling when it starts).
TEST(CopiaFondo, DISABLED_HijoCopiaEnFondo)
{
    const QString paso = qEnvironmentVariable("VENDARO_HIJO_PASO", QStringLiteral("-"));
    if (!qEnvironmentVariableIsSet("VENDARO_HIJO_DATOS"))
        GTEST_SKIP() << "solo en un proceso hijo";
    platform::setDataFolder(qEnvironmentVariable("VENDARO_HIJO_DATOS"));
    Pausa_Copia_En_Pruebas([paso](const char* actual) {
        if (paso != QLatin1String(actual))
            return;
        testing_support::tellReady();
        for (;;)
            QThread::sleep(1);
    });
    if (paso == QLatin1String("-"))
        testing_support::tellReady();
    Copia_Bases_En_Fondo();
    for (;;) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// The program killed while its background copy stands at each of its steps.
TEST(CopiaFondo, MuertoEnCadaPasoLasCopiasSiguenEnteras)
{
    for (const char* paso : {"copiada", "rotada", "anotada", "colocada"}) {
        SCOPED_TRACE(paso);
        TempDataFolder folder;
        preparaCopias(folder, 3);
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("CopiaFondo.DISABLED_HijoCopiaEnFondo"),
                                        {{QStringLiteral("VENDARO_HIJO_PASO"), QString::fromLatin1(paso)},
                                         {QStringLiteral("VENDARO_HIJO_DATOS"), folder.path()}});
        ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
        hijo.kill();
        hijo.waitForFinished();
        esperaCopiasEnteras(folder, 3);
        esperaCopiaSiguiente(folder, 3);
    }
}

// The program killed at random moments while it copies a file of several steps.
TEST(CopiaFondo, MuertoMientrasCopiaLasCopiasSiguenEnteras)
{
    constexpr int kFilas = 20000;   // some 5 MB: a few steps of the copy
    TempDataFolder folder;
    preparaCopias(folder, kFilas);
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        testing_support::killAtRandomMoments(QStringLiteral("CopiaFondo.DISABLED_HijoCopiaEnFondo"),
                                             {{QStringLiteral("VENDARO_HIJO_DATOS"), folder.path()}}, 1);
        esperaCopiasEnteras(folder, kFilas);
    }
    esperaCopiaSiguiente(folder, kFilas);
}
