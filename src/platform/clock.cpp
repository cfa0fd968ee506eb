#include "platform/clock.h"

namespace platform {

namespace {
QDateTime g_fixed;

// The system's time zone is read once, before anything runs: with TZ unset the C library looks
// at /etc/localtime again at every local time it works out (several a sale); named as the
// default zone, it reads it once. A change of the system's zone shows at the next start.
[[maybe_unused]] const bool g_zonaUnaVez = [] {
    if (qEnvironmentVariableIsSet("TZ"))
        return false;
    qputenv("TZ", ":/etc/localtime");
    return true;
}();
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
