/*
 * Pins the program's clock to a set moment, then checks that a reset brings back the system time.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

TEST(Clock, FixedAndReal)
{
    const QDateTime fixed(QDate(2015, 12, 31), QTime(23, 59, 0));
    platform::Clock::set(fixed);
    EXPECT_EQ(platform::Clock::now(), fixed);
    EXPECT_EQ(platform::Clock::today(), QDate(2015, 12, 31));
    platform::Clock::reset();
    EXPECT_LE(qAbs(platform::Clock::now().secsTo(QDateTime::currentDateTime())), 2);
}
