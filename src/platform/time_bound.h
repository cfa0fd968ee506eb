#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace platform {

class Database;

namespace timebound_detail {
// The time limit the wrappers of a connection look at (none when `clock` is null).
struct Watch {
    const QElapsedTimer* clock = nullptr;
    qint64 limit = 0;
    bool* passed = nullptr;
    bool* foreseen = nullptr;
};
struct Connection;
} // namespace timebound_detail

// Limits on what a connection runs while this object lives: a statement still running when the
// time has passed, one that makes a value longer than `maxValueBytes`, or one that needs more
// than `maxHeapBytes` of the engine's memory beyond what it holds now, is stopped (it fails and
// its changes are undone). A connection once bounded in length keeps printf and format failing
// where the engine would cut them to NULL. Every scalar function the connection has (the
// engine's and the program's, as the connection lists them) is weighed before each call by the
// work it does with its arguments: with a time limit, a call that would keep the statement past
// the time left is stopped before it runs. The program's own functions are given back when this
// object ends; the engine's stay wrapped on the connection until it closes (the engine cannot
// give back a function once another stood in its place), idle and with the engine's results:
// a connection opened for bounded statements alone holds none after them. The memory limit is
// the engine's, for the whole process: it is set only while this object lives.
class TimeBound {
public:
    // Foreseen: a function call refused before it ran, its work too long for the time left.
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
    timebound_detail::Connection* m_connection = nullptr;
    timebound_detail::Watch m_previousWatch;                // of a bound around this one
    std::vector<std::pair<QByteArray, int>> m_ownWrapped;   // the program's functions wrapped, by name and arguments
    int m_previousLength = -1;
    qint64 m_previousHeap = -1;
};

} // namespace platform
