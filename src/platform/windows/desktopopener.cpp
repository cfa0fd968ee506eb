#include "platform/windows/desktopopener.h"

#include "platform/processes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// How long the desktop's opener has to say that no program takes a file. One still running
// then is showing it (a bare window manager's opener waits for the viewer to close) and is left
// to run.
constexpr int kVeredictoMs = 2000;

// A file or a page through the desktop's opener ("xdg-open"), which reports in its exit code
// whether a program took it (a browser for a page); QDesktopServices only says whether the
// opener started.
bool openThroughOpener(const QUrl& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    if (!process->waitForStarted(kVeredictoMs)) {
        process->deleteLater();
        return false;
    }
    if (!process->waitForFinished(kVeredictoMs))
        return true;
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

} // namespace

bool openWithDesktop(const QUrl& url)
{
    return openThroughOpener(url);
}

void installDesktopOpener()
{
    setDocumentOpener(openWithDesktop);
}

} // namespace platform
