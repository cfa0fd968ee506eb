/*
 * Guards a data folder with flock locks on a hidden file inside it. One descriptor kept in a
 * function-local static carries the process's shared hold: shareDataFolder fills it, and
 * DataFolderAlone converts that same lock to exclusive and back. A hold lasts as long as its
 * descriptor stays open, so the static one is closed only when the process moves to another
 * folder.
 */
#include "platform/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QDebug>
#include <QThread>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/files.h"

namespace platform {

namespace {

// The process's shared hold: the folder and its descriptor.
struct Bloqueo_Carpeta {
    QString carpeta;
    int fd = -1;
};

Bloqueo_Carpeta& bloqueoCarpeta()
{
    static Bloqueo_Carpeta b;
    return b;
}

int abreBloqueo(const QString& folder)
{
    // A folder, pipe, device or link leading out under its name is no lock of this folder.
    const QString file = dataFolderLockFile(folder);
    if (unreadableFileReason(file))
        return -1;
    // O_CLOEXEC keeps the descriptor, and the lock with it, out of programs started from this one,
    // which could otherwise hold the folder after this process ends.
    return ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
}

bool tomaBloqueo(int fd, int tipo)
{
    int r;
    do
        r = ::flock(fd, tipo | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

bool tomaCompartido(int fd, int waitMs)
{
    // Polls, since flock has no timeout: with waitMs 50 it tries at 0, 20, 40 and 60 ms; with 0 it
    // tries once.
    for (int esperado = 0;; esperado += 20) {
        if (tomaBloqueo(fd, LOCK_SH))
            return true;
        if (esperado >= waitMs)
            return false;
        QThread::msleep(20);
    }
}

} // namespace

QString dataFolderLockFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".vendaro.bloqueo"));
}

bool shareDataFolder(int waitMs)
{
    Bloqueo_Carpeta& b = bloqueoCarpeta();
    const QString folder = dataFolder();
    if (b.fd >= 0 && b.carpeta == folder)
        return true;
    if (b.fd >= 0)
        ::close(b.fd);
    b = {};
    const int fd = abreBloqueo(folder);
    if (fd < 0)
        return false;
    if (!tomaCompartido(fd, waitMs)) {
        ::close(fd);
        qWarning().noquote() << QStringLiteral("Otro programa retiene la carpeta de datos %1: se sigue sin esperarlo.")
                                    .arg(folder);
        return false;
    }
    b = {folder, fd};
    return true;
}

DataFolderAlone::DataFolderAlone()
{
    Bloqueo_Carpeta& b = bloqueoCarpeta();
    // A second descriptor would conflict with the process's own shared lock, so the existing one
    // is converted.
    if (b.fd >= 0 && b.carpeta == dataFolder()) {
        // Turning a shared lock into an exclusive one that fails drops the shared one: it is
        // taken again.
        m_shared = true;
        m_held = tomaBloqueo(b.fd, LOCK_EX);
        if (!m_held)
            tomaCompartido(b.fd, 10000);
        return;
    }
    m_fd = abreBloqueo(dataFolder());
    m_held = m_fd >= 0 && tomaBloqueo(m_fd, LOCK_EX);
}

DataFolderAlone::~DataFolderAlone()
{
    if (m_shared) {
        if (m_held)
            tomaCompartido(bloqueoCarpeta().fd, 10000);
        return;
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
