#include "platform/file_mark.h"

#include <QDateTime>
#include <QFile>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Longer than any tick of a file system's clock.
constexpr qint64 kSettledNs = qint64(2) * 1000000000;

std::atomic<int> g_holds {0};
std::atomic<quint64> g_generation {1};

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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    unsigned char b[4];
    const bool leido = ::pread(fd, b, sizeof b, 24) == ssize_t(sizeof b);
    ::close(fd);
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

quint64 heldGeneration()
{
    return g_holds.load() > 0 ? g_generation.load() : 0;
}

} // namespace platform
