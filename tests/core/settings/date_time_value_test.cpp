/*
 * Checks the conversion of local calendar time into a day count with the time of day as fraction,
 * using exact dates and a wide plausible range for the current time.
 */
#include "core/settings/date_time_value.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

std::tm Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so January 2025 becomes 125 and 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(DateTimeValue, CountsDaysFromTheEpochWithTheTimeAsFraction) {
    EXPECT_DOUBLE_EQ(DateTimeFromLocal(Local(1899, 12, 30)), 0.0);
    // Two days to 1 January, then 31 and 28 more: 61.
    EXPECT_DOUBLE_EQ(DateTimeFromLocal(Local(1900, 3, 1)), 61.0);
    EXPECT_DOUBLE_EQ(DateTimeFromLocal(Local(2025, 1, 1)), 45658.0);
    EXPECT_DOUBLE_EQ(DateTimeFromLocal(Local(2025, 1, 1, 18)), 45658.75);
    EXPECT_DOUBLE_EQ(DateTimeFromLocal(Local(2025, 1, 1, 0, 0, 1), std::chrono::milliseconds(500)),
                     45658.0 + 1.5 / 86400.0);
}

TEST(DateTimeValue, NowIsAPlausibleDate) {
    const double now = DateTimeNow();
    EXPECT_GT(now, 45658.0);
    EXPECT_LT(now, 80000.0);
}

} // namespace
} // namespace bvlc
