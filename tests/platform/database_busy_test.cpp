#include "database_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "common/busy_file.h"
#include "platform/database_internal.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/query.h"

using platform::Database;
using platform::DbError;
using platform::MsgButtons;
using platform::MsgResult;

using testing_support::FileHeldByAnotherTill;

namespace {

const QString kHolder = QStringLiteral("BusyRule.DISABLED_HoldsTheFile");
const QString kOcupada = QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?");

// What this test's own writes left in the file.
qint64 mine(const QString& path)
{
    auto db = Database::open(path);
    return db ? db->scalar(QStringLiteral("SELECT count(*) FROM T WHERE V = 1")).toLongLong() : -1;
}

} // namespace

// Run by the tests below in a child process: holds the file until told.
TEST(BusyRule, DISABLED_HoldsTheFile)
{
    testing_support::holdFileInChild();
}

// Every kind of call meets a file another till holds with the question; No fails it as busy with
// nothing written, Yes waits again and, once the other till lets go, the call succeeds.
TEST_F(DatabaseTest, BusyFileOfAnotherTillAsksWhetherToRetry)
{
    using Operacion = std::function<bool(Database& db, const QString& path, DbError* kind)>;
    const struct {
        const char* name;
        const char* mode;      // how the other till holds the file
        bool writes;           // the call writes a row of its own
        Operacion op;
    } cases[] = {
        {"open", "exclusiva", false,
         [](Database&, const QString& path, DbError* kind) { return bool(Database::open(path, nullptr, kind)); }},
        {"scalar", "exclusiva", false,
         [](Database& db, const QString&, DbError* kind) {
             const bool ok = db.scalar(QStringLiteral("SELECT count(*) FROM T")).isValid();
             *kind = db.lastErrorKind();
             return ok;
         }},
        {"openRecordset", "exclusiva", false,
         [](Database& db, const QString&, DbError* kind) {
             const bool ok = bool(db.openRecordset(QStringLiteral("SELECT V FROM T")));
             *kind = db.lastErrorKind();
             return ok;
         }},
        {"execute", "escritura", true,
         [](Database& db, const QString&, DbError* kind) {
             const bool ok = db.execute(QStringLiteral("INSERT INTO T VALUES (1)"));
             *kind = db.lastErrorKind();
             return ok;
         }},
        {"Query::next", "exclusiva", false,
         [](Database& db, const QString&, DbError* kind) {
             auto q = db.prepare(QStringLiteral("SELECT V FROM T"));
             if (!q) {
                 *kind = db.lastErrorKind();
                 return false;
             }
             while (q->next()) {
             }
             *kind = q->lastErrorKind();
             return *kind == DbError::None;
         }},
        {"Query::exec", "escritura", true,
         [](Database& db, const QString&, DbError* kind) {
             auto q = db.prepare(QStringLiteral("INSERT INTO T VALUES (?)"));
             const bool ok = q && q->exec({1});
             *kind = q ? q->lastErrorKind() : db.lastErrorKind();
             return ok;
         }},
        {"beginWrite", "escritura", true,
         [](Database& db, const QString&, DbError* kind) {
             const bool ok = db.beginWrite();
             *kind = db.lastErrorKind();
             return ok && db.execute(QStringLiteral("INSERT INTO T VALUES (1)")) && db.commit();
         }},
        {"commit", "lectura", true,
         [](Database& db, const QString&, DbError* kind) {
             if (!db.beginWrite() || !db.execute(QStringLiteral("INSERT INTO T VALUES (1)")))
                 return false;
             const bool ok = db.commit();
             *kind = db.lastErrorKind();
             if (!ok)
                 db.rollback();
             return ok;
         }},
    };
    {
        auto db = createDb();
        run(*db, {"CREATE TABLE T (V LONG)"});
    }
    const QString path = file("Ventas.mdb");
    testing_support::ShortBusyWait espera(200);
    for (const auto& c : cases) {
        for (const bool retry : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (retry ? " Sí" : " No"));
            auto db = Database::open(path);
            ASSERT_TRUE(db);
            FileHeldByAnotherTill otro(kHolder, path, QString::fromLatin1(c.mode));
            ASSERT_TRUE(otro.ready());

            testing_support::ReleaseThenAnswer script(otro);
            script.answer(retry ? MsgResult::Yes : MsgResult::No);
            DbError kind = DbError::Other;
            const bool ok = c.op(*db, path, &kind);
            otro.release();

            EXPECT_EQ(ok, retry);
            EXPECT_EQ(kind, retry ? DbError::None : DbError::Busy);
            ASSERT_EQ(script.texts(), QStringList{kOcupada});
            EXPECT_EQ(script.shown()[0].buttons, MsgButtons::YesNo);
            EXPECT_EQ(mine(path), retry && c.writes ? 1 : 0);
            db.reset();
            Database::open(path)->execute(QStringLiteral("DELETE FROM T"));
        }
    }
}

