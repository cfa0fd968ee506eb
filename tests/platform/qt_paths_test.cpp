#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "common/fixtures.h"

namespace {

// The helper copied into a program folder that holds an "imageformats" plugin, run from a data
// folder that holds one too, with QT_PLUGIN_PATH pointing at the data folder.
QStringList rutasDePlugins(const QStringList& argumentos, QString* programa, QString* datos)
{
    static QTemporaryDir carpetaPrograma;
    static QTemporaryDir carpetaDatos;
    *programa = carpetaPrograma.path();
    *datos = carpetaDatos.path();
    const QString copia = carpetaPrograma.filePath(QStringLiteral("rutas_qt"));
    if (!QFile::exists(copia))
        EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/rutas_qt"), copia));
    // A "qt.conf" beside the program that sends plugins to the data folder.
    testing_support::writeFile(carpetaPrograma.filePath(QStringLiteral("qt.conf")),
                               QByteArray("[Paths]\nPlugins=") + QFile::encodeName(carpetaDatos.path()) + "\n");
    for (const QString& carpeta : {carpetaPrograma.path(), carpetaDatos.path()}) {
        QDir(carpeta).mkpath(QStringLiteral("imageformats"));
        testing_support::writeFile(QDir(carpeta).filePath(QStringLiteral("imageformats/libqintrusa.so")), "no");
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), carpetaDatos.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(carpetaDatos.path());
    p.start(copia, argumentos);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// A plugin dropped beside the program or into the data folder is never loaded: Qt looks only in
// its installed folder. Without the step it would look in both (the control case).
TEST(RutasQt, PluginsOnlyFromTheInstalledFolder)
{
    QString programa;
    QString datos;
    const QStringList fijadas = rutasDePlugins({}, &programa, &datos);
    EXPECT_EQ(fijadas.join(u' ').toStdString(), QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());

    const QStringList porSuCuenta = rutasDePlugins({QStringLiteral("--sin-fijar")}, &programa, &datos);
    EXPECT_TRUE(porSuCuenta.contains(QDir(programa).canonicalPath()) || porSuCuenta.contains(programa))
        << porSuCuenta.join(u' ').toStdString();
    EXPECT_TRUE(porSuCuenta.contains(QDir(datos).canonicalPath()) || porSuCuenta.contains(datos))
        << porSuCuenta.join(u' ').toStdString();
}
