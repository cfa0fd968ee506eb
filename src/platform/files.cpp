#include "platform/files.h"
#include "platform/file_mark.h"
#include "platform/folder_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <mutex>
#include <ctime>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/messages.h"

namespace platform {

namespace {

QString g_programFolder;
QString g_dataFolder;
QString g_localFolder;

QString withoutFinalSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// Characters of Windows-1252 in 0x80..0x9F; 0 where the code page leaves the byte undefined
// (those bytes map to the control character of the same number, as Windows reads them).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t cp1252ToUnicode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
        return kCp1252High[b - 0x80];
    return b;
}

char unicodeToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        const char16_t mapped = kCp1252High[i];
        if (mapped != 0 ? c == mapped : c == char32_t(0x80 + i))
            return char(0x80 + i);
    }
    return '?';
}

// One entry of `folder` whose name matches `name` regardless of case; the exact name first.
// The entries of a folder by their case-folded names (the first in name order for names that
// differ only in case). A folder on a local disk is watched, and its listing follows each change
// as the system tells it. Any other is kept while its change time and identity stay the same,
// and a listing taken within a moment of its last change is not kept: the file system's clock is
// coarse, and a change in the same tick would leave the time unchanged.
// Where a file check was made: its folder's listing and the changes told to it by then.
struct CheckStamp {
    QString folder;
    quint64 id = 0;
    quint64 events = 0;
};

class FolderListings {
public:
    ~FolderListings()
    {
        if (m_inotify >= 0)
            ::close(m_inotify);
    }

    // The entry, empty when none matches; nullopt when `folder` is no folder.
    std::optional<QString> find(const QString& folder, const QString& name)
    {
        struct stat st {};
        const QByteArray native = QFile::encodeName(folder);
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::nullopt;
        const QString key = QDir(folder).absolutePath();
        const QString folded = name.toCaseFolded();
        std::lock_guard<std::mutex> lock(m_mutex);
        readEvents();
        if (const Listing* listing = current(key, native, st))
            return listing->first(folded);
        return fresh(key, native, st).first(folded);
    }

    // What a file check of `name` in `folder` (an absolute, clean path) gave, under `context`,
    // while no entry of that name (in any case) came or went since: nullopt when not known.
    // `stamp` then marks the folder's state for store(); empty when a check cannot be kept.
    std::optional<bool> checked(const QString& folder, const QString& name, const QString& context, CheckStamp& stamp)
    {
        stamp = {};
        const QString folded = name.toCaseFolded();
        std::lock_guard<std::mutex> lock(m_mutex);
        readEvents();
        // A watched folder tells what comes and goes in it, and its own removal or move: its
        // path is looked at again only after a while (a folder above it renamed tells nothing).
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        const qint64 ahora = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
        constexpr qint64 kPathSeen = 100000000;   // 0.1 s
        Listing* listing = nullptr;
        if (const auto it = m_listings.find(folder);
            it != m_listings.end() && it->watch >= 0 && ahora - it->pathSeen < kPathSeen)
            listing = &*it;
        if (!listing) {
            struct stat st {};
            const QByteArray native = QFile::encodeName(folder);
            if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return std::nullopt;
            if (!current(folder, native, st)) {
                fresh(folder, native, st);
                if (!current(folder, native, st))
                    return std::nullopt;   // just changed, and not watched: nothing kept yet
            }
            listing = &*m_listings.find(folder);
            listing->pathSeen = ahora;
        }
        stamp = {folder, listing->id, listing->events};
        const auto names = listing->checks.constFind(folded);
        if (names == listing->checks.cend())
            return std::nullopt;
        const auto found = names->constFind(name);
        if (found == names->cend() || found->context != context)
            return std::nullopt;
        return found->exists;
    }

    // Keeps a check made after checked() gave `stamp`, unless the folder changed meanwhile.
    void store(const CheckStamp& stamp, const QString& name, const QString& context, bool exists)
    {
        if (stamp.folder.isEmpty())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        readEvents();
        const auto it = m_listings.find(stamp.folder);
        if (it == m_listings.end() || it->id != stamp.id || it->events != stamp.events)
            return;
        auto& names = it->checks[name.toCaseFolded()];
        if (names.size() < 8)
            names.insert(name, {context, exists});
    }

private:
    struct Check {
        QString context;
        bool exists = false;
    };
    struct Listing;