// Waiting without end is never offered to a connection that holds a lock the other till may be
// waiting for: a read transaction that wants to write fails as busy, without a question, and
// the other till's work goes on.
TEST_F(DatabaseTest, BusyInsideAReadTransactionFailsWithoutAsking)
{
    {
        auto db = createDb();
        run(*db, {"CREATE TABLE T (V LONG)"});
    }
    const QString path = file("Ventas.mdb");
    testing_support::ShortBusyWait espera(200);
    auto db = Database::open(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->scalar(QStringLiteral("SELECT count(*) FROM T")).isValid());
    FileHeldByAnotherTill otro(kHolder, path, QStringLiteral("escritura"));
    ASSERT_TRUE(otro.ready());

    // No script: a question here fails the test (and its cautious answer is No).
    EXPECT_FALSE(db->execute(QStringLiteral("INSERT INTO T VALUES (1)")));
    EXPECT_EQ(db->lastErrorKind(), DbError::Busy);
    EXPECT_TRUE(db->rollback());
    otro.release();
    EXPECT_EQ(mine(path), 0);
}

// A file held by another connection of this same program is never let go while we wait: the
// call fails as busy at once and nobody is asked.
TEST_F(DatabaseTest, BusyByThisProgramFailsWithoutAsking)
{
    auto holder = createDb();
    run(*holder, {"CREATE TABLE T (V LONG)"});
    auto other = Database::open(file("Ventas.mdb"));
    ASSERT_TRUE(other);
    platform::MessageScript script;
    const struct {
        const char* hold;
        std::function<bool()> op;
    } cases[] = {
        {"BEGIN IMMEDIATE", [&] { return other->execute(QStringLiteral("INSERT INTO T VALUES (1)")); }},
        {"BEGIN IMMEDIATE", [&] { return other->beginWrite(); }},
        {"BEGIN EXCLUSIVE", [&] { return other->scalar(QStringLiteral("SELECT count(*) FROM T")).isValid(); }},
        {"BEGIN EXCLUSIVE", [&] { return bool(Database::open(file("Ventas.mdb"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        run(*holder, {c.hold});
        EXPECT_FALSE(c.op());
        run(*holder, {"ROLLBACK"});
    }
    // A read held here blocks a commit there.
    run(*holder, {"BEGIN", "SELECT count(*) FROM T"});
    ASSERT_TRUE(other->beginWrite());
    ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO T VALUES (1)")));
    EXPECT_FALSE(other->commit());
    EXPECT_EQ(other->lastErrorKind(), DbError::Busy);
    EXPECT_TRUE(other->rollback());
    run(*holder, {"ROLLBACK"});
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'|').toStdString();
}

namespace {

// Lets the held file go before each answer, after noting whether the asking till's own main
// file was free to write while the question was shown.
class NotesMainFileThenReleases : public testing_support::ReleaseThenAnswer {
public:
    NotesMainFileThenReleases(FileHeldByAnotherTill& held, QString mainFile)
        : ReleaseThenAnswer(held), m_main(std::move(mainFile))
    {
    }
    platform::MsgAnswer show(const platform::ShownMessage& message) override
    {
        auto other = Database::open(m_main);
        mainFree.append(other && other->beginWrite() && other->rollback());
        return ReleaseThenAnswer::show(message);
    }
    QList<bool> mainFree;

private:
    QString m_main;
};

} // namespace

// An attached file held by another till is met as the main file is: the question, and the
// files the call had taken are let go while it is shown.
TEST_F(DatabaseTest, BusyAttachedFileAsksAsTheMainFileDoes)
{
    const QString main = file("Ventas.mdb");
    const QString year = file("2025.mdb");
    {
        auto db = createDb();
        run(*db, {"CREATE TABLE T (V LONG)"});
        auto y = Database::create(year);
        ASSERT_TRUE(y && y->execute(QStringLiteral("CREATE TABLE A (V LONG)")));
    }
    const struct {
        const char* name;
        const char* mode;
        std::function<bool(Database&)> op;
    } cases[] = {
        {"beginWrite", "escritura",
         [](Database& db) {
             return db.beginWrite() && db.execute(QStringLiteral("INSERT INTO T VALUES (1)"))
                    && db.execute(QStringLiteral("INSERT INTO ano.A VALUES (1)")) && db.commit();
         }},
        {"execute", "escritura",
         [](Database& db) { return db.execute(QStringLiteral("INSERT INTO ano.A SELECT 1 FROM T UNION ALL SELECT 1")); }},
        {"scalar", "exclusiva",
         [](Database& db) {
             return db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM T) + (SELECT count(*) FROM ano.A)")).isValid();
         }},
    };
    testing_support::ShortBusyWait espera(200);
    for (const auto& c : cases) {
        for (const bool retry : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (retry ? " Sí" : " No"));
            auto db = Database::open(main);
            ASSERT_TRUE(db && db->attach(year, QStringLiteral("ano")));
            FileHeldByAnotherTill otro(kHolder, year, QString::fromLatin1(c.mode));
            ASSERT_TRUE(otro.ready());
            NotesMainFileThenReleases script(otro, main);
            script.answer(retry ? MsgResult::Yes : MsgResult::No);
            const bool ok = c.op(*db);
            otro.release();
            EXPECT_EQ(ok, retry);
            if (!retry)
                EXPECT_EQ(db->lastErrorKind(), DbError::Busy);
            EXPECT_EQ(script.texts(), QStringList{kOcupada});
            EXPECT_EQ(script.mainFree, QList<bool>{true});
            if (db->inTransaction())
                db->rollback();
        }
    }
}

namespace {

const char* const kWaitingBase = "VENDARO_ESPERA_BASE";

// A database of the data folder, where a waiting till is seen (the folder is the test program's
// own), with a table of who wrote in what order.
class WaitingTillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = QDir(platform::dataFolder()).filePath(QStringLiteral("Espera.mdb"));
        QFile::remove(m_path);
        auto db = Database::create(m_path);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (Quien TEXT)")));
    }
    void TearDown() override { QFile::remove(m_path); }

    QStringList writers()
    {
        QStringList out;
        auto db = Database::open(m_path);
        auto q = db ? db->prepare(QStringLiteral("SELECT Quien FROM T ORDER BY rowid")) : nullptr;
        while (q && q->next())
            out << q->text(0);
        return out;
    }
    // Whether a till waits for a file of the data folder, seen from this thread.
    static bool waits() { return platform::dbdetail::tillsWaiting().value_or(false); }
    // Until a till waits (false when none does within a minute).
    static bool tillWaits()
    {
        QDeadlineTimer limit(std::chrono::minutes(1));
        while (!waits() && !limit.hasExpired())
            QThread::msleep(1);
        return waits();
    }

    QString m_path;
};

} // namespace

