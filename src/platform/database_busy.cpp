#include <QCoreApplication>
#include <QThread>
#include "platform/database.h"

#include "platform/database_internal.h"
#include "platform/database_waits.h"
#include "platform/files.h"
#include "platform/messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

// The busy rule. A connection that finds a file locked by another till waits a short time (the
// busy handler below); then, when waiting on cannot keep anybody waiting for it, the user is
// asked whether to wait again ("Sí") or to give up ("No": the operation fails as busy and the
// statement has written nothing).
//
// Waiting without end is safe only for a connection that holds no lock someone else could be
// waiting for: one that holds nothing, or one whose write transaction holds every one of its
// files and waits at commit for readers to finish. Readers never wait without end while they
// hold their lock, and two write transactions never hold the same file, so no two tills wait on
// each other for ever. Any other holder (a read lock, some of its files but not all) waits its
// short time and fails, so that its caller rolls back and frees what it holds. A lock held by
// another connection of this program on the same thread is never released while we wait: that
// wait fails without a question, at once where it is plain that nothing else blocks it.
//
// Waiting tills are seen. While a connection waits for a file of the data folder it holds a
// shared lock on the first byte of the folder's ".vendaro.espera", from its first busy wait until
// its statement returns (it got the lock, or gave up before the question). A long run of writes
// looks for such locks between its commits and lets those tills in first (letWaitersIn). The
// locks belong to the open file (F_OFD_SETLK): each thread opens its own, they work between
// threads and processes alike, and one left by a till that ended is gone with it; the file itself
// stays empty.

namespace platform::dbdetail {

namespace {

const QString kBusyQuestion = QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?");

int g_busyWaitMs = 3000;

// The steps of a busy wait: short ones first, then kLongestBusyStep until the time has passed.
constexpr int kBusySteps[] = {1, 2, 5, 10, 15, 20};
constexpr int kLongestBusyStep = 20;

struct BusyConnection {
    sqlite3* db = nullptr;
    std::thread::id thread;
    QElapsedTimer waiting;
    QByteArray waitFile;   // the wait file of its folder, read when a wait begins (empty: none)
};

// How often a run of writes looks whether the tills it lets in have got their locks (ms).
constexpr int kWaiterLookMs = 2;

QByteArray dataFolderWaitFile()
{
    return QFile::encodeName(QDir(dataFolder()).filePath(QStringLiteral(".vendaro.espera")));
}

// The wait file of the data folder for a database file `path` in it; empty for any other file
// (nothing is made anywhere else).
QByteArray waitFileOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString data = dataFolder();
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != data && QDir(folder).canonicalPath() != QDir(data).canonicalPath())
        return {};
    return dataFolderWaitFile();
}

// This thread's open wait file.
struct WaitFile {
    QByteArray path;
    int fd = -1;
    ~WaitFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
thread_local WaitFile t_waitFile;

// This thread's descriptor of the wait file `path` (made when missing if `make`); -1 when it
// cannot be opened.
int waitFd(const QByteArray& path, bool make)
{
    WaitFile& w = t_waitFile;
    if (path.isEmpty())
        return -1;
    if (w.fd >= 0 && w.path == path)
        return w.fd;
    stoppedWaiting();
    if (w.fd >= 0)
        ::close(w.fd);
    w.fd = -1;
    w.path = path;
    // A folder, pipe, device or link leading out under its name is no wait file.
    if (unreadableFileReason(QFile::decodeName(path)))
        return -1;
    w.fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (make ? O_CREAT : 0), 0600);
    return w.fd;
}

// Sets (F_OFD_SETLK) or asks about (F_OFD_GETLK) a lock of `type` on the first byte of `fd`.
bool lockByte(int fd, int command, short type, short* found = nullptr)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    int r;
    do
        r = ::fcntl(fd, command, &l);
    while (r != 0 && errno == EINTR);
    if (found)
        *found = l.l_type;
    return r == 0;
}

