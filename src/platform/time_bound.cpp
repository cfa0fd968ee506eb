#include "platform/time_bound.h"

#include <sqlite3.h>

#include "platform/database.h"

namespace platform {

namespace {
// Virtual machine steps between two looks at the clock.
constexpr int kPasosEntreMiradas = 1000;
} // namespace

TimeBound::TimeBound(Database& db, int milliseconds)
    : m_db(db)
    , m_limit(milliseconds)
{
    if (m_limit <= 0 || !m_db.handle())
        return;
    m_clock.start();
    sqlite3_progress_handler(m_db.handle(), kPasosEntreMiradas, &TimeBound::check, this);
}

TimeBound::~TimeBound()
{
    if (m_limit > 0 && m_db.handle())
        sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
}

int TimeBound::check(void* self)
{
    auto* t = static_cast<TimeBound*>(self);
    if (t->m_clock.elapsed() < t->m_limit)
        return 0;
    t->m_passed = true;
    return 1;
}

} // namespace platform