    // The kept listing of `key`, when it still holds: the same folder, and (not watched) its
    // change times as they were; a listing no longer holding is dropped.
    const Listing* current(const QString& key, const QByteArray& native, const struct stat& st)
    {
        Q_UNUSED(native);
        auto it = m_listings.find(key);
        if (it == m_listings.end())
            return nullptr;
        if (it->device == st.st_dev && it->inode == st.st_ino
            && (it->watch >= 0 || (it->changed == changeTime(st) && it->statusChanged == statusTime(st))))
            return &*it;
        drop(it);
        return nullptr;
    }

    static qint64 changeTime(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }
    static qint64 statusTime(const struct stat& st) { return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec; }

    // The folder listed afresh; kept when watched, or when its last change is a moment old.
    const Listing& fresh(const QString& key, const QByteArray& native, const struct stat& st)
    {
        const QString folder = key;
        const qint64 changed = changeTime(st);

        // A watched folder tells each change as it happens; any other is listed again whenever
        // its change time moves.
        const int watch = watchFolder(native);
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 listedAt = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
        Listing listing;
        listing.changed = changed;
        listing.statusChanged = statusTime(st);
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.watch = watch;
        listing.id = ++m_lastId;
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries)
            listing.add(entry);
        constexpr qint64 kSettled = 200000000;   // 0.2 s
        if (watch < 0 && (listedAt - changed < kSettled || listedAt - listing.statusChanged < kSettled)) {
            m_unkept = std::move(listing);
            return m_unkept;
        }
        if (watch >= 0)
            m_watched[watch].append(key);   // one folder reached by two paths shares its watch
        return *m_listings.insert(key, std::move(listing));
    }

    struct Listing {
        qint64 changed = 0;
        qint64 statusChanged = 0;
        dev_t device = 0;
        ino_t inode = 0;
        int watch = -1;
        qint64 pathSeen = 0;  // when its path was last found to lead to it (monotonic clock)
        quint64 id = 0;       // this listing among all made
        quint64 events = 0;   // changes told since it was made
        // Names that differ only in case, in name order.
        QHash<QString, QStringList> byFoldedName;
        // File checks by the case-folded name, then by the name asked.
        QHash<QString, QHash<QString, Check>> checks;

        QString first(const QString& folded) const
        {
            const auto it = byFoldedName.constFind(folded);
            return it == byFoldedName.cend() ? QString() : it->constFirst();
        }
        void add(const QString& entry) { add(entry, entry.toCaseFolded()); }
        void add(const QString& entry, const QString& folded)
        {
            QStringList& names = byFoldedName[folded];
            const auto at = std::lower_bound(names.begin(), names.end(), entry);
            if (at == names.end() || *at != entry)
                names.insert(at, entry);
        }
        void remove(const QString& entry, const QString& folded)
        {
            const auto it = byFoldedName.find(folded);
            if (it == byFoldedName.end())
                return;
            it->removeOne(entry);
            if (it->isEmpty())
                byFoldedName.erase(it);
        }
    };

    // Watches only folders on local disks: a network share does not tell another computer's changes.
    int watchFolder(const QByteArray& folder)
    {
        struct statfs fs {};
        if (::statfs(folder.constData(), &fs) != 0)
            return -1;
        switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL:       // ext2, ext3, ext4
        case 0x58465342UL:   // xfs
        case 0x9123683EUL:   // btrfs
        case 0x01021994UL:   // tmpfs
        case 0xF2F52010UL:   // f2fs
        case 0x2FC12FC1UL:   // zfs
        case 0x794C7630UL:   // overlay
            break;
        default:
            return -1;
        }
        if (m_inotify < 0)
            m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0)
            return -1;
        return ::inotify_add_watch(m_inotify, folder.constData(),
                                   IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                       | IN_MOVE_SELF | IN_ONLYDIR);
    }

    void drop(QHash<QString, Listing>::iterator it)
    {
        if (it == m_listings.end())
            return;
        if (it->watch >= 0) {
            const auto keys = m_watched.find(it->watch);
            if (keys != m_watched.end()) {
                keys->removeOne(it.key());
                if (keys->isEmpty()) {
                    ::inotify_rm_watch(m_inotify, it->watch);
                    m_watched.erase(keys);
                }
            }
        }
        m_listings.erase(it);
    }

    // Brings the watched listings up to date with the changes told since the last call.
    void readEvents()
    {
        if (m_inotify < 0)
            return;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    // Changes were lost: every watched folder is listed again.
                    QStringList keys;
                    for (const QStringList& k : std::as_const(m_watched))
                        keys += k;
                    for (const QString& k : keys)
                        drop(m_listings.find(k));
                    continue;
                }
                const auto watched = m_watched.constFind(event->wd);
                if (watched == m_watched.cend())
                    continue;
                const QStringList keys = *watched;
                const QString entry = QFile::decodeName(event->name);
                QString folded;
                for (const QString& key : keys) {
                    const auto it = m_listings.find(key);
                    if (it == m_listings.end())
                        continue;
                    if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
                        drop(it);
                        continue;
                    }
                    ++it->events;
                    if (folded.isNull())
                        folded = entry.toCaseFolded();
                    it->checks.remove(folded);
                    if (event->mask & (IN_CREATE | IN_MOVED_TO))
                        it->add(entry, folded);
                    else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                        it->remove(entry, folded);
                }
            }
            // Room left for another event: the queue was emptied by this read.
            if (n < ssize_t(sizeof buffer - sizeof(inotify_event) - NAME_MAX - 1))
                return;
        }
    }

    std::mutex m_mutex;
    int m_inotify = -1;
    quint64 m_lastId = 0;
    Listing m_unkept;   // a listing taken too soon after a change to be kept
    QHash<QString, Listing> m_listings;
    QHash<int, QStringList> m_watched;
};