// Shows that this thread waits for a file of the data folder (once per wait; a failure shows
// nothing).
void showWait(const BusyConnection* c)
{
    if (t_waitShown || c->waitFile.isEmpty())
        return;
    const int fd = waitFd(c->waitFile, true);
    t_waitShown = fd >= 0 && lockByte(fd, F_OFD_SETLK, F_RDLCK);
}

QMutex g_busyMutex;
QHash<sqlite3*, BusyConnection*> g_busyConnections;

struct BusyFile {
    QByteArray path;
    int state = SQLITE_TXN_NONE;   // what the connection holds on it
};

// The files of a connection (main and attached) with the transaction it holds on each.
QList<BusyFile> busyFilesOf(sqlite3* db)
{
    QList<BusyFile> files;
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i) {
        const char* path = sqlite3_db_filename(db, schema);
        if (path && *path)
            files.append({QByteArray(path), sqlite3_txn_state(db, schema)});
    }
    return files;
}

// The strongest transaction the other connections of this thread hold on a file.
int heldByThisThread(sqlite3* self, const QByteArray& path)
{
    int strongest = SQLITE_TXN_NONE;
    const auto me = std::this_thread::get_id();
    QMutexLocker lock(&g_busyMutex);
    for (const BusyConnection* c : std::as_const(g_busyConnections)) {
        if (c->db == self || c->thread != me)
            continue;
        for (const BusyFile& f : busyFilesOf(c->db)) {
            if (f.path == path)
                strongest = std::max(strongest, f.state);
        }
    }
    return strongest;
}

// True when every file of the connection is held by another connection of this thread in a way
// that blocks it (a write lock; or a read lock where this one writes and must wait at commit):
// the wait can only end when we return.
bool blockedByThisThread(sqlite3* db)
{
    const QList<BusyFile> files = busyFilesOf(db);
    if (files.isEmpty())
        return false;
    return std::all_of(files.begin(), files.end(), [db](const BusyFile& f) {
        const int here = heldByThisThread(db, f.path);
        return here == SQLITE_TXN_WRITE || (here == SQLITE_TXN_READ && f.state == SQLITE_TXN_WRITE);
    });
}

// Whether the connection may wait for another till without end (see above).
bool mayWaitOn(sqlite3* db)
{
    const QList<BusyFile> files = busyFilesOf(db);
    const auto holds = [&files](int state) {
        return std::all_of(files.begin(), files.end(), [state](const BusyFile& f) { return f.state == state; });
    };
    if (!holds(SQLITE_TXN_NONE) && !holds(SQLITE_TXN_WRITE))
        return false;
    return std::none_of(files.begin(), files.end(),
                        [db](const BusyFile& f) { return heldByThisThread(db, f.path) != SQLITE_TXN_NONE; });
}

// The engine's busy handler: short waits until the busy time has passed.
int busyWait(void* arg, int count)
{
    auto* c = static_cast<BusyConnection*>(arg);
    if (count == 0) {
        c->waiting.start();
        const char* path = sqlite3_db_filename(c->db, "main");
        c->waitFile = waitFileOf(path ? QString::fromUtf8(path) : QString());
    }
    if (blockedByThisThread(c->db)) {
        stoppedWaiting();
        return 0;
    }
    const qint64 left = g_busyWaitMs - c->waiting.elapsed();
    if (left <= 0) {
        stoppedWaiting();   // nobody keeps the file free for a question
        return 0;
    }
    showWait(c);
    const int delay = count < int(std::size(kBusySteps)) ? kBusySteps[count] : kLongestBusyStep;
    sqlite3_sleep(int(std::min<qint64>(delay, left)));
    return 1;
}

} // namespace

constinit thread_local bool t_waitShown = false;

void hideWait()
{
    t_waitShown = false;
    if (t_waitFile.fd >= 0)
        lockByte(t_waitFile.fd, F_OFD_SETLK, F_UNLCK);
}

