#pragma once
#include <QDateTime>

namespace platform {

// The program's clock. Tests move it to a chosen date and time.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Test seam: fix the clock (an invalid value gives the real clock back).
    static void set(const QDateTime& fixed);
    static void reset() { set(QDateTime()); }
};

} // namespace platform
