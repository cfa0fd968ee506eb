/*
 * Checks what the shop's data goes through at start and at exit: the safety copies such as
 * "Ventas.001", the exit copy "dll.spa", and the messages given when a file is damaged, missing or
 * not a file at all. Tests build a shop in a temporary folder with Prepara_Instalacion, spoil one
 * thing and call the step under test. A MessageScript answers the message boxes in order and keeps
 * their texts, so its answers must be set before the call that asks. Files are then compared byte
 * by byte, or the folder searched for leftovers, to show that a refusal changed nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "common/fixtures.h"
#include "common/golden.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/revision_bases.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/Acceso.h"
#include "shell/Bienv.h"
#include "shell/Salida.h"

using testing_support::TempDataFolder;

namespace {

const QString kIndebido = QStringLiteral("El programa puede funcionar indebidamente.");

// A new shop after its first start: its files, the safety copies and the exit copy.
void preparaTiendaSalida()
{
    // The order matters: the installation creates the databases that the later steps check and
    // copy. A failed assertion in here only leaves this helper, and the calling test goes on.
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    Basico::Comprueba_Bases();
    Principal::Revisa_Bases();
    ASSERT_TRUE(Principal::Copia_Salida_Ventas());
}

// One page of "Ventas.mdb" written over, as a bad sector leaves it.
void danaPagina(const QString& ruta)
{
    // Opened for reading as well as writing, since write-only would empty the file first.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Writing over the last 4096 bytes keeps the size and the beginning as they were, so the file
    // still looks like a database until its contents are checked.
    ASSERT_TRUE(f.seek(f.size() - 4096));
    ASSERT_EQ(f.write(QByteArray(4096, '\xA5')), 4096);
}

QStringList ocultos(const QString& carpeta)
{
    // Names beginning with a dot are listed only when Hidden is asked for. The three left out are
    // files the program keeps; what remains is taken for a temporary file left behind.
    QStringList r;
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.startsWith(u'.') && n != QLatin1String(".revision_bases.ini") && n != QLatin1String(".copia_salida.ini")
            && n != QLatin1String(".vendaro.bloqueo"))
            r << n;
    return r;
}

} // namespace

// The exit copy is never made from a damaged "Ventas.mdb": one the start found damaged (its
// restore declined) or one that fails the quick check at exit keeps the last sound copy, and the
// user is told.
TEST(DatosSalida, ADamagedVentasNeverReplacesTheExitCopy)
{
    // The first pass lets the start find the damage, and the second makes the damage after a start
    // that found the file sound. The exit has to refuse in both, by what it remembers or by its
    // own check.
    for (const bool alEmpezar : {true, false}) {
        SCOPED_TRACE(alEmpezar ? "damaged before the start" : "damaged after the start");
        TempDataFolder folder;
        testing_support::FixedClock reloj {QDateTime(QDate(2026, 5, 15), QTime(10, 0))};
        preparaTiendaSalida();
        {
            auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
            ASSERT_TRUE(db->beginWrite());
            // 200 names of 300 characters make the file many pages long, so spoiling the last page
            // leaves the first ones whole. The block closes the database before it is copied.
            for (int i = 0; i < 200; ++i)
                ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)"),
                                        {QString::number(i), QString(300, u'c')}));
            ASSERT_TRUE(db->commit());
        }
        // Made again so that "dll.spa" holds the new customers; its bytes are kept to compare at
        // the end.
        ASSERT_TRUE(Principal::Copia_Salida_Ventas());
        const QByteArray dll = testing_support::readFile(folder.file(QStringLiteral("dll.spa")));
        platform::MessageScript script;
        if (alEmpezar) {
            danaPagina(folder.file(QStringLiteral("Ventas.mdb")));
            // No declines the restore and Ok closes the warning that follows, so the damaged file
            // stays in place for the exit.
            script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
            Principal::Revisa_Bases();
            ASSERT_EQ(script.texts().size(), 2);
            EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("Se ha detectado deteriorada la base de datos: Ventas.mdb.")));
            EXPECT_EQ(script.texts()[1], kIndebido);
        } else {
            Principal::Revisa_Bases();
            danaPagina(folder.file(QStringLiteral("Ventas.mdb")));
        }
        // Drops the texts from the start, so that the count below covers the exit alone.
        script.clear();
        script.answer(platform::MsgResult::Ok);
        EXPECT_FALSE(Principal::Copia_Salida_Ventas());
        ASSERT_EQ(script.texts().size(), 1);
        // The opening words tell which check refused: the damage remembered from the start, or the
        // quick check made now.
        EXPECT_TRUE(script.texts()[0].startsWith(alEmpezar ? QStringLiteral("La base de datos Ventas.mdb se halló deteriorada")
                                                           : QStringLiteral("La base de datos Ventas.mdb no pasa la comprobación")))
            << script.texts()[0].toStdString();
        EXPECT_TRUE(script.texts()[0].endsWith(QStringLiteral("se conserva la última copia sana (dll.spa).")));
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("dll.spa"))), dll);
    }
}

// A folder named "dll.spa" is named at exit, not passed over in silence.
TEST(DatosSalida, AFolderNamedAsTheExitCopyIsNamed)
{
    TempDataFolder folder;
    testing_support::FixedClock reloj {QDateTime(QDate(2026, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dll.spa")));
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(Principal::Copia_Salida_Ventas());
    EXPECT_EQ(script.texts(),
              QStringList {QStringLiteral("No se ha podido hacer la copia de salida dll.spa: el fichero %1 es una carpeta, "
                                          "no un fichero.")
                               .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("dll.spa"))))});
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("dll.spa"))).isDir());
    // The copy must not leave a half-made file under a hidden name when its final name cannot be
    // used.
    EXPECT_TRUE(ocultos(folder.path()).isEmpty()) << ocultos(folder.path()).join(u' ').toStdString();
}

// Each refusal names the file and its real cause.
TEST(DatosSalida, MessagesNameTheFileAndTheRealCause)
{
    TempDataFolder folder;
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    // The safety copies are not made yet. The pipes below depend on that, as their message says
    // that there is no copy to restore from.
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    const QString diario = QDir::toNativeSeparators(folder.file(QStringLiteral("Ventas.mdb-journal")));
    {
        // A journal that is no file: the login names it, not the sellers' table.
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("Ventas.mdb-journal"))).constData(), 0600), 0);
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        // Opening a pipe for reading can wait forever for a writer, so the kind of file has to be
        // seen before it is opened. The cause is told once in a box and also returned in motivo,
        // from which the login message is built.
        const Acceso::Lista_Vendedores lista = Acceso::Carga_Vendedores();
        EXPECT_FALSE(lista.leida);
        const QString mensaje = Acceso::Mensaje_Vendedores_Ilegibles(lista.motivo);
        EXPECT_TRUE(mensaje.contains(diario + QStringLiteral(" es una tubería con nombre, no un fichero")))
            << mensaje.toStdString();
        EXPECT_FALSE(mensaje.contains(QStringLiteral("lista de dependientes")));
        EXPECT_TRUE(mensaje.endsWith(QStringLiteral("No es posible entrar en el programa.")));
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("El fichero ") + diario));
        // With the pipe gone, "Ventas.mdb" can be opened again by the blocks that follow.
        QFile::remove(folder.file(QStringLiteral("Ventas.mdb-journal")));
    }
    // A year's file or a small database that is no file, without a copy: the cause, not a crash.
    for (const char* nombre : {"2024.mdb", "System.mdb"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = folder.file(QString::fromLatin1(nombre));
        // mkfifo fails on a name already in use, so this also shows that the installation made
        // neither file.
        ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        platform::MessageScript script;
        // Two boxes are expected: one names the file that cannot be opened, the other says that no
        // sound copy exists and what to do.
        script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        Principal::Revisa_Base(QString::fromLatin1(nombre));
        ASSERT_EQ(script.texts().size(), 2);
        EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("El fichero ") + QDir::toNativeSeparators(ruta)));
        EXPECT_EQ(script.texts()[1], QStringLiteral("La base de datos %1 no se puede usar: es una tubería con nombre, no un "
                                                     "fichero. No hay ninguna copia sana de la que restaurarla: bórrela o "
                                                     "sustitúyala por el fichero correcto.")
                                         .arg(QString::fromLatin1(nombre)));
    }
    // A missing database is told as missing when its copy is offered.
    {
        // The pipes go first, or the check below would stop at them with messages of its own.
        for (const char* nombre : {"2024.mdb", "System.mdb"})
            ASSERT_TRUE(QFile::remove(folder.file(QString::fromLatin1(nombre))));
        // This run makes "Ventas.001", the copy that the missing database is restored from.
        Principal::Revisa_Bases();
        ASSERT_TRUE(QFile::exists(folder.file(QStringLiteral("Ventas.001"))));
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Ventas.mdb"))));
        platform::MessageScript script;
        script.answer(platform::MsgResult::Yes);
        // An empty answer means that nothing is left to report: after Yes the database is back,
        // with the same bytes as its copy.
        EXPECT_TRUE(Principal::Revisa_Ventas_Ausente().isEmpty());
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].startsWith(
            QStringLiteral("No se encuentra la base de datos: Ventas.mdb. Dicha base de datos puede ser restaurada")));
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("Ventas.mdb"))),
                  testing_support::readFile(folder.file(QStringLiteral("Ventas.001"))));
    }
    // A folder under a settings file's name at exit: a folder, not a disk error.
    {
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("FijaImpTicket.ini")));
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        // The test gets no result from this call, so the message is the only sign that the
        // settings were not saved.
        Principal::Graba_Fija_Imp_Ticket();
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("No se ha podido grabar el fichero \"FijaImpTicket.ini\": Es una "
                                                              "carpeta, no un fichero.")});
    }
}

// An exit during the background copy of a large "Ventas.mdb" stops it at once and leaves no
// temporary file; the copies stay as they were.
TEST(DatosSalida, AnExitDuringTheBackgroundCopyLeavesNoTemporaryFile)
{
    TempDataFolder folder;
    testing_support::FixedClock reloj {QDateTime(QDate(2026, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Basico::Prepara_Instalacion());
    {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db->beginWrite());
        // About three million characters, enough for the copy to ask several times whether it
        // should stop.
        for (int i = 0; i < 1500; ++i)
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)"),
                                    {QString::number(i), QString(2000, u'n')}));
        ASSERT_TRUE(db->commit());
    }
    int preguntas = 0;
    // The exit comes while the first database is being copied.
    const QStringList deterioradas = Principal::Copia_Bases_Cambiadas([&] { return ++preguntas > 3; });
    // A copy cut short says nothing about the database, so it must not be listed as damaged.
    EXPECT_TRUE(deterioradas.isEmpty());
    // Shows that the stop was really reached; a copy that ended sooner would make the checks below
    // prove nothing.
    EXPECT_GT(preguntas, 3);
    EXPECT_TRUE(ocultos(folder.path()).isEmpty()) << ocultos(folder.path()).join(u' ').toStdString();
    // No copy had been made before, so a file here would be an unfinished one under the final
    // name.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("Ventas.001"))));
}

// The pictures' folders under a name that leads elsewhere (a link out, a pipe, a file, a device)
// are named at start.
TEST(DatosSalida, PictureFoldersThatLeadElsewhereAreNamedAtStart)
{
    // Stands for a place outside the data folder. The cases share it, and it has to be empty after
    // each one.
    QTemporaryDir fuera;
    const struct {
        const char* carpeta;
        const char* clase;
        const char* motivo;
    } casos[] = {
        {"imagenes", "enlace", "es un enlace que lleva fuera de la carpeta de datos"},
        {"imagenes_familias", "enlace", "es un enlace que lleva fuera de la carpeta de datos"},
        {"imagenes/clientes", "enlace", "es un enlace que lleva fuera de la carpeta de datos"},
        {"imagenes", "tubería", "es una tubería con nombre, no una carpeta"},
        {"imagenes_familias", "fichero", "es un fichero, no una carpeta"},
        {"imagenes", "dispositivo", "es un dispositivo, no una carpeta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.carpeta) + " " + c.clase);
        TempDataFolder folder;
        testing_support::FixedClock reloj {QDateTime(QDate(2026, 5, 15), QTime(10, 0))};
        const QString ruta = folder.file(QString::fromLatin1(c.carpeta));
        // Needed for "imagenes/clientes", whose parent must exist before the link is made. For the
        // other names the parent is the data folder itself.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        // Read as UTF-8 because of the accent in "tubería"; read as Latin-1 it would match no
        // branch and end up as the device case.
        const QString clase = QString::fromUtf8(c.clase);
        // The last branch links to "/dev/null", which also lies outside the data folder, yet the
        // message expected there names a device and not a link. What the link leads to is
        // therefore looked at first.
        if (clase == QLatin1String("enlace"))
            ASSERT_TRUE(QFile::link(fuera.path(), ruta));
        else if (clase == QStringLiteral("tubería"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        else if (clase == QLatin1String("fichero"))
            testing_support::writeFile(ruta, "x");
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), ruta));
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        // The start still succeeds: a picture folder that cannot be used is told in one message
        // and does not keep the shop from opening.
        EXPECT_TRUE(Bienv::Prepara_Bases([] { return false; }));
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].startsWith(QStringLiteral("La carpeta %1 %2")
                                                     .arg(QDir::toNativeSeparators(ruta), QString::fromUtf8(c.motivo))))
            << script.texts()[0].toStdString();
        // Nothing may be created through the link, such as the subfolder for customers.
        EXPECT_TRUE(QDir(fuera.path()).isEmpty());
    }
}
