#include "platform/file_mark.h"

#include "platform/database_internal.h"

#include <QDateTime>
#include <QFile>
#include <atomic>
#include <sqlite3.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Longer than any tick of a file system's clock.
constexpr qint64 kSettledNs = qint64(2) * 1000000000;

std::atomic<int> g_holds {0};
std::atomic<quint64> g_generation {1};
std::atomic<quint64> g_commits {0};

qint64 ns(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

std::optional<FileMark> fileMark(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileMark{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

bool markSettled(const FileMark& mark)
{
    return mark.modified <= QDateTime::currentMSecsSinceEpoch() * 1000000 - kSettledNs;
}

std::optional<quint32> databaseChangeCounter(const QString& path)
{
    // Read through the engine's own handle of the file: a descriptor of ours, closed while a
    // connection of this process (another thread's) holds a lock on the file, would drop that
    // lock (the system's record locks belong to the process); the engine keeps its descriptor
    // open until no connection of the process holds one.
#ifndef VENDARO_SQLITE_EXTENSION   // there the engine is another program's
    dbdetail::prepareEngine();
#endif
    sqlite3* db = nullptr;
    const QByteArray nombre = QFile::encodeName(path);
    if (sqlite3_open_v2(nombre.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_file* fichero = nullptr;
    unsigned char b[4];
    const bool leido = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &fichero) == SQLITE_OK
        && fichero && fichero->pMethods && fichero->pMethods->xRead(fichero, b, sizeof b, 24) == SQLITE_OK;
    sqlite3_close(db);
    if (!leido)
        return std::nullopt;
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

SettingsHold::SettingsHold()
{
    // A new hold reads everything afresh.
    settingsChanged();
    ++g_holds;
}

SettingsHold::~SettingsHold()
{
    --g_holds;
}

void settingsChanged()
{
    ++g_generation;
}

void databaseCommitted()
{
    ++g_commits;
}

quint64 heldGeneration(HeldFrom from)
{
    if (g_holds.load() == 0)
        return 0;
    // Both only grow: their sum moves with either.
    return from == HeldFrom::Files ? g_generation.load() : g_generation.load() + g_commits.load();
}

} // namespace platform
