// Anyone who can write the shared data folder may leave a named pipe, a folder or a link leading
// out of it under a name the program reads: the start and the printing go on (the file named in a
// message as damaged where it is read), never wait for ever.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "documents/Guion.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/Inicio.h"

using testing_support::TempDataFolder;

namespace {

const char* const kCarpetaEspecial = "VENDARO_ESPECIAL_CARPETA";
const char* const kGuionEspecial = "VENDARO_ESPECIAL_GUION";
const QByteArray kFinEspecial = "fin del arranque\n";

// The start as the program runs it up to its main window, the window's own work left out.
void arranqueEspecial()
{
    Bienv::Prepara_Bases([] { return false; });
    Principal::Actualiza();
    Principal::Entorno().otraInstancia = [] { return false; };
    Principal::Pasos_Ventana v;
    v.Disposicion_Menus = [](bool) {};
    v.Pide_Password = [] { return true; };
    v.Carga_Impresoras = [] {};
    v.Muestra_Opciones = [] {};
    Principal::Carga_Principal(1280, v);
    Principal::Entorno() = {};
}

void copiaCarpeta(const QString& desde, const QString& hasta)
{
    for (const QFileInfo& f : QDir(desde).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (f.fileName() != QLatin1String(".vendaro.bloqueo"))
            ASSERT_TRUE(QFile::copy(f.filePath(), QDir(hasta).filePath(f.fileName()))) << f.fileName().toStdString();
}

} // namespace

// Run by the test below in a process of its own: the start (or the reading of a layout script)
// on the folder it is given; every message printed, questions answered cautiously.
TEST(FicherosEspeciales, DISABLED_Arranque)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaEspecial);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the special file test";
    platform::setDataFolder(carpeta);
    const auto anterior = platform::MessageScript::setSurpriseHandler([](const QString&) {});
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        const QString script = qEnvironmentVariable(kGuionEspecial);
        if (script.isEmpty()) {
            Basico::Prepara_Instalacion();
            arranqueEspecial();
        } else {
            QString error;
            EXPECT_FALSE(Guion::Lee_Guion(script, &error));
            std::printf("%s\n", error.toUtf8().constData());
        }
        for (const QString& t : guion.texts())
            std::printf("%s\n", t.toUtf8().constData());
    }
    platform::MessageScript::setSurpriseHandler(anterior);
    std::fputs(kFinEspecial.constData(), stdout);
}

// Each name the start reads, and a layout script's, as a named pipe, a folder and a link leading
// out of the data folder: the child ends (a hang is killed after a minute and fails), and where a
// message names the file it calls it damaged.
TEST(FicherosEspeciales, ArranqueEImpresionNoSeDetienen)
{
    // A folder after a first start: what it holds is what the start reads.
    QTemporaryDir modelo;
    {
        TempDataFolder datos;
        testing_support::writeFile(datos.file(QStringLiteral("money.jpg")), "Euro\r\nEuro\r\n 1 \r\n 1 \r\n2\r\n2\r\n2\r\n2\r\nE\r\nE\r\n");
        {
            platform::MessageScript guion;
            guion.acceptNotices();
            Basico::Prepara_Instalacion();
            arranqueEspecial();
        }
        copiaCarpeta(datos.path(), modelo.path());
    }
    QStringList nombres = QDir(modelo.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_TRUE(nombres.contains(QStringLiteral("money.jpg")));
    ASSERT_TRUE(nombres.contains(QStringLiteral("Ventas.mdb")));
    // Settings the start reads when they are there, made or not by a first start.
    for (const char* leido : {"ConfGen.jpg", "FijaImpTicket.ini", "pass.int", "Clave_Pass.ini", "conf_diseno.ini", "dll.spa"})
        if (!nombres.contains(QString::fromLatin1(leido)))
            nombres << QString::fromLatin1(leido);
    nombres << QStringLiteral("ConfImpG6.ame");

    QTemporaryDir fuera;
    testing_support::writeFile(fuera.filePath(QStringLiteral("ajeno.txt")), "de otro\r\n");
    const char* clases[] = {"tubería", "carpeta", "enlace"};
    for (const QString& nombre : std::as_const(nombres)) {
        for (const char* clase : clases) {
            SCOPED_TRACE(nombre.toStdString() + " " + clase);
            QTemporaryDir carpeta;
            copiaCarpeta(modelo.path(), carpeta.path());
            const QString ruta = carpeta.filePath(nombre);
            QFile::remove(ruta);
            if (clase == clases[0])
                ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
            else if (clase == clases[1])
                ASSERT_TRUE(QDir().mkdir(ruta));
            else
                ASSERT_TRUE(QFile::link(fuera.filePath(QStringLiteral("ajeno.txt")), ruta));
            const bool guion = nombre.endsWith(QLatin1String(".ame"));
            QProcess hijo;
            testing_support::startChildTest(hijo, QStringLiteral("FicherosEspeciales.DISABLED_Arranque"),
                                            {{kCarpetaEspecial, carpeta.path()},
                                             {kGuionEspecial, guion ? nombre : QString()}});
            // A start waiting on the file never ends: a minute is far more than a start takes.
            if (!hijo.waitForFinished(60000)) {
                hijo.kill();
                hijo.waitForFinished();
                ADD_FAILURE() << "the start did not end";
                continue;
            }
            const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
            EXPECT_TRUE(salida.contains(QString::fromLatin1(kFinEspecial))) << salida.toStdString();
            EXPECT_TRUE(testing_support::childPassed(hijo, salida.toUtf8()));
            for (const QString& linea : salida.split(u'\n'))
                if (linea.contains(nombre) && linea.contains(QLatin1String("fichero")))
                    EXPECT_TRUE(linea.contains(QStringLiteral("dañad"))) << linea.toStdString();
            if (guion)
                EXPECT_TRUE(salida.contains(QStringLiteral("se trata como un fichero dañado"))) << salida.toStdString();
            if (nombre == QLatin1String("money.jpg") && clase != clases[1])
                EXPECT_TRUE(salida.contains(QStringLiteral("El fichero %1").arg(QDir::toNativeSeparators(ruta))))
                    << salida.toStdString();
        }
    }
}