std::optional<bool> tillsWaiting()
{
    stoppedWaiting();
    const QByteArray file = dataFolderWaitFile();
    const int fd = waitFd(file, false);
    if (fd < 0)   // none there: no till has waited in this folder yet (the tills make it)
        return QFileInfo::exists(QFile::decodeName(file)) ? std::nullopt : std::optional<bool>(false);
    short found = F_UNLCK;
    if (!lockByte(fd, F_OFD_GETLK, F_WRLCK, &found))
        return std::nullopt;
    return found != F_UNLCK;
}

void registerConnection(sqlite3* db)
{
    auto* c = new BusyConnection;
    c->db = db;
    c->thread = std::this_thread::get_id();
    {
        QMutexLocker lock(&g_busyMutex);
        g_busyConnections.insert(db, c);
    }
    sqlite3_busy_handler(db, busyWait, c);
}

void closeConnection(sqlite3* db)
{
    if (!db)
        return;
    sqlite3_busy_handler(db, nullptr, nullptr);
    BusyConnection* c = nullptr;
    {
        QMutexLocker lock(&g_busyMutex);
        c = g_busyConnections.take(db);
    }
    sqlite3_close_v2(db);
    delete c;
}

bool retryWhenBusy(sqlite3* db, int code, bool wasInTransaction)
{
    // A busy error inside a transaction may have rolled the whole transaction back: the
    // statement is not run again outside it.
    if ((code & 0xFF) != SQLITE_BUSY || (sqlite3_get_autocommit(db) == 0) != wasInTransaction)
        return false;
    // Only the main thread may ask; a connection of another thread fails after the wait.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return false;
    return mayWaitOn(db) && pregunta(kBusyQuestion);
}

} // namespace platform::dbdetail

namespace platform {

namespace {
// Looked once every 32 calls on this thread, answered as last seen in between; nullopt where
// waits cannot be seen.
std::optional<bool> tillsWaitLooked()
{
    constexpr int kCallsALook = 32;
    thread_local int calls = 0;
    thread_local std::optional<bool> seen = false;
    if (calls++ % kCallsALook == 0)
        seen = dbdetail::tillsWaiting();
    if (seen.value_or(false))
        calls = 0;   // looked at again on the next call, after the commit it brings
    return seen;
}
} // namespace

bool tillsWaitForDataFolder()
{
    return tillsWaitLooked().value_or(false);
}

void Database::setBusyTimeout(int milliseconds)
{
    dbdetail::g_busyWaitMs = milliseconds;
}

int Database::busyTimeout()
{
    return dbdetail::g_busyWaitMs;
}

namespace {
int g_bulkCommitMs = 2000;
}

bool Database::bulkCommitDue(qint64 heldMs)
{
    const std::optional<bool> waiting = tillsWaitLooked();
    if (!waiting)   // a till would wait unseen: short commits
        return heldMs >= std::min(g_bulkCommitMs, kBulkCommitUnseenMs);
    return *waiting || heldMs >= g_bulkCommitMs;
}

int Database::bulkCommitMs()
{
    return g_bulkCommitMs;
}

void Database::setBulkCommitMs(int milliseconds)
{
    g_bulkCommitMs = milliseconds;
}

void Database::letWaitersIn()
{
    std::optional<bool> waiting = dbdetail::tillsWaiting();
    if (!waiting) {
        // Waits cannot be seen: a gap longer than a waiting till's step.
        sqlite3_sleep(dbdetail::kLongestBusyStep * 2);
        return;
    }
    // Until every waiting till has its lock (the next write then waits behind their saves), for
    // the busy time at most.
    QElapsedTimer reloj;
    reloj.start();
    while (*waiting && reloj.elapsed() < dbdetail::g_busyWaitMs) {
        sqlite3_sleep(dbdetail::kWaiterLookMs);
        waiting = dbdetail::tillsWaiting().value_or(false);
    }
}

} // namespace platform