FolderListings& folderListings()
{
    static FolderListings listings;
    return listings;
}

QString matchEntry(const QString& folder, const QString& name)
{
    const QString base = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (QFileInfo::exists(QDir(base).filePath(name)))
        return name;
    return folderListings().find(base, name).value_or(QString());
}

// Splits text into lines ended by CR LF, LF or a lone CR; a final line end adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    if (QCoreApplication::instance())
        return withoutFinalSlash(QCoreApplication::applicationDirPath());
    static const QString folder =
        withoutFinalSlash(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    return folder;
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = folder.isEmpty() ? QString() : withoutFinalSlash(QDir::cleanPath(folder));
}

QString programFile(const QString& name)
{
    return resolveCase(QDir(programFolder()).filePath(nativeName(name)));
}

QString dataFolder()
{
    return g_dataFolder.isEmpty() ? defaultDataFolder() : g_dataFolder;
}

void setDataFolder(const QString& folder)
{
    settingsChanged();
    g_dataFolder = folder.isEmpty() ? QString() : withoutFinalSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString localFolder()
{
    if (!g_localFolder.isEmpty())
        return g_localFolder;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir::cleanPath(user + QStringLiteral("/vendaro"));
}

void setLocalFolder(const QString& folder)
{
    settingsChanged();
    g_localFolder = folder.isEmpty() ? QString() : withoutFinalSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString defaultDataFolder()
{
    const QString chosen = qEnvironmentVariable(kDataFolderVariable);
    if (!chosen.isEmpty())
        return withoutFinalSlash(QDir::cleanPath(QDir(chosen).absolutePath()));
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(user + QStringLiteral("/vendaro"));
}

std::optional<QString> dataFolderFromArguments(const QStringList& arguments)
{
    const QString option = QString::fromLatin1(kDataFolderOption);
    const QString withValue = option + u'=';
    std::optional<QString> given;
    // The program's own name comes first.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == option) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return std::nullopt;
            given = arguments.at(++i);
        } else if (a.startsWith(withValue)) {
            given = a.mid(withValue.size());
            if (given->isEmpty())
                return std::nullopt;
        }
    }
    if (!given)
        return defaultDataFolder();
    return withoutFinalSlash(QDir::cleanPath(QDir(*given).absolutePath()));
}

