#pragma once
#include <QElapsedTimer>
#include <QtGlobal>

namespace platform {

class Database;

// Limits on what a connection runs while this object lives: a statement still running when the
// time has passed, one that makes a value longer than `maxValueBytes`, or one that needs more
// than `maxHeapBytes` of the engine's memory beyond what it holds now, is stopped (it fails and
// its changes are undone). A connection once bounded in length keeps printf and format failing
// where the engine would cut them to NULL. With a time limit, a built-in function whose
// arguments would keep it past the time left is stopped before it runs (the connection keeps
// the wrappers that weigh them, idle once the limit ends). The memory limit is the engine's, for the whole
// process: it is set only while this object lives.
class TimeBound {
public:
    // Foreseen: a built-in refused before it ran, its arguments too long for the time left.
    enum class Passed { None, Time, Foreseen, Length, Memory };

    // `milliseconds` from now; 0 or less: no limit (nor for the sizes at 0).
    TimeBound(Database& db, int milliseconds, qint64 maxValueBytes = 0, qint64 maxHeapBytes = 0);
    ~TimeBound();
    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;

    // Whether a statement was stopped for running past the time limit.
    bool passed() const { return m_passed; }
    // After a statement failed: the limit it passed, if any.
    Passed failure() const;

private:
    static int check(void* self);
    void envuelveFunciones();
    Database& m_db;
    QElapsedTimer m_clock;
    qint64 m_limit = 0;
    bool m_passed = false;
    bool m_foreseen = false;
    int m_previousLength = -1;
    qint64 m_previousHeap = -1;
};

} // namespace platform
