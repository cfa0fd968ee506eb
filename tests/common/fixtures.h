#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/file_mark.h"
#include "platform/files.h"

namespace testing_support {

// A fresh data folder for one test: the data folder points at it while the fixture lives.
class TempDataFolder {
public:
    TempDataFolder()
        : m_old(platform::dataFolder())
    {
        platform::setDataFolder(m_dir.path());
    }
    ~TempDataFolder() { platform::setDataFolder(m_old); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// A fresh program folder for one test, where it puts the programs it expects to be found.
class TempProgramFolder {
public:
    TempProgramFolder() { platform::setProgramFolder(m_dir.path()); }
    ~TempProgramFolder() { platform::setProgramFolder(QString()); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The process's current folder moved to `folder` while the guard lives, as an outside cause
// might move it; the old one comes back.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder)
        : m_old(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// Writes a small file for a test (an empty one by default).
inline void writeFile(const QString& path, const QByteArray& content = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    platform::settingsChanged();
}

// A file's bytes; `whenMissing` when it cannot be read (empty by default).
inline QByteArray readFile(const QString& path, const QByteArray& whenMissing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : whenMissing;
}

// Test data kept beside the tests of an area (tests/<area>/data). The build gives its folder
// relative to the test program's, so that the same objects serve a checkout in any folder.
inline QString testData(const QString& name)
{
#ifdef VENDARO_TEST_DATA
    const QDir programs(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(programs.filePath(QStringLiteral(VENDARO_TEST_DATA "/") + name));
#else
    return name;
#endif
}

// A file of the test data copied into a test's data folder under `name`.
inline void copyTestData(const TempDataFolder& folder, const QString& fixture, const QString& name)
{
    writeFile(folder.file(name), readFile(testData(fixture)));
}

} // namespace testing_support
