#include <QCoreApplication>
#include <QThread>
#include "platform/database.h"

#include "platform/database_internal.h"
#include "platform/messages.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>
#include <thread>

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
};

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
    if (count == 0)
        c->waiting.start();
    if (blockedByThisThread(c->db))
        return 0;
    const qint64 left = g_busyWaitMs - c->waiting.elapsed();
    if (left <= 0)
        return 0;
    const int delay = count < int(std::size(kBusySteps)) ? kBusySteps[count] : kLongestBusyStep;
    sqlite3_sleep(int(std::min<qint64>(delay, left)));
    return 1;
}

} // namespace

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

void Database::setBusyTimeout(int milliseconds)
{
    dbdetail::g_busyWaitMs = milliseconds;
}

int Database::busyTimeout()
{
    return dbdetail::g_busyWaitMs;
}

namespace {
int g_bulkCommitMs = 500;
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
    sqlite3_sleep(dbdetail::kLongestBusyStep * 2);
}

} // namespace platform
