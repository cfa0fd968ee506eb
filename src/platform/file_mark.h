#pragma once
#include <QMutex>
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

// Values read from a file and kept while the file stays as it was read.
namespace platform {

// What a file looked like: a file replaced, rewritten or touched shows a different mark.
struct FileMark {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;   // ns
    qint64 changed = 0;    // ns
    bool operator==(const FileMark&) const = default;
};

// The mark of a normal file (the path taken as given), or nullopt when there is none.
std::optional<FileMark> fileMark(const QString& path);

// True when a mark taken now will change with the next write: a file modified this close to now
// may be written again within the same tick of the file system's clock, leaving the same mark.
bool markSettled(const FileMark& mark);

// The change counter of a database file: raised by every commit the engine makes to it (the
// files are kept in rollback-journal mode), so that a change shows even within one tick of the
// file system's clock. nullopt when the file cannot be read.
std::optional<quint32> databaseChangeCounter(const QString& path);

// A value read from one file (its path given at each call), read again only when the file's
// mark or the path changed; a missing file, or one modified a moment ago, is read every time.
// Safe from any thread.
template <class T>
class KeptByFile {
public:
    T get(const QString& path, const std::function<T()>& read)
    {
        QMutexLocker lock(&m_mutex);
        const auto mark = fileMark(path);
        if (mark && m_value && m_path == path && m_mark == *mark)
            return *m_value;
        T value = read();
        if (mark && markSettled(*mark)) {
            m_path = path;
            m_mark = *mark;
            m_value = value;
        } else {
            m_value.reset();
        }
        return value;
    }
    void forget()
    {
        QMutexLocker lock(&m_mutex);
        m_value.reset();
    }

private:
    QMutex m_mutex;
    QString m_path;
    FileMark m_mark;
    std::optional<T> m_value;
};

// A value read from one database file, read again only when the file's mark, its change counter
// or the path changed; a missing or unreadable file is read every time. Unlike KeptByFile, a
// file written a moment ago is kept too: its counter tells the next commit. Safe from any thread.
template <class T>
class KeptByDatabase {
public:
    T get(const QString& path, const std::function<T()>& read)
    {
        QMutexLocker lock(&m_mutex);
        // Taken before the read: a commit while it reads shows at the next call.
        const auto mark = fileMark(path);
        const auto counter = mark ? databaseChangeCounter(path) : std::nullopt;
        if (mark && counter && m_value && m_path == path && m_mark == *mark && m_counter == *counter)
            return *m_value;
        T value = read();
        if (mark && counter) {
            m_path = path;
            m_mark = *mark;
            m_counter = *counter;
            m_value = value;
        } else {
            m_value.reset();
        }
        return value;
    }
    void forget()
    {
        QMutexLocker lock(&m_mutex);
        m_value.reset();
    }

private:
    QMutex m_mutex;
    QString m_path;
    FileMark m_mark;
    quint32 m_counter = 0;
    std::optional<T> m_value;
};

// While a SettingsHold lives (the till holds one while its window is open), values read through
// a HeldSetting are kept without looking at their files: read again only after this program
// wrote a file through this layer, changed its folders or called settingsChanged(), and those
// read from databases too after it committed to one. Another program's change shows once
// nothing holds them.
class SettingsHold {
public:
    SettingsHold();
    ~SettingsHold();
    SettingsHold(const SettingsHold&) = delete;
    SettingsHold& operator=(const SettingsHold&) = delete;
};

// The held values are read again at their next use.
void settingsChanged();
// A commit to a database: the values held from databases are read again at their next use.
void databaseCommitted();
// What a held value is read from: a value read from files alone is kept over commits.
enum class HeldFrom { FilesAndDatabases, Files };
// The present generation of the held values read from `from`, 0 while nothing holds them.
quint64 heldGeneration(HeldFrom from = HeldFrom::FilesAndDatabases);

// A value read by `read`, kept while settings are held and unchanged; read every time otherwise.
// Safe from any thread.
template <class T>
class HeldSetting {
public:
    explicit HeldSetting(HeldFrom from = HeldFrom::FilesAndDatabases) : m_from(from) {}
    T get(const std::function<T()>& read)
    {
        // Taken before the read: a change while it reads shows at the next call.
        const quint64 generation = heldGeneration(m_from);
        {
            QMutexLocker lock(&m_mutex);
            if (generation && m_value && m_generation == generation)
                return *m_value;
        }
        T value = read();
        QMutexLocker lock(&m_mutex);
        if (generation) {
            m_generation = generation;
            m_value = value;
        } else {
            m_value.reset();
        }
        return value;
    }

private:
    const HeldFrom m_from;
    QMutex m_mutex;
    quint64 m_generation = 0;
    std::optional<T> m_value;
};

} // namespace platform
