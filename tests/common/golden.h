#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/clock.h"

namespace testing_support {

// The files of a folder in name order as one text, to compare with a golden file: for each
// file a line "== <name>" (LF), then its bytes unchanged.
inline QByteArray folderDump(const QString& folder)
{
    QByteArray out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        out += "== " + name.toUtf8() + '\n';
        if (f.open(QIODevice::ReadOnly))
            out += f.readAll();
    }
    return out;
}

// The program's clock fixed at a moment while it lives, so that names built from the time
// (change files) are known.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& at) { platform::Clock::set(at); }
    ~FixedClock() { platform::Clock::reset(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace testing_support
