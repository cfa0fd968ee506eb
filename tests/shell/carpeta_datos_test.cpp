#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// The three programs as built, started the way the shell starts them: each works on the data
// folder it is given, ahead of VENDARO_DATOS and of the user's data folder.
TEST(CarpetaDatos, EachProgramWorksInTheFolderItIsGiven)
{
    const struct {
        const char* programa;
        const char* prueba;   // a file that shows the program at work there; nullptr: the folder itself
    } casos[] = {
        {"vendaro", "Ventas.mdb"},
        {"ruzadurov", nullptr},
        {"rorozuz", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        const QString programa = QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(c.programa);
        ASSERT_TRUE(QFileInfo(programa).isExecutable()) << "build the programs first";
        QTemporaryDir raiz;
        QTemporaryDir otras;
        const QString datos = raiz.filePath(QStringLiteral("tienda/datos"));
        const QString variable = otras.filePath(QStringLiteral("variable"));
        const QString casa = otras.filePath(QStringLiteral("casa"));

        QProcess proceso;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VENDARO_DATOS"), variable);
        env.insert(QStringLiteral("HOME"), casa);
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        proceso.setProcessEnvironment(env);
        proceso.setWorkingDirectory(raiz.path());
        proceso.start(programa, {QStringLiteral("--datos"), datos});
        ASSERT_TRUE(proceso.waitForStarted());

        const QString buscado = c.prueba ? QDir(datos).filePath(QString::fromLatin1(c.prueba)) : datos;
        QDeadlineTimer limite(30000);
        while (!QFileInfo::exists(buscado) && proceso.state() == QProcess::Running && !limite.hasExpired())
            QThread::msleep(20);
        const bool enMarcha = proceso.state() == QProcess::Running;
        proceso.kill();
        proceso.waitForFinished();

        EXPECT_TRUE(enMarcha) << proceso.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(buscado)) << buscado.toStdString();
        EXPECT_FALSE(QFileInfo(datos).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
        // Nothing in the other candidates, nor in the folder it was started from.
        EXPECT_FALSE(QFileInfo::exists(variable));
        EXPECT_FALSE(QFileInfo::exists(casa + QStringLiteral("/.local/share/vendaro")));
        EXPECT_EQ(QDir(raiz.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({QStringLiteral("tienda")}));
    }
}
