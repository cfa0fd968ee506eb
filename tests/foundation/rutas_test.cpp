#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/ConfGral.h"
#include "foundation/rutas.h"

using namespace Basico;
using testing_support::writeFile;

namespace {

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

TEST(Rutas, RutaServidorMakesTheDataFolderCurrent)
{
    testing_support::TempDataFolder datos;
    QTemporaryDir otra;
    QDir::setCurrent(otra.path());
    EXPECT_EQ(ConfGral::Ruta_Servidor(), datos.path() + u'/');
    EXPECT_EQ(ConfGral::RutaDef, datos.path() + u'/');
    EXPECT_EQ(canonical(QDir::currentPath()), canonical(datos.path()));
}

TEST(Rutas, RutaFicheroInTheDataFolder)
{
    testing_support::TempDataFolder datos;
    const QString d = datos.path();
    const struct {
        const char* nombre;
        QString ruta;
    } cases[] = {
        {"Ventas.mdb", d + "/Ventas.mdb"},
        {"imagenes\\clientes\\", d + "/imagenes/clientes/"},
        {"", d + "/"},
        {"\\", d + "/"},
        // Only the first backslash of a network-like name is dropped.
        {"\\\\servidor\\datos", d + "//servidor/datos"},
        // Not a port: resolved as a file.
        {"COM7", d + "/COM7"},
        {" LPT1", d + "/ LPT1"},
        {"LPT1 ", d + "/LPT1 "},
        {"PRN", d + "/PRN"},
    };
    for (const auto& c : cases) {
        QTemporaryDir otra;
        QDir::setCurrent(otra.path());
        EXPECT_EQ(Ruta_Fichero(QString::fromUtf8(c.nombre)), c.ruta) << c.nombre;
        EXPECT_EQ(canonical(QDir::currentPath()), canonical(d)) << c.nombre;
    }
}

TEST(Rutas, LeadingBackslashLeavesTheCallersVariable)
{
    testing_support::TempDataFolder datos;
    QString nombre = QStringLiteral("\\online\\FEnvia.ini");
    EXPECT_EQ(Ruta_Fichero(nombre), datos.path() + QStringLiteral("/online/FEnvia.ini"));
    EXPECT_EQ(nombre, QStringLiteral("online\\FEnvia.ini"));

    QString red = QStringLiteral("\\\\srv\\x");
    Ruta_Fichero(red);
    EXPECT_EQ(red, QStringLiteral("\\srv\\x"));
}

TEST(Rutas, ExistingFileFoundRegardlessOfCase)
{
    testing_support::TempDataFolder datos;
    ASSERT_TRUE(QDir(datos.path()).mkpath(QStringLiteral("Online/Enviar")));
    writeFile(datos.file(QStringLiteral("IniCierres.ini")), "1\r\n");
    EXPECT_EQ(Ruta_Fichero(QStringLiteral("IniCierres.Ini")), datos.file(QStringLiteral("IniCierres.ini")));
    EXPECT_EQ(Ruta_Fichero(QStringLiteral("\\ONLINE\\enviar\\")), datos.file(QStringLiteral("Online/Enviar/")));
    EXPECT_EQ(Ruta_Fichero(QStringLiteral("online\\enviar\\1.txt")), datos.file(QStringLiteral("Online/Enviar/1.txt")));
}

TEST(Rutas, LeftAsGivenWithoutFolderChange)
{
    testing_support::TempDataFolder datos;
    QTemporaryDir otra;
    const char* const nombres[] = {"A:\\1.par", "lpt1", "LPT3", "COM1", "com6"};
    for (const char* n : nombres) {
        QDir::setCurrent(otra.path());
        EXPECT_EQ(Ruta_Fichero(QString::fromUtf8(n)), QString::fromUtf8(n));
        EXPECT_EQ(canonical(QDir::currentPath()), canonical(otra.path())) << n;
    }
    // A full path: only its case is matched.
    writeFile(otra.filePath(QStringLiteral("Copia.mdb")), "");
    EXPECT_EQ(Ruta_Fichero(otra.path() + QStringLiteral("/COPIA.MDB")), otra.filePath(QStringLiteral("Copia.mdb")));
    EXPECT_EQ(canonical(QDir::currentPath()), canonical(otra.path()));
}

TEST(Rutas, ProgramAtTheRoot)
{
    testing_support::TempDataFolder datos;
    platform::setProgramFolder(QStringLiteral("/"));
    EXPECT_EQ(ConfGral::Ruta_Servidor(), QStringLiteral("/"));
    EXPECT_EQ(Ruta_Fichero(QStringLiteral("Ventas.mdb")), QStringLiteral("/Ventas.mdb"));
}

TEST(Rutas, EsPuerto)
{
    const struct {
        const char* nombre;
        bool puerto;
    } cases[] = {
        {"LPT1", true}, {"lpt2", true}, {"Lpt3", true}, {"COM1", true}, {"com6", true},
        {"LPT4", false}, {"COM7", false}, {"COM0", false}, {"PRN", false},
        {" COM1", false}, {"COM1:", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Es_Puerto(QString::fromUtf8(c.nombre)), c.puerto) << c.nombre;
}

TEST(Rutas, PerTillSwitch)
{
    testing_support::TempDataFolder datos;
    const QString ticket = QStringLiteral("ConfImpTicket.ini");
    const struct {
        const char* nombreFichero;   // nullptr: no switch file
        QByteArray contenido;
        bool local;
    } cases[] = {
        {"Abre_En_Local.ini", "1\r\n", true},
        {"Abre_En_Local.ini", "  1  \r\n0\r\n", true},
        {"abre_en_local.INI", "1", true},
        {"Abre_En_Local.ini", "0\r\n", false},
        {"Abre_En_Local.ini", "2\r\n", false},
        {"Abre_En_Local.ini", "", false},
        {"Abre_En_Local.ini", "\r\n1\r\n", false},
        {".Abre_En_Local.ini", "1\r\n", false},
        {nullptr, "", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir actual;
        if (c.nombreFichero)
            writeFile(QDir(actual.path()).filePath(QString::fromUtf8(c.nombreFichero)), c.contenido);
        QDir::setCurrent(actual.path());
        const char* que = c.nombreFichero ? c.contenido.constData() : "(sin fichero)";
        EXPECT_EQ(Abre_En_Local(), c.local) << que;
        QString nombre = ticket;
        EXPECT_EQ(Ruta_Fichero_Local(nombre), c.local ? ticket : datos.file(ticket)) << que;
    }
    // While on, a leading backslash is kept and the folder stays.
    QTemporaryDir actual;
    writeFile(QDir(actual.path()).filePath(QStringLiteral("Abre_En_Local.ini")), "1\r\n");
    QDir::setCurrent(actual.path());
    QString nombre = QStringLiteral("\\ConfImpTicket.ini");
    EXPECT_EQ(Ruta_Fichero_Local(nombre), QStringLiteral("\\ConfImpTicket.ini"));
    EXPECT_EQ(nombre, QStringLiteral("\\ConfImpTicket.ini"));
    EXPECT_EQ(canonical(QDir::currentPath()), canonical(actual.path()));
}

TEST(Rutas, QuitaBarrasDobles)
{
    const struct {
        const char* ruta;
        const char* resultado;
    } cases[] = {
        {"C:\\\\online.exe", "C:\\online.exe"},
        {"\\\\srv\\\\datos\\\\online.exe", "\\\\srv\\datos\\online.exe"},
        {"C:\\a\\\\\\b", "C:\\a\\\\b"},
        {"C:\\a\\\\\\\\b", "C:\\a\\\\b"},
        {"C:\\Tienda\\online.exe", "C:\\Tienda\\online.exe"},
        {"//online.exe", "/online.exe"},
        {"/opt/tienda//online.exe", "/opt/tienda/online.exe"},
        {"x", "x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quita_Barras_Dobles(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.resultado)) << c.ruta;
}
