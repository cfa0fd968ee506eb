#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/ConfGral.h"
#include "foundation/rutas.h"

using namespace Basico;
using testing_support::writeFile;

TEST(Rutas, RutaServidorIsTheDataFolder)
{
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder programa;
    QTemporaryDir otra;
    // The server folder of the network settings takes no part.
    writeFile(datos.file(QStringLiteral("Conf_Red.ini")), otra.path().toUtf8() + "\r\n");
    EXPECT_EQ(ConfGral::Ruta_Servidor(), datos.path() + u'/');
    EXPECT_EQ(ConfGral::RutaDef, datos.path() + u'/');
}

// Building a path is pure: the current folder stays, the caller's name stays, and the program
// folder is never the data folder.
TEST(Rutas, RutaFicheroIsPure)
{
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder programa;
    writeFile(programa.file(QStringLiteral("Ventas.mdb")));
    const QString d = datos.path();
    QTemporaryDir otra;
    writeFile(otra.filePath(QStringLiteral("Copia.mdb")));
    const QString o = otra.path();
    const struct {
        QString nombre;
        QString ruta;
    } cases[] = {
        {"Ventas.mdb", d + "/Ventas.mdb"},
        {"imagenes\\clientes\\", d + "/imagenes/clientes/"},
        {"", d + "/"},
        {"\\", d + "/"},
        {"\\online\\FEnvia.ini", d + "/online/FEnvia.ini"},
        // Only the first backslash of a network-like name is dropped.
        {"\\\\servidor\\datos", d + "//servidor/datos"},
        // Ports and names with a drive letter are left as given.
        {"lpt1", "lpt1"},
        {"LPT3", "LPT3"},
        {"COM1", "COM1"},
        {"com6", "com6"},
        {"A:\\1.par", "A:\\1.par"},
        {"C:\\Tienda\\Ventas.mdb", "C:\\Tienda\\Ventas.mdb"},
        // Not ports: resolved as files.
        {"COM7", d + "/COM7"},
        {" LPT1", d + "/ LPT1"},
        {"LPT1 ", d + "/LPT1 "},
        {"PRN", d + "/PRN"},
        // A full path: only its case is matched.
        {o + "/COPIA.MDB", o + "/Copia.mdb"},
        {o + "/falta.mdb", o + "/falta.mdb"},
    };
    // A current folder holding a file of the same name must not be looked at.
    testing_support::CurrentFolder enOtra(o);
    writeFile(otra.filePath(QStringLiteral("Ventas.mdb")));
    const QString actual = QDir::currentPath();
    for (const auto& c : cases) {
        QString nombre = c.nombre;
        EXPECT_EQ(Ruta_Fichero(nombre), c.ruta) << c.nombre.toStdString();
        EXPECT_EQ(nombre, c.nombre);
        EXPECT_EQ(QDir::currentPath(), actual) << c.nombre.toStdString();
    }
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

TEST(Rutas, DataFolderAtTheRoot)
{
    testing_support::TempDataFolder datos;
    platform::setDataFolder(QStringLiteral("/"));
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

// The switch is a file of the till's own folder, never of the data folder (which tills may
// share) nor of the current folder; while it is on, the ticket settings are the till's own.
TEST(Rutas, PerTillSwitch)
{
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
    const QString localAntes = platform::localFolder();
    for (const auto& c : cases) {
        testing_support::TempDataFolder caso;
        QTemporaryDir till;
        platform::setLocalFolder(till.path());
        QTemporaryDir actual;
        // The current folder and the data folder hold the opposite switch.
        writeFile(QDir(actual.path()).filePath(QStringLiteral("Abre_En_Local.ini")), c.local ? "0" : "1");
        writeFile(caso.file(QStringLiteral("Abre_En_Local.ini")), c.local ? "0" : "1");
        testing_support::CurrentFolder enOtra(actual.path());
        if (c.nombreFichero)
            writeFile(QDir(till.path()).filePath(QString::fromUtf8(c.nombreFichero)), c.contenido);
        const char* que = c.nombreFichero ? c.contenido.constData() : "(sin fichero)";
        EXPECT_EQ(Abre_En_Local(), c.local) << que;
        const QString esperado = c.local ? QDir(till.path()).filePath(ticket) : caso.file(ticket);
        EXPECT_EQ(Ruta_Fichero_Local(ticket), esperado) << que;
        EXPECT_EQ(Ruta_Fichero_Local(QStringLiteral("\\") + ticket), esperado) << que;
        // Ports and full paths are never moved.
        EXPECT_EQ(Ruta_Fichero_Local(QStringLiteral("LPT1")), QStringLiteral("LPT1")) << que;
    }
    platform::setLocalFolder(localAntes);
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
