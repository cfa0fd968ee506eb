#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <QString>
#include <cstdio>
#include <gtest/gtest.h>

// A test that needs a second process starts its own test program again to run the other side:
// a test named DISABLED_... (never run on its own), reached with --gtest_also_run_disabled_tests.
// The child runs under the same rules as any test (an unscripted message fails it): the parent
// checks that it passed with childPassed.
namespace testing_support {

// The line a child writes on its error channel once it is ready.
inline const QByteArray kReadyLine = "listo\n";

// Starts this test program as a child that runs the one test `test` ("Suite.DISABLED_Name"),
// with the variables of `environment` added to its environment.
inline void startChildTest(QProcess& child, const QString& test, const QHash<QString, QString>& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
}

// Waits until a child process writes `line` on `channel` (other lines before it, as the notices
// Qt may write, are passed over). False when the child ends first.
inline bool waitForLine(QProcess& child, const QByteArray& line = kReadyLine,
                        QProcess::ProcessChannel channel = QProcess::StandardError)
{
    child.setReadChannel(channel);
    while (child.canReadLine() || child.state() != QProcess::NotRunning) {
        if (child.canReadLine()) {
            if (child.readLine() == line)
                return true;
        } else {
            child.waitForReadyRead(1000);
        }
    }
    return false;
}

// Whether a finished child test passed; on failure, with what it wrote (`output`: what the
// caller already read of its standard output).
inline ::testing::AssertionResult childPassed(QProcess& child, const QByteArray& output = {})
{
    if (child.state() != QProcess::NotRunning)
        return ::testing::AssertionFailure() << "the child test is still running";
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the child test " << (child.exitStatus() == QProcess::CrashExit ? "crashed" : "failed") << " (exit code "
        << child.exitCode() << "):\n" << (output + child.readAllStandardOutput()).toStdString()
        << child.readAllStandardError().toStdString();
}

// Starts the child test `test` `times` times and kills each (SIGKILL) at a random moment from
// 20 to 220 ms after it tells it is ready.
inline void killAtRandomMoments(const QString& test, const QHash<QString, QString>& environment, int times)
{
    for (int i = 0; i < times; ++i) {
        QProcess child;
        startChildTest(child, test, environment);
        ASSERT_TRUE(waitForLine(child));
        QThread::msleep(20 + QRandomGenerator::global()->bounded(200));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000));
    }
}

// In the child: tells the parent it is ready.
inline void tellReady()
{
    std::fputs(kReadyLine.constData(), stderr);
    std::fflush(stderr);
}

} // namespace testing_support
