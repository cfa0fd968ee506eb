#pragma once
// The memory this process holds, as the system counts it.
#include <QByteArray>
#include <QFile>

namespace shopdata {

// A field of /proc/self/status or /proc/self/smaps_rollup ("VmRSS", "Pss", ...) in kB; 0 when
// the system does not give it.
inline long memoryKb(const char* file, const QByteArray& field)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = field + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resident memory of this process in kB.
inline long residentKb() { return memoryKb("/proc/self/status", "VmRSS"); }

} // namespace shopdata
