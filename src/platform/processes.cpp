/*
 * Finds and starts programs, asks /proc which processes run, and passes documents to an opener. A
 * start turns a name into a file with findProgram, then goes to an installed starter or to a
 * detached QProcess. Files that lie in the data folder are refused as programs at every step of
 * that search. Process checks read /proc afresh on each call, so an answer can be out of date as
 * soon as it is given. The hooks at file scope are the shared state; no lock guards them, so set
 * them before other threads make calls.
 */
#include "platform/processes.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <unistd.h>

namespace platform {

namespace {

// An empty hook means the real action, except for g_opener: without one openDocument() gives
// false. g_processStarter is asked before g_starter.
ProgramStarter g_starter;
ProcessStarter g_processStarter;
SystemProgramRunner g_systemRunner;
DocumentOpener g_opener;

bool endsWithCi(const QString& text, const char* suffix)
{
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The names a program name may have on Linux, in the order they are tried.
QStringList linuxNames(const QString& name)
{
    if (endsWithCi(name, ".exe"))
        return {name.chopped(4), name};
    // The .bat itself is not among the candidates: "copia.bat" is looked up only as "copia.sh".
    if (endsWithCi(name, ".bat"))
        return {name.chopped(4) + QStringLiteral(".sh")};
    return {name};
}

QString existingFile(const QString& path)
{
    const QString found = resolveCase(path);
    return QFileInfo(found).isFile() ? found : QString();
}

QByteArray readProcFile(const QString& pid, const char* entry)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(entry)));
    // A process can end between the listing and this read; the empty result then matches no name.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The executable of a process, or empty when it cannot be read (another user's process).
QString procExecutable(const QString& pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // The kernel adds this 10-character mark once the file of a running program is removed or
    // replaced. Without the cut, a process started before an update would not match its own path.
    if (target.endsWith(QLatin1String(" (deleted)")))
        target.chop(10);
    return target;
}

// A process that has ended and waits to be reaped (state Z): it no longer runs.
bool procZombie(const QString& pid)
{
    const QByteArray stat = readProcFile(pid, "stat");
    // The name in parentheses may itself hold blanks and ')', so the last ')' is the one that
    // counts: in "12 (a) b) Z 1" the state is two places after it.
    const int end = stat.lastIndexOf(')');
    return end >= 0 && stat.size() > end + 2 && stat.at(end + 2) == 'Z';
}

QString procComm(const QString& pid)
{
    return QString::fromLocal8Bit(readProcFile(pid, "comm")).trimmed();
}

QString procArgv0Name(const QString& pid)
{
    const QByteArray cmdline = readProcFile(pid, "cmdline");
    // Arguments are separated by null bytes. Kernel threads have an empty cmdline and so give an
    // empty name.
    const QString argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
    return QFileInfo(argv0).fileName();
}

QStringList processIds()
{
    QStringList ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // all_of is true for an empty text, hence the separate test. Only numeric folders of /proc
        // are processes.
        if (!entry.isEmpty()
            && std::all_of(entry.cbegin(), entry.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            ids << entry;
    }
    return ids;
}

// The system's program folders: the absolute folders of the PATH outside the data folder (a
// relative one, "." among them, would find what lies in the current or data folder).
QStringList systemProgramFolders()
{
    const QString data = QDir::cleanPath(dataFolder());
    QStringList folders;
    for (const QString& entry : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        const QString folder = QDir::cleanPath(entry);
        // The added slash keeps neighbours apart: with data in /srv/data, /srv/data/bin is skipped
        // and /srv/data2 stays.
        if (!QDir::isAbsolutePath(folder) || folder == data || folder.startsWith(data + u'/'))
            continue;
        folders << folder;
    }
    return folders;
}

// Whether a found file lies in the data folder (an absolute name or "../" can point there).
bool insideDataFolder(const QString& file)
{
    // Canonical paths follow links, so a link placed elsewhere that leads into the data folder
    // counts as inside. For a root data folder no second slash is added, since "//" would match
    // nothing.
    const QString data = QFileInfo(dataFolder()).canonicalFilePath();
    const QString real = QFileInfo(file).canonicalFilePath();
    return !data.isEmpty() && (real == data || real.startsWith(data == QLatin1String("/") ? data : data + u'/'));
}

// Turns a refused file into an empty name, so that the search loops go on to the next candidate.
QString outsideDataFolder(const QString& file)
{
    return file.isEmpty() || insideDataFolder(file) ? QString() : file;
}

} // namespace

QString findProgram(const QString& name)
{
    const QString native = nativeName(name);
    if (native.trimmed().isEmpty())
        return {};
    const QStringList names = linuxNames(native);
    const QDir folder(programFolder());
    // A name with a folder is tried at that place only; it does not fall back to the system
    // folders.
    if (native.contains(QLatin1Char('/'))) {
        // A relative path is taken from the program folder, never from the current one.
        for (const QString& candidate : names) {
            const QString found = outsideDataFolder(existingFile(QDir::cleanPath(folder.absoluteFilePath(candidate))));
            if (!found.isEmpty())
                return found;
        }
        return {};
    }
    for (const QString& candidate : names) {
        const QString found = outsideDataFolder(existingFile(folder.filePath(candidate)));
        if (!found.isEmpty())
            return found;
    }
    const QStringList system = systemProgramFolders();
    for (const QString& candidate : names) {
        // File names are case-sensitive here: "Calc.exe" tries Calc, calc, Calc.exe and calc.exe,
        // in that order.
        for (const QString& variant : {candidate, candidate.toLower()}) {
            // findExecutable() given an empty list searches the whole PATH, which would bring back
            // the folders just left out.
            const QString found =
                system.isEmpty() ? QString() : outsideDataFolder(QStandardPaths::findExecutable(variant, system));
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

std::optional<qint64> startProgramProcess(const QString& name, const QStringList& arguments, const QString& workingFolder)
{
    const QString file = findProgram(name);
    if (file.isEmpty())
        return std::nullopt;
    QString program = file;
    QStringList args = arguments;
    // Run through the shell, a script needs no execute permission; its path becomes the first
    // argument, before the caller's.
    if (endsWithCi(file, ".sh")) {
        program = QStringLiteral("/bin/sh");
        args.prepend(file);
    }
    const QString folder = workingFolder.isEmpty() ? dataFolder() : workingFolder;
    if (g_processStarter)
        return g_processStarter(program, args, folder);
    // This starter reports only success, so 0 stands for "started, number unknown";
    // processAlive(0) is false.
    if (g_starter)
        return g_starter(program, args, folder) ? std::optional<qint64>(0) : std::nullopt;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(folder);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return std::nullopt;
    return pid;
}

bool startProgram(const QString& name, const QStringList& arguments, const QString& workingFolder)
{
    return startProgramProcess(name, arguments, workingFolder).has_value();
}

void setProcessStarter(ProcessStarter starter)
{
    g_processStarter = std::move(starter);
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    const QString id = QString::number(pid);
    // A zombie keeps its /proc entry until it is reaped, so existence alone is not enough. The
    // system reuses numbers: true means that some process has this one now.
    return QFileInfo::exists(QStringLiteral("/proc/") + id) && !procZombie(id);
}

void setProgramStarter(ProgramStarter starter)
{
    g_starter = std::move(starter);
}

bool runSystemProgram(const QString& name, const QStringList& arguments, const QByteArray& input,
                      QString* error, int timeoutMs)
{
    // With a runner installed, error is left untouched, also on failure.
    if (g_systemRunner)
        return g_systemRunner(name, arguments, input);
    const QString file = QStandardPaths::findExecutable(name);
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se encuentra el programa %1 del sistema.").arg(name);
        return false;
    }
    QProcess process;
    process.start(file, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        if (error)
            *error = QStringLiteral("No se puede ejecutar %1: %2. Compruebe que está instalado.")
                         .arg(name, process.error() == QProcess::FailedToStart
                                        ? QStringLiteral("no se ha podido iniciar")
                                        : QStringLiteral("no responde"));
        return false;
    }
    process.write(input);
    // A program that reads its input to the end would wait until the time-out if this channel
    // stayed open.
    process.closeWriteChannel();
    // The limit applies to the start and to the run separately, so a call can last about twice
    // timeoutMs, plus the second given to the kill.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        if (error)
            *error = QStringLiteral("El programa %1 no responde.").arg(name);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

void setSystemProgramRunner(SystemProgramRunner runner)
{
    g_systemRunner = std::move(runner);
}

bool processRunning(const QString& text)
{
    QString wanted = text;
    if (endsWithCi(wanted, ".exe"))
        wanted.chop(4);
    for (const QString& pid : processIds()) {
        if (procZombie(pid))
            continue;
        // Each name covers a gap in the others: comm is cut to 15 bytes, argv[0] is whatever the
        // starter passed, and the executable may be unreadable. A part of one is enough: "calc"
        // finds "gnome-calculator".
        const QString names[] = {procComm(pid), procArgv0Name(pid), QFileInfo(procExecutable(pid)).fileName()};
        for (const QString& n : names) {
            if (!n.isEmpty() && n.contains(wanted, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

bool otherInstanceRunning(const QString& executablePath)
{
    // The /proc link holds the resolved path, so the wanted one must be resolved too. A file that
    // does not exist gives an empty path and the answer false.
    const QString wanted = QFileInfo(executablePath).canonicalFilePath();
    if (wanted.isEmpty())
        return false;
    const QString fileName = QFileInfo(wanted).fileName();
    const QString self = QString::number(::getpid());
    for (const QString& pid : processIds()) {
        if (pid == self)
            continue;
        const QString exe = procExecutable(pid);
        if (!exe.isEmpty()) {
            if (exe == wanted)
                return true;
            // A readable executable settles it: a copy with the same name in another folder is not
            // another instance.
            continue;
        }
        // Another user's process: its executable cannot be read, its names can.
        if (procComm(pid) == fileName.left(15) && procArgv0Name(pid) == fileName)
            return true;
    }
    return false;
}

bool otherInstanceRunning()
{
    return otherInstanceRunning(procExecutable(QStringLiteral("self")));
}

QUrl documentUrl(const QString& pathOrAddress)
{
    // A scheme of two letters or more: "C:\..." is a path, "https://..." an address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(pathOrAddress).hasMatch())
        return QUrl(pathOrAddress, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(resolveCase(pathOrAddress)).absoluteFilePath());
}

bool openDocument(const QString& pathOrAddress)
{
    if (!g_opener || pathOrAddress.trimmed().isEmpty())
        return false;
    return g_opener(documentUrl(pathOrAddress));
}

void setDocumentOpener(DocumentOpener opener)
{
    g_opener = std::move(opener);
}

} // namespace platform
