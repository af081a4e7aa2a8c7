#include "core/settings/tdatetime.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace bvlc {
namespace {

TEST(TDateTime, EncodesCalendarDates) {
    struct Case {
        int year;
        unsigned month, day, hour, minute, second, millisecond;
        double expected;
    };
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
        EXPECT_DOUBLE_EQ(EncodeTDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                         c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    }
}

TEST(TDateTime, DayNumberIsTheIntegralPart) {
    EXPECT_EQ(DayNumber(45658.0), 45658);
    EXPECT_EQ(DayNumber(45658.99999), 45658);
    EXPECT_EQ(DayNumber(EncodeTDateTime(1899, 12, 29, 6)), -1);
}

TEST(TDateTime, DayNumberOfADamagedDateIsDefined) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), highest},
        {-std::numeric_limits<double>::infinity(), lowest},
        {1e300, highest},
        {-1e300, lowest},
        {2147483647.9, highest},
        {2147483648.0, highest},
        {-2147483648.5, lowest},
        {-2147483649.0, lowest},
        {2147483646.5, highest - 1},
        {-2147483647.5, lowest + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayNumber(c.value), c.expected) << c.value;
}

// Switches the process's time zone and back.
class TimeZone {
public:
    explicit TimeZone(const std::string& tz) {
        environment_.set("TZ", tz);
        tzset();
    }

private:
    struct ReloadOnExit {
        ~ReloadOnExit() { tzset(); }
    } reload_; // destroyed after environment_ has put TZ back
    test::TempEnvironment environment_;
};

TEST(TDateTime, PointsInTimeCountInLocalTime) {
    using namespace std::chrono;
    const auto newYear2025Utc = sys_days{year{2025} / January / 1};
    {
        TimeZone utc("UTC0");
        EXPECT_DOUBLE_EQ(ToTDateTime(newYear2025Utc + hours(12) + milliseconds(864)), 45658.50001);
    }
    {
        TimeZone twoHoursEast("XYZ-2");
        EXPECT_DOUBLE_EQ(ToTDateTime(newYear2025Utc - hours(1)), 45658.0 + 1.0 / 24);
        EXPECT_EQ(DayNumber(ToTDateTime(newYear2025Utc - hours(1))), 45658);
    }
}

TEST(TDateTime, NowIsToday) {
    const auto before = TodayDayNumber();
    const double now = NowTDateTime();
    EXPECT_GT(now, 45658.0);
    EXPECT_GE(DayNumber(now), before);
    EXPECT_LE(DayNumber(now), TodayDayNumber());
}

} // namespace
} // namespace bvlc
