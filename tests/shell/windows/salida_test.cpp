/*
 * Checks what closing the main window does: the question, the entry in the openings log, the two
 * print options, the copy of the sales database in dll.spa, the programs started and the blanking
 * of the pole display. The struct Cierre sets up folders, recorders and a shown window, and its
 * cierra() queues the answer and closes. Other tests call the functions of Principal directly to
 * look at one step alone. The print options are globals of Basico that outlive a test, so their
 * values have to be set before they are relied on.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/pos_fixture.h"
#include "principal_fixture.h"
#include "shell/Inicio.h"
#include "shell/Salida.h"
#include "shell/windows/MDIPrinc.h"
#include "shell_fixture.h"

using namespace shell_testing;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// Expected as the only entry of the log after ANA closes with Yes; after No the log stays empty.
const QString kCierre = QStringLiteral("ANA|201603030905|0");

// The sellers of a database file, or "(no se abre)".
QString vendedores(const QString& fichero)
{
    // A file that cannot be opened and one that cannot be read give different texts, so a failed
    // comparison tells which step went wrong. The query sorts by name to make the result
    // independent of the order of the rows.
    auto db = platform::Database::open(fichero);
    if (!db)
        return QStringLiteral("(no se abre)");
    auto rs = db->openRecordset(QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre"));
    if (!rs)
        return QStringLiteral("(no se lee)");
    QStringList nombres;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        nombres << rs->text(QStringLiteral("Nombre"));
    return nombres.join(u',');
}

// A shown main window of a program whose seller is ANA, closed with the answer given.
struct Cierre {
    // Members are built in this order and destroyed in reverse, so the window comes last and goes
    // first. The folders, the recorders and the message script are there for its whole life.
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    EnlacesPrueba enlaces;
    Lanzamientos lanzados;
    platform::MessageScript script;
    MDIPrinc ventana;

    Cierre()
    {
        creaVentas(folder, {{QStringLiteral("ANA"), QString(), QVariant()}});
        // Forgets calls recorded while the members were built, so that the list holds only what
        // the closing causes.
        enlaces.llamadas.clear();
        Basico::Vendedor_Actual = QStringLiteral("ANA");
        ventana.show();
    }
    bool cierra(platform::MsgResult respuesta)
    {
        // The answer has to be queued before close(), because the question is asked while that
        // call is running.
        script.answer(respuesta);
        ventana.close();
        // A refused close leaves the window visible, so visibility tells whether the closing went
        // through.
        return !ventana.isVisible();
    }
    QStringList arrancados() const
    {
        QStringList relativos;
        // Paths are given relative to the program folder, so a program started from there shows as
        // its bare name, such as "Cierre", and one started from elsewhere does not.
        for (const QString& p : lanzados.programas)
            relativos << QDir(programas.path()).relativeFilePath(p);
        return relativos;
    }
};

} // namespace

TEST(SalidaPrincipal, NoKeepsTheProgramRunningAfterStartingTheClosingProgram)
{
    Cierre c;
    writeFile(c.programas.file(QStringLiteral("Cierre")));
    EXPECT_FALSE(c.cierra(platform::MsgResult::No));

    ASSERT_EQ(c.script.shown().size(), 1u);
    EXPECT_EQ(c.script.shown()[0].text, QStringLiteral("¿Realmente desea salir de la aplicación?"));
    EXPECT_EQ(c.script.shown()[0].title, QStringLiteral("Vendaro"));
    EXPECT_EQ(c.script.shown()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(c.script.shown()[0].icon, platform::MsgIcon::Question);
    // "Cierre" is started even though the answer is No. The rest of the closing work must wait for
    // a Yes: no log entry, no "Termina", no copy and no options file.
    EXPECT_EQ(c.arrancados(), QStringList({"Cierre"}));
    EXPECT_TRUE(aperturas(c.folder).isEmpty());
    EXPECT_TRUE(c.enlaces.llamadas.isEmpty());
    for (const char* f : {"dll.spa", "FijaImpTicket.ini"})
        EXPECT_FALSE(QFile::exists(c.folder.file(QString::fromLatin1(f)))) << f;

    // Asked again at the next close.
    EXPECT_TRUE(c.cierra(platform::MsgResult::Yes));
    EXPECT_EQ(c.script.shown().size(), 2u);
    EXPECT_EQ(c.enlaces.llamadas, QStringList({"Termina"}));
}

TEST(SalidaPrincipal, YesRecordsTheClosingWritesTheCopyAndStartsWhatIsPresent)
{
    // The rows show the conditions for starting a program. It must lie in the program folder, not
    // in the data folder. SincronizaWeb also needs conf_exp_web.ini, and that one counts only in
    // the data folder. The last program is found whatever the case of its name and with or without
    // ".exe", and is started under the name it has on disk.
    const struct {
        const char* caso;
        QStringList programas;   // files of the program folder
        QStringList datos;       // files of the data folder
        QStringList arrancados;
    } casos[] = {
        {"none present", {}, {}, {}},
        {"every program", {"Cierre", "sTransmite", "SincronizaWeb", "ruzadurov"}, {"conf_exp_web.ini"},
         {"Cierre", "sTransmite", "SincronizaWeb", "ruzadurov"}},
        {"web shop not set up", {"SincronizaWeb", "Ruzadurov.exe"}, {}, {"Ruzadurov.exe"}},
        {"web-shop settings alone", {}, {"conf_exp_web.ini"}, {}},
        {"web-shop settings beside the program", {"SincronizaWeb", "conf_exp_web.ini"}, {}, {}},
        {"programs in the data folder", {}, {"Cierre", "sTransmite", "ruzadurov"}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Cierre c;
        for (const QString& f : caso.programas)
            writeFile(c.programas.file(f));
        for (const QString& f : caso.datos)
            writeFile(c.folder.file(f));
        // The two options get different values, so that lines written in the wrong order would
        // show: false gives " 0 " on the first line and true gives " 1 " on the second.
        Basico::boImprimir = false;
        Basico::boDesglosa = true;
        EXPECT_TRUE(c.cierra(platform::MsgResult::Yes));

        EXPECT_EQ(c.script.texts(), QStringList({Principal::Pregunta_Salir}));
        EXPECT_EQ(c.arrancados(), caso.arrancados);
        // Every program works in the data folder; the promotional one is told where it is.
        for (const QString& carpeta : c.lanzados.carpetas)
            EXPECT_EQ(carpeta, c.folder.path());
        // The promotional program is the last one started, so the last set of arguments belongs to
        // it.
        if (!caso.arrancados.isEmpty() && caso.arrancados.last().contains(QStringLiteral("ruzadurov"), Qt::CaseInsensitive))
            EXPECT_EQ(c.lanzados.argumentos.last(), QStringList({QStringLiteral("--datos"), c.folder.path()}));
        EXPECT_EQ(aperturas(c.folder), QStringList({kCierre}));
        EXPECT_EQ(platform::readLines(c.folder.file(QStringLiteral("FijaImpTicket.ini"))),
                  QStringList({" 0 ", " 1 "}));
        EXPECT_EQ(vendedores(c.folder.file(QStringLiteral("dll.spa"))), QStringLiteral("ANA"));
        EXPECT_EQ(c.enlaces.llamadas, QStringList({"Termina"}));
    }
    // Other tests in the same process share these globals, so they are set again once the cases
    // are done.
    Basico::boImprimir = true;
    Basico::boDesglosa = false;
}

TEST(SalidaPrincipal, PrintOptionsOfTheRunAreFoundAtTheNextStart)
{
    TempDataFolder folder;
    for (const bool imprimir : {false, true}) {
        for (const bool desglosa : {false, true}) {
            Basico::boImprimir = imprimir;
            Basico::boDesglosa = desglosa;
            Principal::Graba_Fija_Imp_Ticket();
            // Both options are inverted between writing and reading, so the right values can only
            // come from the file. Going through the four combinations also catches the two lines
            // being exchanged.
            Basico::boImprimir = !imprimir;
            Basico::boDesglosa = !desglosa;
            Principal::Lee_Fija_Imp_Ticket();
            EXPECT_EQ(Basico::boImprimir, imprimir);
            EXPECT_EQ(Basico::boDesglosa, desglosa);
        }
    }
}

// At exit on a full disk the print options keep their old file and the user is told.
TEST(SalidaPrincipal, PrintOptionsOnAFullDiskKeepTheOldFile)
{
    TempDataFolder folder;
    // The old file holds the opposite of the options set below, so a partial or complete write
    // would change its bytes.
    writeFile(folder.file(QStringLiteral("FijaImpTicket.ini")), " 1 \r\n 1 \r\n");
    Basico::boImprimir = false;
    Basico::boDesglosa = false;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    {
        // Writes fail with ENOSPC only inside this block, and the final reading of the file takes
        // place after it.
        platform::FailingWritesForTest lleno(ENOSPC);
        Principal::Graba_Fija_Imp_Ticket();
    }
    EXPECT_EQ(script.texts(),
              QStringList{QString::fromUtf8("No se ha podido grabar el fichero \"FijaImpTicket.ini\": No hay espacio en el disco.")});
    EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("FijaImpTicket.ini"))), QByteArray(" 1 \r\n 1 \r\n"));
}

TEST(SalidaPrincipal, ExitCopyReplacesTheOldOneWholeOrLeavesIt)
{
    TempDataFolder folder;
    // This text is no database, so the sellers read from dll.spa further down prove that the file
    // was replaced.
    writeFile(folder.file(QStringLiteral("dll.spa")), "copia anterior");
    // Without "Ventas.mdb" the old copy stays as it was.
    EXPECT_FALSE(Principal::Copia_Salida_Ventas());
    EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("dll.spa"))), QByteArray("copia anterior"));

    creaVentas(folder, {{QStringLiteral("ANA"), QString(), QVariant()}, {QStringLiteral("LUIS"), QString(), QVariant()}});
    EXPECT_TRUE(Principal::Copia_Salida_Ventas());
    EXPECT_EQ(vendedores(folder.file(QStringLiteral("dll.spa"))), QStringLiteral("ANA,LUIS"));
    auto db = platform::Database::open(folder.file(QStringLiteral("dll.spa")));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->checkIntegrity()) << db->lastError().toStdString();
}

// The exit copy is made again only when "Ventas.mdb" or the copy itself changed since it was last
// made; the program's own openings and closings log alone makes none. Copies counted by the copy
// file replaced (each copy is a new file renamed over the old one).
TEST(SalidaPrincipal, ExitCopyOnlyWhenVentasChangedSinceTheLastOne)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QString(), QVariant()}});
    const QString copia = folder.file(QStringLiteral("dll.spa"));
    QTemporaryDir fuera;
    const QString ajeno = fuera.filePath(QStringLiteral("ajeno.mdb"));
    // The inode number identifies the file itself, whatever its contents. stat follows links, so a
    // missing copy and a link that leads nowhere both give -1.
    const auto nodo = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(copia).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
    };
    // The database is closed when the lambda ends, before the copy is made. A failed ASSERT leaves
    // only the lambda, not the test.
    const auto escribe = [&](const QString& sql) {
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(sql));
    };
    // `antes` is the change made before the exit, and `copia` tells whether a new copy is expected
    // after it.
    struct Paso {
        const char* que;
        std::function<void()> antes;
        bool copia;
    };
    // The steps share one folder and build on each other, so their order matters: a "nothing
    // changed" step relies on the copy made just before it, and the update of LUIS on his having
    // been added earlier.
    const std::vector<Paso> pasos {
        {"the first exit", [] {}, true},
        {"nothing changed", [] {}, false},
        {"the program's own opening and closing",
         [] {
             Acceso::Graba_Apertura(QStringLiteral("ANA"));
             Acceso::Graba_Cierre(QStringLiteral("ANA"));
         },
         false},
        {"a seller added", [&] { escribe(QStringLiteral("INSERT INTO Vendedores (Nombre) VALUES ('LUIS')")); }, true},
        {"a change, then the program's own log",
         [&] {
             // A real change followed by the program's own log entry must still lead to a copy:
             // the entry may not hide the change before it.
             escribe(QStringLiteral("UPDATE Vendedores SET Perfil = '1' WHERE Nombre = 'LUIS'"));
             Acceso::Graba_Cierre(QStringLiteral("ANA"));
         },
         true},
        {"the copy removed", [&] { QFile::remove(copia); }, true},
        {"the copy replaced by another file",
         [&] {
             QFile::remove(copia);
             writeFile(copia, "otra cosa");
         },
         true},
        {"the copy a link leading out of the data folder",
         [&] {
             QFile::remove(copia);
             // The target of the link does not exist. Writing through the link would create it,
             // which the check after the loop would find.
             ASSERT_TRUE(QFile::link(ajeno, copia));
         },
         true},
        {"the record of the copy lost", [&] { QFile::remove(folder.file(QStringLiteral(".copia_salida.ini"))); }, true},
        {"nothing changed again", [] {}, false},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        p.antes();
        // Taken after the change, which may itself remove or replace the copy. The new file is
        // made while the old one still exists, so the two cannot share a number.
        const qint64 previo = nodo();
        // The result must be true also when no copy was needed: skipping one is not a failure.
        ASSERT_TRUE(Principal::Copia_Salida_Ventas());
        EXPECT_EQ(nodo() != previo, p.copia);
        EXPECT_EQ(vendedores(copia), vendedores(folder.file(QStringLiteral("Ventas.mdb"))));
        // isFile() follows links and would accept one that leads to a file, so the link is ruled
        // out separately.
        EXPECT_TRUE(QFileInfo(copia).isFile() && !QFileInfo(copia).isSymLink());
    }
    // The file the link led to was left alone.
    EXPECT_FALSE(QFileInfo::exists(ajeno));
}

TEST(SalidaPrincipal, ThePoleDisplayIsLeftBlank)
{
    // Declared before the window so that the port is there when the window is built and until it
    // has been destroyed.
    pos_test::PseudoTerminal com3("VENDARO_PORT_COM3");
    ASSERT_TRUE(com3.ok());
    Cierre c;
    writeFile(c.folder.file(QStringLiteral("Serie_Def.ini")));
    // The settings are written when the window is already shown, so the closing has to work with
    // what the files say by then.
    ASSERT_TRUE(platform::writeLines(c.folder.file(QStringLiteral("ConfImpTicket.ini")),
                                     pos_test::confLines(QStringLiteral("2"), QStringLiteral("LPT1"), QString(),
                                                         QString(), QString(), QStringLiteral("COM3^4"))));
    EXPECT_TRUE(c.cierra(platform::MsgResult::Yes));
    // The whole output is compared: two lines of four blanks, each between line ends, and nothing
    // else may have been sent.
    EXPECT_EQ(com3.read(), QByteArray("\r\n    \r\n\r\n    \r\n"));
}
