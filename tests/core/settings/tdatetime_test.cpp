/*
 * Checks the conversion of calendar dates and points in time to day counts held in a double, where
 * day 0 is 30 December 1899 and the fraction is the time of day. Fixed dates test the encoding,
 * dayNumber then takes the day back out, even from values no date would give, and the last tests
 * go through local time and the clock. TimeZone sets the process's zone for one scope, so the
 * local-time cases do not depend on the machine's own setting.
 */
#include "core/settings/tdatetime.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace bvlc {
namespace {

TEST(DateTime, EncodesCalendarDates) {
    struct Case {
        int year;
        unsigned month, day, hour, minute, second, millisecond;
        double expected;
    };
    // A day has 86,400,000 ms, so 18:00 is 0.75 and 864 ms is 0.00001.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 0, 2.0},
        {2025, 1, 1, 0, 0, 0, 0, 45658.0},
        {2025, 1, 1, 12, 0, 0, 0, 45658.5},
        {2025, 1, 1, 18, 0, 0, 0, 45658.75},
        {2024, 2, 29, 6, 0, 0, 0, 45351.25},
        {2025, 1, 1, 0, 0, 0, 864, 45658.00001},
        {1899, 12, 29, 6, 0, 0, 0, -1.25}, // before the epoch the fraction still counts forward
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(encodeTDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                         c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    }
}

TEST(DateTime, DayNumberIsTheIntegralPart) {
    EXPECT_EQ(dayNumber(45658.0), 45658);
    EXPECT_EQ(dayNumber(45658.99999), 45658);
    // The value is -1.25, and cutting it toward zero gives -1. Rounding down would give -2, the
    // wrong day.
    EXPECT_EQ(dayNumber(encodeTDateTime(1899, 12, 29, 6)), -1);
}

// Converting NaN or an out-of-range double to an integer is undefined in C++, so these values need
// an answer of their own: NaN gives 0 and the others stop at the nearest limit. Just inside the
// limits the fraction is simply dropped, as 2147483646.5 becomes 2147483646.
TEST(DateTime, DayNumberOfADamagedDateIsDefined) {
    constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto Highest = std::numeric_limits<std::int32_t>::max();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), Highest},
        {-std::numeric_limits<double>::infinity(), Lowest},
        {1e300, Highest},
        {-1e300, Lowest},
        {2147483647.9, Highest},
        {2147483648.0, Highest},
        {-2147483648.5, Lowest},
        {-2147483649.0, Lowest},
        {2147483646.5, Highest - 1},
        {-2147483647.5, Lowest + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayNumber(c.value), c.expected) << c.value;
}

// Switches the process's time zone and back.
class TimeZone {
public:
    explicit TimeZone(const std::string& tz) {
        m_environment.set("TZ", tz);
        // The C library works from its own copy of the zone, which tzset refreshes from TZ.
        tzset();
    }

private:
    // Members are destroyed in reverse order, so this one must stay declared before m_environment.
    // Swapped, tzset would run while the temporary TZ was still set.
    struct ReloadOnExit {
        ~ReloadOnExit() { tzset(); }
    } m_reload; // destroyed after environment_ has put TZ back
    test::TempEnvironment m_environment;
};

TEST(DateTime, PointsInTimeCountInLocalTime) {
    using namespace std::chrono;
    const auto newYear2025Utc = sys_days{year{2025} / January / 1};
    {
        TimeZone utc("UTC0");
        EXPECT_DOUBLE_EQ(toTDateTime(newYear2025Utc + hours(12) + milliseconds(864)), 45658.50001);
    }
    {
        // POSIX offsets count westward, so -2 means two hours ahead of UTC. 23:00 UTC on 31
        // December is then 01:00 on 1 January, which moves the day number from 45657 to 45658.
        TimeZone twoHoursEast("XYZ-2");
        EXPECT_DOUBLE_EQ(toTDateTime(newYear2025Utc - hours(1)), 45658.0 + 1.0 / 24);
        EXPECT_EQ(dayNumber(toTDateTime(newYear2025Utc - hours(1))), 45658);
    }
}

TEST(DateTime, NowIsToday) {
    // Today is read before and after the clock, so midnight passing during the test does not fail
    // it.
    const auto before = todayDayNumber();
    const double now = nowTDateTime();
    EXPECT_GT(now, 45658.0);
    EXPECT_GE(dayNumber(now), before);
    EXPECT_LE(dayNumber(now), todayDayNumber());
}

} // namespace
} // namespace bvlc
