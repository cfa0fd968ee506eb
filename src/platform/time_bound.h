#pragma once
#include <QElapsedTimer>

namespace platform {

class Database;

// A time limit on what a connection runs while this object lives: a statement still running
// when the limit has passed is stopped (it fails as interrupted and its changes are undone).
class TimeBound {
public:
    // `milliseconds` from now; 0 or less: no limit.
    TimeBound(Database& db, int milliseconds);
    ~TimeBound();
    TimeBound(const TimeBound&) = delete;
    TimeBound& operator=(const TimeBound&) = delete;

    // Whether a statement was stopped for running past the limit.
    bool passed() const { return m_passed; }

private:
    static int check(void* self);
    Database& m_db;
    QElapsedTimer m_clock;
    qint64 m_limit = 0;
    bool m_passed = false;
};

} // namespace platform