bool makeDataFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    const QFile::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString parent = info.absolutePath();
    if (QDir().mkpath(parent) && QDir().mkdir(info.absoluteFilePath(), owner))
        return true;
    // Made meanwhile by another program is as good.
    return QFileInfo(folder).isDir();
}

bool startDataFolder(const QStringList& arguments)
{
    const auto folder = dataFolderFromArguments(arguments);
    if (!folder) {
        msgBox(QStringLiteral("Falta la carpeta de datos tras %1.").arg(QString::fromLatin1(kDataFolderOption)),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Atención"));
        return false;
    }
    if (!makeDataFolder(*folder)) {
        msgBox(QStringLiteral("No se pudo crear la carpeta de datos \"%1\".").arg(*folder), MsgButtons::Ok,
               MsgIcon::Critical, QStringLiteral("Atención"));
        return false;
    }
    setDataFolder(*folder);
    // Without its lock file the folder cannot be shared safely with other programs.
    const QString lock = dataFolderLockFile(*folder);
    if (const auto reason = unreadableFileReason(lock)) {
        msgBox(QStringLiteral("El fichero %1 %2: se trata como un fichero dañado y la carpeta de datos no se puede "
                              "reservar. Bórrelo y vuelva a abrir el programa.")
                   .arg(QDir::toNativeSeparators(lock), *reason),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Atención"));
        return false;
    }
    // Other programs on this folder see this one until it ends.
    shareDataFolder();
    return true;
}

QString tempFileTag()
{
    static const QString tag = [] {
        QString host = QSysInfo::machineHostName();
        host.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_'; });
        return QStringLiteral("h%1-p%2").arg(host).arg(::getpid());
    }();
    return tag;
}

qsizetype tempFileTagLength(QStringView text)
{
    const auto ascii = [](QChar c, char desde, char hasta) { return c.unicode() >= desde && c.unicode() <= hasta; };
    if (!text.startsWith(u'h'))
        return 0;
    qsizetype i = 1;
    while (i < text.size()
           && (ascii(text[i], 'a', 'z') || ascii(text[i], 'A', 'Z') || ascii(text[i], '0', '9') || text[i] == u'_'))
        ++i;
    if (!text.sliced(i).startsWith(u"-p"))
        return 0;
    i += 2;
    const qsizetype cifras = i;
    while (i < text.size() && ascii(text[i], '0', '9'))
        ++i;
    return i > cifras ? i : 0;
}

std::optional<bool> tempFileOwnerRunning(const QString& tag)
{
    const qsizetype largo = tempFileTagLength(tag);
    const qsizetype guion = tag.indexOf(u"-p");
    if (largo == 0 || largo != tag.size() || tag.first(guion) != tempFileTag().section(u'-', 0, 0))
        return std::nullopt;
    const qint64 pid = tag.sliced(guion + 2).toLongLong();
    if (pid == qint64(::getpid()))
        return true;
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QStringList folderEntriesEndingWith(const QString& folder, QStringView ending, QDir::Filters filters,
                                    QDir::SortFlags sort)
{
    QStringList names = QDir(folder).entryList(filters, sort);
    names.removeIf([&](const QString& name) { return !name.endsWith(ending, Qt::CaseInsensitive); });
    return names;
}

QString nativeName(const QString& name)
{
    QString native = name;
    native.replace(u'\\', u'/');
    return native;
}

QString resolveCase(const QString& path)
{
    const QString native = nativeName(path);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    // Most names asked for and missing lie in a folder that exists as written: only the name is
    // looked for, in the kept listing of that folder.
    const qsizetype slash = native.lastIndexOf(u'/');
    if (slash > 0) {
        const QString folder = native.left(slash);
        const QString name = native.mid(slash + 1);
        if (!name.isEmpty() && name != u"." && name != u"..") {
            if (const auto entry = folderListings().find(folder, name))
                return entry->isEmpty() ? native : folder + u'/' + *entry;
        }
    }

    const QStringList parts = native.split(u'/');
    // The folder reached so far, as it will be returned ("" for the current folder).
    QString result;
    bool matching = true;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        QString found = part;
        if (matching && !part.isEmpty() && part != u"." && part != u"..") {
            // The folder looked in: the current one, the root, or the one reached so far.
            const QString folder = i == 0 ? QString() : result.isEmpty() ? QStringLiteral("/") : result;
            const QString entry = matchEntry(folder, part);
            if (entry.isEmpty())
                matching = false;
            else
                found = entry;
        }
        if (i > 0)
            result += u'/';
        result += found;
    }
    return result;
}

namespace {
bool inDataFolder(const QString& path);
}

namespace {

std::atomic<FileCheckMeter*> g_fileCheckMeter {nullptr};
std::atomic<long> g_fileChecks {0};
std::atomic<long> g_fileChecksKept {0};
std::atomic<qint64> g_fileCheckNanoseconds {0};

qint64 fileCheckClock()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool fileExistsChecked(const QString& path, bool& kept);

// An absolute folder written as QDir::cleanPath would write it: no empty, "." or ".." part and
// no final '/'.
bool isCleanAbsolute(QStringView folder)
{
    if (!folder.startsWith(u'/') || folder.size() < 2 || folder.endsWith(u'/'))
        return false;
    qsizetype start = 1;
    while (start <= folder.size()) {
        qsizetype end = folder.indexOf(u'/', start);
        if (end < 0)
            end = folder.size();
        const QStringView part = folder.sliced(start, end - start);
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

FileCheckMeter::FileCheckMeter()
    : m_previous(g_fileCheckMeter.exchange(this))
{
    g_fileChecks = 0;
    g_fileChecksKept = 0;
    g_fileCheckNanoseconds = 0;
}

FileCheckMeter::~FileCheckMeter()
{
    g_fileCheckMeter = m_previous;
}

long FileCheckMeter::calls() const
{
    return g_fileChecks;
}

long FileCheckMeter::kept() const
{
    return g_fileChecksKept;
}

qint64 FileCheckMeter::nanoseconds() const
{
    return g_fileCheckNanoseconds;
}

bool fileExists(const QString& path)
{
    bool kept = false;
    if (!g_fileCheckMeter.load(std::memory_order_relaxed))
        return fileExistsChecked(path, kept);
    const qint64 start = fileCheckClock();
    const bool exists = fileExistsChecked(path, kept);
    g_fileCheckNanoseconds += fileCheckClock() - start;
    ++g_fileChecks;
    if (kept)
        ++g_fileChecksKept;
    return exists;
}

namespace {

bool fileExistsChecked(const QString& path, bool& kept)
{
    // A name checked is known until an entry of that name comes or goes in its folder (a
    // link is checked each time: where it leads may change elsewhere).
    const QString native = nativeName(path);
    const qsizetype slash = native.lastIndexOf(u'/');
    const QString name = slash >= 0 ? native.mid(slash + 1) : native;
    if (name.startsWith(u'.'))
        return false;
    const QString folder = slash > 0 ? native.left(slash) : QString();
    const bool keeps = !name.isEmpty() && isCleanAbsolute(folder);
    const QString context = keeps ? dataFolder() : QString();
    CheckStamp stamp;
    if (keeps)
        if (const auto known = folderListings().checked(folder, name, context, stamp)) {
            kept = true;
            return *known;
        }

    const QString file = resolveCase(native);
    const QFileInfo info(file);
    if (info.fileName().startsWith(u'.'))
        return false;
    bool exists;
    // What anyone may leave in the shared folder is named as soon as it is looked for.
    if (inDataFolder(file) && tellIfUnreadable(file))
        exists = true;
    else
        exists = info.isFile();
    struct stat st {};
    const bool link = ::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    if (keeps && !link)
        folderListings().store(stamp, name, context, exists);
    return exists;
}

} // namespace

bool folderExists(const QString& path)
{
    return QFileInfo(resolveCase(path)).isDir();
}

namespace {

QString fileKindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("es una carpeta, no un fichero");
    if (S_ISFIFO(mode))
        return QStringLiteral("es una tubería con nombre, no un fichero");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("es un dispositivo, no un fichero");
    if (S_ISSOCK(mode))
        return QStringLiteral("es un socket, no un fichero");
    return S_ISREG(mode) ? QString() : QStringLiteral("no es un fichero normal");
}

// Inside `folder` (both real paths).
bool insideFolder(const QString& real, const QString& folder)
{
    return real.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

bool inDataFolder(const QString& path)
{
    return insideFolder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()),
                        QDir::cleanPath(QFileInfo(dataFolder()).absoluteFilePath()));
}

// Why a file (`real`, its real path) that `path` names may not be read, by where it leads.
QString placeReason(const QString& path, const QString& real)
{
    if (!inDataFolder(path))
        return {};
    const QString folder = QDir::cleanPath(QFileInfo(dataFolder()).absoluteFilePath());
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty() || real.isEmpty() || insideFolder(real, realFolder))
        return {};
    return QStringLiteral("es un enlace que lleva fuera de la carpeta de datos (a %1)").arg(QDir::toNativeSeparators(real));
}

std::mutex g_refusedMutex;
QSet<QString> g_refusedTold;

// Tells once for the same file (path, node and kind) that it is not read: a node number freed and
// given to an entry of another kind is another file.
void tellRefused(const QString& path, const QString& reason, const struct stat& st)
{
    {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        const QString key = QStringLiteral("%1|%2|%3|%4").arg(path).arg(st.st_dev).arg(st.st_ino).arg(reason);
        if (g_refusedTold.contains(key))
            return;
        g_refusedTold.insert(key);
    }
    aviso(QStringLiteral("El fichero %1 %2: se trata como un fichero dañado y no se lee. Bórrelo o sustitúyalo por "
                         "el fichero correcto.")
              .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

namespace {

std::optional<QString> unreadableReason(const QString& file, struct stat& st)
{
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    QString reason = fileKindReason(st.st_mode);
    if (reason.isEmpty())
        reason = placeReason(file, QFileInfo(file).canonicalFilePath());
    if (reason.isEmpty())
        return std::nullopt;
    return reason;
}

} // namespace

std::optional<QString> unreadableFileReason(const QString& path)
{
    struct stat st {};
    return unreadableReason(resolveCase(path), st);
}

std::optional<QString> tellIfUnreadable(const QString& path)
{
    const QString file = resolveCase(path);
    struct stat st {};
    const auto reason = unreadableReason(file, st);
    if (reason)
        tellRefused(file, *reason, st);
    return reason;
}

namespace {

QString folderKindReason(mode_t mode)
{
    if (S_ISREG(mode))
        return QStringLiteral("es un fichero, no una carpeta");
    if (S_ISFIFO(mode))
        return QStringLiteral("es una tubería con nombre, no una carpeta");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("es un dispositivo, no una carpeta");
    return S_ISDIR(mode) ? QString() : QStringLiteral("no es una carpeta");
}

} // namespace

std::optional<QString> unwritableFolderReason(const QString& path, QString* where)
{
    const QString folder = QDir::cleanPath(resolveCase(QFileInfo(path).absoluteFilePath()));
    const QString data = QDir::cleanPath(QFileInfo(dataFolder()).absoluteFilePath());
    if (!insideFolder(folder, data))
        return std::nullopt;
    const QString realData = QFileInfo(data).canonicalFilePath();
    // Each folder on the way from the data folder down, while it exists.
    QString reached = data;
    for (const QString& part : folder.mid(data.size() + 1).split(u'/', Qt::SkipEmptyParts)) {
        reached += u'/' + part;
        const QByteArray name = QFile::encodeName(reached);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            return std::nullopt;
        QString reason;
        if (::stat(name.constData(), &st) != 0)
            reason = QStringLiteral("es un enlace que no lleva a ninguna carpeta");
        else
            reason = folderKindReason(st.st_mode);
        if (reason.isEmpty() && !realData.isEmpty()) {
            const QString real = QFileInfo(reached).canonicalFilePath();
            if (!insideFolder(real, realData))
                reason = QStringLiteral("es un enlace que lleva fuera de la carpeta de datos (a %1)")
                             .arg(QDir::toNativeSeparators(real));
        }
        if (!reason.isEmpty()) {
            if (where)
                *where = reached;
            return reason;
        }
    }
    return std::nullopt;
}

std::optional<QString> tellIfUnwritableFolder(const QString& path)
{
    QString where;
    const auto reason = unwritableFolderReason(path, &where);
    if (!reason)
        return reason;
    struct stat st {};
    ::lstat(QFile::encodeName(where).constData(), &st);
    {
        std::lock_guard<std::mutex> lock(g_refusedMutex);
        const QString key = QStringLiteral("carpeta|%1|%2|%3").arg(where).arg(st.st_dev).arg(st.st_ino);
        if (g_refusedTold.contains(key))
            return reason;
        g_refusedTold.insert(key);
    }
    aviso(QStringLiteral("La carpeta %1 %2: no se escribe nada en ella. Bórrela o sustitúyala por una carpeta.")
              .arg(QDir::toNativeSeparators(where), *reason));
    return reason;
}

bool openForReading(QFile& file, const QString& path, QString* refusal)
{
    if (refusal)
        refusal->clear();
    const QString resolved = resolveCase(path);
    const int fd = ::open(QFile::encodeName(resolved).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    QString reason = ::fstat(fd, &st) == 0 ? fileKindReason(st.st_mode) : QStringLiteral("no se puede leer");
    if (reason.isEmpty()) {
        char real[PATH_MAX + 1] = {};
        const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
        const ssize_t n = ::readlink(link.constData(), real, PATH_MAX);
        reason = placeReason(resolved, n > 0 ? QFile::decodeName(QByteArray(real, int(n))) : QString());
    }
    if (!reason.isEmpty()) {
        ::close(fd);
        if (refusal)
            *refusal = reason;
        else
            tellRefused(resolved, reason, st);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(resolved);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QStringList> readLines(const QString& path)
{
    QFile file;
    if (!openForReading(file, path))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return splitLines(fromCp1252(bytes));
}

namespace {

int g_failWritesWith = 0;   // test seam: the error every text write fails with
QString g_lastWriteError;

// Writes all of `bytes` to `fd`; 0 or the error. The test seam fails after half the bytes.
int textWriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    const qsizetype limit = g_failWritesWith ? bytes.size() / 2 : bytes.size();
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(limit - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    if (g_failWritesWith)
        return g_failWritesWith;
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool textWriteFail(int err)
{
    g_lastWriteError = writeErrorText(err);
    return false;
}

// Where no new file can be made beside it (a folder without write rights), the file is written
// in place when it exists and may be written.
bool textWriteInPlace(const QByteArray& target, const QByteArray& bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return textWriteFail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return textWriteFail(EINVAL);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int err = textWriteAll(fd, bytes);
    if (!err && ::ftruncate(fd, off_t(bytes.size())) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    return err ? textWriteFail(err) : true;
}

} // namespace

QString writeErrorText(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("No hay espacio en el disco");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("La carpeta de datos no admite escritura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("La carpeta no existe");
    case EISDIR:
        // A folder under the file's name: renaming over it fails so.
        return QStringLiteral("Es una carpeta, no un fichero");
    default:
        return QStringLiteral("Error de escritura en el disco (%1)").arg(err);
    }
}

QString lastWriteError()
{
    return g_lastWriteError;
}

FailingWritesForTest::FailingWritesForTest(int err)
    : m_previous(g_failWritesWith)
{
    g_failWritesWith = err;
}

FailingWritesForTest::~FailingWritesForTest()
{
    g_failWritesWith = m_previous;
}

namespace {

// Written whole beside `resolved` under a hidden name, flushed to the disk, then renamed over
// it: 0, or the error (the old file left as it was). `noTemp` tells that no file could be made
// beside it.
int replaceWhole(const QString& resolved, const QByteArray& bytes, bool* noTemp)
{
    *noTemp = false;
    const QByteArray target = QFile::encodeName(resolved);
    const QFileInfo info(resolved);
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 20; ++tries) {
        temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                 + QStringLiteral(".nueva-") + tempFileTag() + u'-'
                                 + QString::number(QRandomGenerator::global()->generate64(), 36));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *noTemp = true;
        return errno;
    }
    // Marks the file as being written, so that a start meanwhile does not take it for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    int err = textWriteAll(fd, bytes);
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && std::rename(temp.constData(), target.constData()) != 0)
        err = errno;
    if (err)
        ::unlink(temp.constData());
    return err;
}

} // namespace

bool writeLines(const QString& path, const QStringList& lines)
{
    g_lastWriteError.clear();
    // Held settings read again, whether or not the write succeeds.
    struct Changed {
        ~Changed() { settingsChanged(); }
    } changed;
    const QString resolved = resolveCase(path);
    const QByteArray bytes = encodeLines(lines);
    bool noTemp = false;
    const int err = replaceWhole(resolved, bytes, &noTemp);
    if (!err)
        return true;
    if (noTemp && (err == EACCES || err == EPERM || err == EROFS) && QFileInfo(resolved).isFile())
        return textWriteInPlace(QFile::encodeName(resolved), bytes);
    return textWriteFail(err);
}

int writeFileWhole(const QString& path, const QByteArray& bytes)
{
    bool noTemp = false;
    return replaceWhole(resolveCase(path), bytes, &noTemp);
}

bool writeLinesIfChanged(const QString& path, const QStringList& lines)
{
    QFile file;
    const QByteArray bytes = encodeLines(lines);
    if (QFileInfo(resolveCase(path)).size() == bytes.size() && !unreadableFileReason(path) && openForReading(file, path)
        && file.readAll() == bytes) {
        g_lastWriteError.clear();
        return true;
    }
    return writeLines(path, lines);
}

bool writeLinesOrTell(const QString& path, const QStringList& lines)
{
    if (writeLines(path, lines))
        return true;
    msgBox(QStringLiteral("No se ha podido grabar el fichero \"%1\": %2.")
               .arg(QFileInfo(path).fileName(), lastWriteError()),
           MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Atención"));
    return false;
}

bool appendLines(const QString& path, const QStringList& lines)
{
    settingsChanged();
    QFile file(resolveCase(path));
    if (unreadableFileReason(path) || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = encodeLines(lines);
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

std::optional<QString> readFirstLine(const QString& path)
{
    const auto lines = readLines(path);
    if (!lines)
        return std::nullopt;
    return lines->isEmpty() ? QString() : lines->first();
}

QByteArray toCp1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        bytes += unicodeToCp1252(c);
    return bytes;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += QChar(cp1252ToUnicode(static_cast<unsigned char>(b)));
    return text;
}

double textValue(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };

    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype k = i + 1;
        if (k < n && (text.at(k) == u'+' || text.at(k) == u'-'))
            ++k;
        if (isDigit(k)) {
            while (isDigit(k))
                ++k;
            end = k;
        }
    }
    // Up to 15 digits and no exponent: the whole digits and a power of ten are exact doubles,
    // so one division gives the correctly rounded value, as the general reader does.
    if (end == i && digits <= 15) {
        static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        qint64 whole = 0;
        int decimals = 0;
        bool inDecimals = false;
        for (qsizetype k = start; k < end; ++k) {
            const char16_t c = text.at(k).unicode();
            if (c == u'.')
                inDecimals = true;
            else if (c >= u'0' && c <= u'9') {
                whole = whole * 10 + (c - u'0');
                decimals += inDecimals;
            }
        }
        const double value = double(whole) / powers[decimals];
        return text.at(start) == u'-' ? -value : value;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString settingsNumber(double value, int significantDigits)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral(" 0 ");
    QString number = QString::asprintf("%.*G", significantDigits, value);
    // No zero before the point of a fraction: " .5 ", "-.25 ".
    if (number.startsWith(QLatin1String("0.")))
        number.remove(0, 1);
    else if (number.startsWith(QLatin1String("-0.")))
        number.remove(1, 1);
    return (value < 0 ? QString() : QStringLiteral(" ")) + number + u' ';
}

} // namespace platform
