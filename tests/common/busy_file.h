#pragma once
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include "common/child_process.h"
#include "platform/database.h"
#include "platform/messages.h"

// A database file held by another till: a child process (this test program again, running the
// test `childTest`, whose body is holdFileInChild()) holds the file until release().
//  "escritura": a write transaction (others read, nobody else writes);
//  "exclusiva": an exclusive one (nobody else even opens or reads);
//  "lectura": a read transaction (others write, but cannot commit).
namespace testing_support {

class FileHeldByAnotherTill {
public:
    FileHeldByAnotherTill(const QString& childTest, const QString& path, const QString& mode)
        : m_marker(path + QStringLiteral(".retenida"))
    {
        QFile(m_marker).open(QIODevice::WriteOnly);
        startChildTest(m_child, childTest,
                       {{QStringLiteral("VENDARO_BUSY_FILE"), path}, {QStringLiteral("VENDARO_BUSY_MODE"), mode}});
        m_ready = waitForLine(m_child);
    }
    ~FileHeldByAnotherTill() { release(); }
    FileHeldByAnotherTill(const FileHeldByAnotherTill&) = delete;
    FileHeldByAnotherTill& operator=(const FileHeldByAnotherTill&) = delete;

    bool ready() const { return m_ready; }
    // Lets the file go and waits until the child has ended.
    void release()
    {
        QFile::remove(m_marker);
        m_child.waitForFinished(60000);
    }

private:
    QString m_marker;
    QProcess m_child;
    bool m_ready = false;
};

// A message script that lets the held file go before each answer: a Sí then finds the file free.
class ReleaseThenAnswer : public platform::MessageScript {
public:
    explicit ReleaseThenAnswer(FileHeldByAnotherTill& file) : m_file(file) {}
    platform::MsgAnswer show(const platform::ShownMessage& message) override
    {
        m_file.release();
        return MessageScript::show(message);
    }

private:
    FileHeldByAnotherTill& m_file;
};

// A shorter busy wait while it lives.
class ShortBusyWait {
public:
    explicit ShortBusyWait(int ms) { platform::Database::setBusyTimeout(ms); }
    ~ShortBusyWait() { platform::Database::setBusyTimeout(m_before); }
    ShortBusyWait(const ShortBusyWait&) = delete;
    ShortBusyWait& operator=(const ShortBusyWait&) = delete;

private:
    int m_before = platform::Database::busyTimeout();
};

// The child's side (the body of the DISABLED_ test named above).
inline void holdFileInChild()
{
    const QString path = qEnvironmentVariable("VENDARO_BUSY_FILE");
    const QString mode = qEnvironmentVariable("VENDARO_BUSY_MODE");
    if (path.isEmpty())
        GTEST_SKIP() << "solo en un proceso hijo";
    auto db = platform::Database::open(path);
    ASSERT_TRUE(db);
    if (mode == QLatin1String("escritura")) {
        ASSERT_TRUE(db->beginWrite());
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE vendaro_retenida (V INTEGER)")));
    } else if (mode == QLatin1String("exclusiva")) {
        ASSERT_TRUE(db->execute(QStringLiteral("BEGIN EXCLUSIVE")));
    } else {
        ASSERT_TRUE(db->begin());
        ASSERT_TRUE(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isValid());
    }
    tellReady();
    const QString marker = path + QStringLiteral(".retenida");
    QDeadlineTimer limit(std::chrono::minutes(3));
    while (QFile::exists(marker) && !limit.hasExpired())
        QThread::msleep(10);
    db->rollback();
}

} // namespace testing_support
