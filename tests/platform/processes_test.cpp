/*
 * Checks how the platform layer finds, starts and detects programs, opens documents and runs
 * system tools. Each test fills temporary program and data folders with files, then asks for them
 * by Windows-style names and compares what comes back. Two recorders take the place of the real
 * starter and opener, so a launch can be examined without happening, while process detection is
 * tried on real children. The hooks, PATH and the current folder belong to the whole test process,
 * so a change left in place would reach the tests that run afterwards.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::TempDataFolder;
using testing_support::TempProgramFolder;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// One call to the starter, held by value because the hook receives only references, which may be
// gone when the test looks.
struct StartedProgram {
    QString program;
    QStringList arguments;
    QString folder;
};

// Records what would be started, starting nothing.
class StartRecorder {
public:
    StartRecorder()
    {
        // The hook captures this, so the recorder has to stay at the same address while it is
        // installed. Answering true makes the start count as successful.
        platform::setProgramStarter([this](const QString& program, const QStringList& arguments, const QString& folder) {
            started.push_back({program, arguments, folder});
            return true;
        });
    }
    // The empty function removes the hook before the vector is destroyed, so no later start
    // reaches a dead recorder.
    ~StartRecorder() { platform::setProgramStarter({}); }
    std::vector<StartedProgram> started;
};

// Does for documents what StartRecorder does for programs, with the same lifetime rule. The URLs
// stay in the order they were opened.
class OpenRecorder {
public:
    OpenRecorder()
    {
        platform::setDocumentOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~OpenRecorder() { platform::setDocumentOpener({}); }
    std::vector<QUrl> opened;
};

// A running copy of sleep under a name of our own, so no other process shares its file.
class NamedSleeper {
public:
    NamedSleeper(const QString& folder, const QString& name)
        : m_path(folder + QLatin1Char('/') + name)
    {
        QFile::copy(QStringLiteral("/bin/sleep"), m_path);
        QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::ExeOwner);
        // Sixty seconds outlast the checks. The result is not tested here, so a test must assert
        // running() before it relies on the process.
        m_process.start(m_path, {QStringLiteral("60")});
        // start() returns while the process may still be starting, and running() is true only once
        // it has reached Running.
        m_process.waitForStarted();
    }
    ~NamedSleeper() { stop(); }
    void stop()
    {
        // Makes a second call harmless: tests stop the sleeper themselves and the destructor does
        // it again.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            // Waiting also reaps the child, so a check made right after stop() doesn't race with
            // its end.
            m_process.waitForFinished();
        }
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QProcess m_process;
};

} // namespace

TEST(Processes, WindowsNamesFindLinuxPrograms)
{
    TempProgramFolder folder;
    // Nothing is looked for in the data folder.
    TempDataFolder data;
    // Neither name is a file in the program folder, so finding one would mean that the data folder
    // was searched or a directory accepted.
    for (const char* name : {"Arranque", "Vendaro"})
        writeFile(data.file(QString::fromLatin1(name)));
    QDir(folder.path()).mkdir(QStringLiteral("Vendaro"));  // a folder is no program
    for (const char* name : {"ruzadurov", "Copia.EXE", "teclado.sh", "bloc_notas", "Cierre", "cierre.exe"})
        writeFile(folder.file(QString::fromLatin1(name)));

    const struct {
        const char* name;
        const char* found;  // in the program folder; "" for none
    } cases[] = {
        {"Ruzadurov.exe", "ruzadurov"},
        {"RUZADUROV.EXE", "ruzadurov"},
        {"ruzadurov", "ruzadurov"},
        {"copia.exe", "Copia.EXE"},       // only the Windows file is there
        {"Cierre.exe", "Cierre"},         // the Linux program before the Windows file
        {"teclado.bat", "teclado.sh"},
        {"Teclado.BAT", "teclado.sh"},
        {"bloc_notas.bat", ""},           // a script needs ".sh"
        {"Vendaro.exe", ""},
        {"Arranque.exe", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null QString equals an empty one, so the comparison accepts either as "not found".
        const QString expected = *c.found ? folder.file(QString::fromLatin1(c.found)) : QString();
        EXPECT_EQ(platform::findProgram(QString::fromLatin1(c.name)), expected);
        // The same by full path, written with '\' and a doubled separator.
        EXPECT_EQ(platform::findProgram(folder.path() + QStringLiteral("\\\\") + QString::fromLatin1(c.name)), expected);
        EXPECT_EQ(platform::programPresent(QString::fromLatin1(c.name)), *c.found != 0);
    }
    // Bare names not in the program folder come from the PATH.
    EXPECT_FALSE(platform::findProgram(QStringLiteral("sh")).isEmpty());
    // An empty name must not resolve to the program folder itself.
    EXPECT_TRUE(platform::findProgram(QString()).isEmpty());
}

// Programs are found only in the program folder and the system's folders: a PATH that names
// the data folder, the current folder or a relative folder finds nothing there, and a relative
// path is taken from the program folder.
TEST(Processes, NeverFoundInTheDataOrCurrentFolder)
{
    TempProgramFolder programas;
    TempDataFolder data;
    QDir(programas.path()).mkdir(QStringLiteral("sincroniza"));
    // The same relative path also exists in the data folder, so the result shows which folder it
    // was resolved against.
    writeFile(programas.file(QStringLiteral("sincroniza/Sincroniza")));
    QDir(data.path()).mkdir(QStringLiteral("bin"));
    for (const char* name : {"intruso", "bin/intruso2", "sincroniza/Sincroniza"}) {
        QDir(data.path()).mkpath(QFileInfo(data.file(QString::fromLatin1(name))).path());
        writeFile(data.file(QString::fromLatin1(name)));
        // Executable, so that an ordinary PATH search would accept them; otherwise not finding
        // them would prove nothing.
        QFile::setPermissions(data.file(QString::fromLatin1(name)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The unwanted entries go first, so a plain search would meet them before the real ones. The
    // old PATH stays at the end so that sh can still be found.
    qputenv("PATH", QByteArray(".:bin:") + QFile::encodeName(data.path()) + ':' + QFile::encodeName(data.file("bin")) + ':' + path);
    // With the data folder as the current one, the entries "." and "bin" lead to intruso and
    // bin/intruso2.
    testing_support::CurrentFolder aqui(data.path());
    EXPECT_EQ(platform::findProgram(QStringLiteral("intruso")), QString());
    EXPECT_EQ(platform::findProgram(QStringLiteral("intruso2.exe")), QString());
    EXPECT_EQ(platform::findProgram(QStringLiteral("sincroniza\\Sincroniza.exe")), programas.file(QStringLiteral("sincroniza/Sincroniza")));
    EXPECT_FALSE(platform::findProgram(QStringLiteral("sh")).isEmpty());
    // Nor by a name that leads into the data folder: absolute, "../", or a link.
    writeFile(data.file(QStringLiteral("guion.sh")), "touch hecho\n");
    // The link sits in the program folder but its target is in the data folder, so checking only
    // the folder of the name would let it through.
    ASSERT_TRUE(QFile::link(data.file(QStringLiteral("guion.sh")), programas.file(QStringLiteral("enlace.sh"))));
    // Only the path text is computed, giving a "../" form; the file on disk is guion.sh, which a
    // ".bat" name would otherwise find.
    const QString relativo = QDir(programas.path()).relativeFilePath(data.file(QStringLiteral("guion.bat")));
    for (const QString& nombre : {data.file(QStringLiteral("intruso")), data.file(QStringLiteral("guion.bat")),
                                  data.path() + QStringLiteral("\\bin\\intruso2.exe"), relativo,
                                  QStringLiteral("enlace.bat")}) {
        EXPECT_EQ(platform::findProgram(nombre), QString()) << nombre.toStdString();
        EXPECT_FALSE(platform::startProgram(nombre)) << nombre.toStdString();
    }
    // The environment is shared by the process, so later tests need the old PATH back.
    qputenv("PATH", path);
}

TEST(Processes, StartHandsOverProgramArgumentsAndWorkingFolder)
{
    TempProgramFolder folder;
    TempDataFolder data;
    writeFile(folder.file(QStringLiteral("ruzadurov")));
    writeFile(folder.file(QStringLiteral("teclado.sh")));
    StartRecorder recorder;

    EXPECT_TRUE(platform::startProgram(QStringLiteral("Ruzadurov.exe")));
    EXPECT_TRUE(platform::startProgram(QStringLiteral("teclado.bat"), {QStringLiteral("-x")}));
    // Missing programs are refused before the starter is called, which is why five calls leave
    // three records.
    EXPECT_FALSE(platform::startProgram(QStringLiteral("osk.exe")));
    EXPECT_FALSE(platform::startProgram(QStringLiteral("calculadora.bat")));
    EXPECT_TRUE(platform::startProgram(QStringLiteral("Ruzadurov.exe"), {}, QStringLiteral("/tmp")));

    // The data folder is the working folder unless another is given.
    ASSERT_EQ(recorder.started.size(), 3u);
    EXPECT_EQ(recorder.started[0].program, folder.file(QStringLiteral("ruzadurov")));
    EXPECT_TRUE(recorder.started[0].arguments.isEmpty());
    EXPECT_EQ(recorder.started[0].folder, data.path());
    EXPECT_EQ(recorder.started[1].program, QStringLiteral("/bin/sh"));
    // The script path comes before "-x", so the shell hands the option to the script instead of
    // taking it as its own.
    EXPECT_EQ(recorder.started[1].arguments, QStringList({folder.file(QStringLiteral("teclado.sh")), QStringLiteral("-x")}));
    EXPECT_EQ(recorder.started[1].folder, data.path());
    EXPECT_EQ(recorder.started[2].folder, QStringLiteral("/tmp"));
}

TEST(Processes, BatchFallbackRunsAsShellScriptInTheDataFolder)
{
    TempProgramFolder folder;
    TempDataFolder data;
    // An absolute path, so the script's output lands here whatever its working folder is.
    const QString mark = folder.file(QStringLiteral("hecho.txt"));
    // Not executable: it runs through the shell all the same.
    writeFile(folder.file(QStringLiteral("calculadora.sh")), "pwd > \"$1\"\n");
    ASSERT_TRUE(platform::startProgram(QStringLiteral("calculadora.bat"), {mark}));

    QDeadlineTimer deadline(20000);
    // startProgram doesn't wait for the script. The shell creates the file empty before pwd writes
    // to it, so the final newline, not the file's existence, tells that the output is complete.
    while (!readFile(mark).endsWith('\n') && !deadline.hasExpired())
        QThread::msleep(20);
    // The shell may report its folder with links resolved, so the expected path is made canonical.
    EXPECT_EQ(QString::fromLocal8Bit(readFile(mark)), QDir(data.path()).canonicalPath() + u'\n');
}

TEST(Processes, RunningProcessByNamePart)
{
    TempDataFolder folder;
    // The process id keeps the name apart from those of other test runs on the same machine.
    const QString name = QStringLiteral("ArranqueT%1").arg(::getpid());
    NamedSleeper sleeper(folder.path(), name);
    ASSERT_TRUE(sleeper.running());

    EXPECT_TRUE(platform::processRunning(name));
    EXPECT_TRUE(platform::processRunning(name.toLower() + QStringLiteral(".EXE")));
    // For ArranqueT123 this asks for ANQUET123.
    EXPECT_TRUE(platform::processRunning(name.mid(3).toUpper()));  // inside a longer name
    // The match goes one way: the name asked for must lie within the process name, not the
    // reverse.
    EXPECT_FALSE(platform::processRunning(name + QStringLiteral("x")));

    sleeper.stop();
    EXPECT_FALSE(platform::processRunning(name));
}

TEST(Processes, EndedProcessNotYetReapedDoesNotRun)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("zombi_prueba"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    // Converted before the fork, so the child has only to call execl or _exit.
    const QByteArray file = path.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(file.constData(), file.constData(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0);  // ended, left unreaped
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    // Proves that the ended process is still listed under its name, so the false result below
    // comes from its state and not from its absence.
    EXPECT_EQ(comm.readAll().trimmed(), QByteArray("zombi_prueba"));
    EXPECT_FALSE(platform::processRunning(QStringLiteral("zombi_prueba")));
    // Reaps the child at last, removing its process entry.
    waitpid(pid, nullptr, 0);
}

TEST(Processes, OtherInstanceOfAnExecutable)
{
    TempDataFolder folder;
    NamedSleeper sleeper(folder.path(), QStringLiteral("instancia"));
    ASSERT_TRUE(sleeper.running());

    EXPECT_TRUE(platform::otherInstanceRunning(sleeper.path()));
    sleeper.stop();
    EXPECT_FALSE(platform::otherInstanceRunning(sleeper.path()));
    // A path with no file behind it has no instance, and is no error.
    EXPECT_FALSE(platform::otherInstanceRunning(folder.file(QStringLiteral("no_existe"))));
}

TEST(Processes, DocumentsAndPagesReachTheOpener)
{
    TempDataFolder folder;
    writeFile(folder.file(QStringLiteral("manual.pdf")));
    testing_support::CurrentFolder current(folder.path());

    EXPECT_FALSE(platform::openDocument(QStringLiteral("https://www.example.com/")));  // no opener

    OpenRecorder recorder;
    EXPECT_TRUE(platform::openDocument(QStringLiteral("https://www.example.com/redirecciones/comprar_Vendaro.html")));
    // The case differs from manual.pdf on disk, yet the opener must receive the real name.
    EXPECT_TRUE(platform::openDocument(QStringLiteral("Manual.PDF")));
    EXPECT_TRUE(platform::openDocument(folder.path() + QStringLiteral("\\manual.pdf")));
    // Refused without reaching the opener, so the count below stays at three.
    EXPECT_FALSE(platform::openDocument(QString()));

    ASSERT_EQ(recorder.opened.size(), 3u);
    EXPECT_EQ(recorder.opened[0].toString(), QStringLiteral("https://www.example.com/redirecciones/comprar_Vendaro.html"));
    EXPECT_EQ(recorder.opened[1], QUrl::fromLocalFile(folder.file(QStringLiteral("manual.pdf"))));
    EXPECT_EQ(recorder.opened[2], QUrl::fromLocalFile(folder.file(QStringLiteral("manual.pdf"))));
}

TEST(Processes, SystemProgramGetsItsInputAndTellsFailures)
{
    QTemporaryDir dir;
    const QString salida = dir.filePath(QStringLiteral("recibido"));
    QString error;
    // With sh -c, the first argument after the command text becomes $0, so cat writes its input to
    // salida.
    EXPECT_TRUE(platform::runSystemProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), salida},
                                           QByteArray("\x1b\x70\x00\r\n", 5), &error));
    // The explicit length of 5 is needed because the third byte is zero; without it the expected
    // data would end after two bytes.
    EXPECT_EQ(testing_support::readFile(salida), QByteArray("\x1b\x70\x00\r\n", 5));

    // The exit code makes this a failure, and the message is the program's name followed by its
    // error output without the newline.
    EXPECT_FALSE(platform::runSystemProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo sin cola >&2; exit 1")},
                                            {}, &error));
    EXPECT_EQ(error, QStringLiteral("sh: sin cola"));
    EXPECT_FALSE(platform::runSystemProgram(QStringLiteral("no_existe_vendaro"), {}, {}, &error));
    EXPECT_EQ(error, QStringLiteral("No se encuentra el programa no_existe_vendaro del sistema."));
    // The last argument is the time limit, which runs out well before the five-second sleep ends.
    EXPECT_FALSE(platform::runSystemProgram(QStringLiteral("sleep"), {QStringLiteral("5")}, {}, &error, 200));
    EXPECT_EQ(error, QStringLiteral("El programa sleep no responde."));
}
