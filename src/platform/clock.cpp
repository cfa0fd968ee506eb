#include "platform/clock.h"

namespace platform {

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& fixed)
{
    g_fixed = fixed;
}

} // namespace platform
