#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <map>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/revision_bases.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"

using testing_support::TempDataFolder;

namespace {

// The first start as the program runs it before the login: the files checked and made, the
// upgrade, the start-up check.
void primerArranque()
{
    Bienv::Prepara_Bases([] { return false; });
    Principal::Actualiza();
    Basico::Comprueba_Bases();
}

// Every database of the folder: its tables with their columns and their number of rows.
std::map<QString, QString> estado(const QString& carpeta)
{
    std::map<QString, QString> out;
    for (const QString& f : QDir(carpeta).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        if (!Principal::Verifica_Base(f)) {
            out[f] = QStringLiteral("<deteriorada>");
            continue;
        }
        auto db = platform::Database::open(QDir(carpeta).filePath(f));
        QStringList tablas = db->tables();
        tablas.sort(Qt::CaseInsensitive);
        QStringList partes;
        for (const QString& t : tablas)
            partes << t + u'(' + db->columns(t).join(u',') + QStringLiteral(")=")
                    + db->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)).toString();
        out[f] = partes.join(u' ');
    }
    return out;
}

QStringList ocultosSalvoRevision(const QString& carpeta)
{
    QStringList out = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression(QStringLiteral("^\\.")));
    out.removeAll(QStringLiteral(".revision_bases.ini"));
    out.removeAll(QStringLiteral(".vendaro.bloqueo"));   // the folder's lock, which stays
    return out;
}

} // namespace

// Run by PrimerArranque.MatadoEnCualquierPuntoElSiguienteLoCompleta in a child process.
TEST(PrimerArranque, DISABLED_Hijo)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_HIJO_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "solo en un proceso hijo";
    platform::setDataFolder(carpeta);
    platform::MessageScript script;
    testing_support::tellReady();
    primerArranque();
}

// A first start killed (as by a power cut) at many points: the next start leaves every database
// sound, with the layout and the seed rows of an uninterrupted first start, and no hidden file
// of the cut one.
TEST(PrimerArranque, MatadoEnCualquierPuntoElSiguienteLoCompleta)
{
    std::map<QString, QString> esperado;
    qint64 duracion = 0;
    {
        TempDataFolder folder;
        platform::MessageScript script;
        QElapsedTimer reloj;
        reloj.start();
        primerArranque();
        duracion = reloj.elapsed();
        esperado = estado(folder.path());
    }
    ASSERT_FALSE(esperado.empty());

    const int puntos = 24;
    const quint32 semilla = QRandomGenerator::global()->generate();
    SCOPED_TRACE(::testing::Message() << "semilla " << semilla << ", primer arranque de " << duracion << " ms");
    QRandomGenerator azar(semilla);
    for (int i = 0; i < puntos; ++i) {
        // Spread over the whole start, and a little past it.
        const qint64 espera = (duracion * 12 / 10) * i / puntos + azar.bounded(qint64(duracion / puntos + 1));
        SCOPED_TRACE(::testing::Message() << "muerto a los " << espera << " ms");
        TempDataFolder folder;
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("PrimerArranque.DISABLED_Hijo"),
                                        {{QStringLiteral("VENDARO_HIJO_CARPETA"), folder.path()}});
        ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
        QThread::msleep(quint64(espera));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(60000));

        platform::MessageScript script;
        primerArranque();
        EXPECT_EQ(estado(folder.path()), esperado);
        const QStringList ocultos = ocultosSalvoRevision(folder.path());
        EXPECT_TRUE(ocultos.isEmpty()) << ocultos.join(QStringLiteral(", ")).toStdString();
    }
}

// Hidden files of a creation, copy or write cut short are removed once no running process of
// this computer writes them (another computer's once untouched for long); a running one's and
// the program's own hidden files stay.
TEST(PrimerArranque, RestosDeCreacionesCortadas)
{
    TempDataFolder folder;
    QProcess terminado;
    terminado.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(terminado.waitForFinished());
    const QString yo = platform::tempFileTag();
    const QString host = yo.section(u'-', 0, 0);
    const QString muerto = host + QStringLiteral("-p") + QString::number(terminado.processId());
    const QString otro = QStringLiteral("hotracaja-p1");

    const struct {
        QString nombre;
        int minutos;   // age
        bool queda;
    } casos[] = {
        {QStringLiteral(".2031.mdb.nueva-") + yo + QStringLiteral("-abc"), 0, true},          // a running creation
        {QStringLiteral(".2031.mdb.nueva-") + yo + QStringLiteral("-abc-journal"), 0, true},
        {QStringLiteral(".Conf_Gral.ini.nueva-") + yo + QStringLiteral("-x1"), 90, true},     // still this process's
        {QStringLiteral(".2031.mdb.nueva-") + muerto + QStringLiteral("-abc"), 0, false},     // a process that is gone
        {QStringLiteral(".2031.mdb.nueva-") + muerto + QStringLiteral("-abc-journal"), 0, false},
        {QStringLiteral(".Ventas.001.") + muerto + QStringLiteral("-7f00.parcial"), 0, false},
        {QStringLiteral(".Ventas.mdb.nueva-") + otro + QStringLiteral("-k2"), 1, true},        // another till, just now
        {QStringLiteral(".Ventas.mdb.nueva-") + otro + QStringLiteral("-k3"), 120, false},     // another till, long ago
        {QStringLiteral(".2030.mdb.nueva-q8z1"), 120, false},                                   // unmarked, long ago
        {QStringLiteral(".2030.mdb.nueva-q8z2"), 1, true},
        {QStringLiteral(".revision_bases.ini"), 120, true},                                     // not a leftover
        {QStringLiteral(".nueva-suelta"), 120, true},
    };
    for (const auto& c : casos) {
        const QString ruta = folder.file(c.nombre);
        testing_support::writeFile(ruta, "x");
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * c.minutos), QFileDevice::FileModificationTime));
    }
    dbfiles::removeLeftovers(folder.path());
    for (const auto& c : casos)
        EXPECT_EQ(QFile::exists(folder.file(c.nombre)), c.queda) << c.nombre.toStdString();
}
