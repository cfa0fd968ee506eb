#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// Processes and the shell: starting programs, asking what runs, opening documents and pages.
//
// Program names are given as the system writes them ("Ruzadurov.exe", "C:\prog\Copia.exe",
// "teclado.bat") and found on Linux as follows:
// - "X.exe" is the program "X" (any letter case: "Ruzadurov.exe" finds "ruzadurov");
//   a file still named "X.exe" (a folder shared with Windows tills) is found after it.
// - "X.bat" is the shell script "X.sh" (any letter case), run with /bin/sh.
//   Scripts take ".sh" so that they never collide with the program "X" of "X.exe".
// - A bare name is looked for in the program folder first, then in the system's folders (the
//   PATH's absolute folders outside the data folder); a relative path is taken from the program
//   folder. Nothing is ever found in the current folder or the data folder (nor through an
//   absolute name, "../" or a link that leads there).
namespace platform {

// The file that runs for a program name, or empty when there is none.
QString findProgram(const QString& name);
// True when findProgram finds a file.
inline bool programPresent(const QString& name) { return !findProgram(name).isEmpty(); }

// Starts a program as a separate process and does not wait for it. It works in
// `workingFolder`, by default the data folder (where the system's outside programs find the
// shop's files). False when the program is missing or cannot be started.
bool startProgram(const QString& name, const QStringList& arguments = {}, const QString& workingFolder = {});

// Test seam: what actually starts a process (program file, arguments, working folder). The
// default starts it detached; an empty function gives the default back.
using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
void setProgramStarter(ProgramStarter starter);

// The same, answering the started process's id: nullopt when it did not start, 0 when it started
// through a starter that gives no id (setProgramStarter).
std::optional<qint64> startProgramProcess(const QString& name, const QStringList& arguments = {},
                                          const QString& workingFolder = {});
// Test seam of startProgramProcess: what starts the process and gives its id (nullopt: not
// started). An empty function gives the default back.
using ProcessStarter =
    std::function<std::optional<qint64>(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
void setProcessStarter(ProcessStarter starter);

// True while the process of that id runs (not ended, nor ended and waiting to be reaped).
bool processAlive(qint64 pid);

// Runs a system program found on the PATH only (never in the data folder) with `input` on its
// standard input, and waits for it at most `timeoutMs` (then it is ended). True when it ends
// with exit code 0; otherwise `error` says why. For raw jobs to a print queue ("lp -o raw").
bool runSystemProgram(const QString& name, const QStringList& arguments, const QByteArray& input,
                      QString* error = nullptr, int timeoutMs = 5000);
// Test seam: what runs the system program (name, arguments, input). Empty gives the default back.
using SystemProgramRunner =
    std::function<bool(const QString& name, const QStringList& arguments, const QByteArray& input)>;
void setSystemProgramRunner(SystemProgramRunner runner);

// True when a process runs whose program name contains `text` in any letter case; a final
// ".exe" of `text` is ignored ("Arranque.exe" matches a process "arranque_v2").
// Names looked at: the kernel's process name, the file of its first argument, its executable.
bool processRunning(const QString& text);

// True when another process of the executable `executablePath` runs on this computer.
bool otherInstanceRunning(const QString& executablePath);
// The previous-instance test: another process of this program's own executable runs.
bool otherInstanceRunning();

// Opens a document (a file path, found regardless of letter case) or a web address
// ("https://...") with the desktop's program for it. Nothing is started when no opener is
// installed; the result says whether the opener took it.
bool openDocument(const QString& pathOrAddress);
// The address openDocument hands over for a path or address.
QUrl documentUrl(const QString& pathOrAddress);

// The opener: the windows library installs the desktop's (platform/windows/desktopopener.h);
// tests install a recorder.
using DocumentOpener = std::function<bool(const QUrl& url)>;
void setDocumentOpener(DocumentOpener opener);

} // namespace platform
