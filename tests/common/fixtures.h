#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/files.h"

namespace testing_support {

// A fresh data folder for one test: the program folder points at it while the fixture lives,
// and the process's current folder is kept and restored.
class TempDataFolder {
public:
    TempDataFolder()
        : m_oldCurrent(QDir::currentPath())
    {
        platform::setProgramFolder(m_dir.path());
    }
    ~TempDataFolder()
    {
        platform::setProgramFolder(QString());
        QDir::setCurrent(m_oldCurrent);
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
};

// Writes a small file for a test (an empty one by default).
inline void writeFile(const QString& path, const QByteArray& content = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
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