// Run by the test below in a process of its own: a till that waits to write the file for ever.
TEST(WaitingTill, DISABLED_WaitsForTheFile)
{
    const QString path = qEnvironmentVariable(kWaitingBase);
    if (path.isEmpty())
        GTEST_SKIP() << "solo en un proceso hijo";
    platform::setDataFolder(QFileInfo(path).absolutePath());
    Database::setBusyTimeout(600000);
    auto db = Database::open(path);
    ASSERT_TRUE(db);
    testing_support::tellReady();
    db->beginWrite();
}

// A long run of writes, after a commit, goes on only once the till that waited for the file
// meanwhile has taken it: the import's next write lands after the till's sale.
TEST_F(WaitingTillTest, AfterACommitTheWaitingTillWritesFirst)
{
    testing_support::ShortBusyWait largo(120000);   // nobody gives up here
    auto importa = Database::open(m_path);
    ASSERT_TRUE(importa);
    EXPECT_FALSE(waits());
    ASSERT_TRUE(importa->beginWrite());
    ASSERT_TRUE(importa->execute(QStringLiteral("INSERT INTO T VALUES ('importación 1')")));
    bool vendida = false;
    std::thread caja([&] {
        auto db = Database::open(m_path);
        vendida = db && db->beginWrite() && db->execute(QStringLiteral("INSERT INTO T VALUES ('caja')")) && db->commit();
    });
    EXPECT_TRUE(tillWaits());
    EXPECT_TRUE(importa->commit());
    importa->letWaitersIn();
    EXPECT_FALSE(waits());
    EXPECT_TRUE(importa->beginWrite() && importa->execute(QStringLiteral("INSERT INTO T VALUES ('importación 2')"))
                && importa->commit());
    caja.join();
    EXPECT_TRUE(vendida);
    EXPECT_EQ(writers(), QStringList({"importación 1", "caja", "importación 2"}));
}

// A till's wait shows only while it waits: not once it gives up and is asked, nor when its
// process ended while it waited; the file that shows it stays empty.
TEST_F(WaitingTillTest, AWaitShowsOnlyWhileTheTillWaits)
{
    auto importa = Database::open(m_path);
    ASSERT_TRUE(importa);
    // Whether a wait shows, seen by a connection of another thread (a thread's own wait does not
    // stop its own writes).
    const auto seen = [&] {
        return std::async(std::launch::async, &WaitingTillTest::waits).get();
    };
    {
        // This till gives up: the question comes with no wait shown.
        FileHeldByAnotherTill otro(kHolder, m_path, QStringLiteral("escritura"));
        ASSERT_TRUE(otro.ready());
        testing_support::ShortBusyWait corto(100);
        struct Pregunta : platform::MessageScript {
            std::function<bool()> visto;
            QList<bool> mientras;
            platform::MsgAnswer show(const platform::ShownMessage& m) override
            {
                mientras << visto();
                return MessageScript::show(m);
            }
        } pregunta;
        pregunta.visto = seen;
        pregunta.answer(MsgResult::No);
        auto caja = Database::open(m_path);
        ASSERT_TRUE(caja);
        EXPECT_FALSE(caja->execute(QStringLiteral("INSERT INTO T VALUES ('caja')")));
        EXPECT_EQ(pregunta.texts(), QStringList({kOcupada}));
        EXPECT_EQ(pregunta.mientras, QList<bool>({false}));
    }
    {
        // This till's process ends while it waits.
        ASSERT_TRUE(importa->beginWrite());
        QProcess caja;
        testing_support::startChildTest(caja, QStringLiteral("WaitingTill.DISABLED_WaitsForTheFile"),
                                        {{QString::fromLatin1(kWaitingBase), m_path}});
        ASSERT_TRUE(testing_support::waitForLine(caja));
        EXPECT_TRUE(tillWaits());
        ::kill(pid_t(caja.processId()), SIGKILL);
        ASSERT_TRUE(caja.waitForFinished(60000));
        EXPECT_FALSE(waits());
        EXPECT_FALSE(seen());
        EXPECT_TRUE(importa->commit());
    }
    EXPECT_EQ(writers(), QStringList());
    const QFileInfo marca(QDir(platform::dataFolder()).filePath(QStringLiteral(".vendaro.espera")));
    EXPECT_TRUE(marca.isFile());
    EXPECT_EQ(marca.size(), 0);
}
