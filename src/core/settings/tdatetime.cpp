/*
 * Converts calendar dates and clock times to the day-counting DateTime and back to a whole day
 * number. toTDateTime breaks a time point into local calendar fields and hands them to
 * encodeTDateTime, which joins whole days and the fraction of a day; dayNumber cuts that fraction
 * off again.
 */
#include "core/settings/tdatetime.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace bvlc {

namespace {

constexpr double MillisecondsPerDay = 24.0 * 60 * 60 * 1000;

double daysSinceEpoch(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    constexpr sys_days Epoch = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return static_cast<double>((date - Epoch).count());
}

} // namespace

DateTime encodeTDateTime(int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                         unsigned second, unsigned millisecond) {
    const double days = daysSinceEpoch(year, month, day);
    const double fraction = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    // Below zero the time of day is subtracted, so the whole part stays the day: 1899-12-29 06:00
    // is day -1 and becomes -1.25, which dayNumber truncates to -1. Adding would give -0.75 and
    // day 0.
    return days < 0 ? days - fraction / MillisecondsPerDay : days + fraction / MillisecondsPerDay;
}

DateTime toTDateTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // Rounding down keeps the milliseconds in 0 to 999 before 1970 too: 1 ms before the epoch is
    // second -1 plus 999 ms.
    const auto seconds = floor<std::chrono::seconds>(when);
    const auto millis = duration_cast<milliseconds>(when - seconds).count();
    const std::time_t stamp = system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&stamp, &local);
    return encodeTDateTime(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                           static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_hour),
                           static_cast<unsigned>(local.tm_min), static_cast<unsigned>(local.tm_sec),
                           static_cast<unsigned>(millis));
}

std::int32_t dayNumber(DateTime value) {
    // A damaged stored date must not make the cast undefined: NaN is day 0, far dates stop at the ends.
    if (std::isnan(value))
        return 0;
    constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto Highest = std::numeric_limits<std::int32_t>::max();
    const double day = std::trunc(value);
    // Both limits are exact as doubles, so only values strictly between them reach the cast.
    if (day <= static_cast<double>(Lowest))
        return Lowest;
    if (day >= static_cast<double>(Highest))
        return Highest;
    return static_cast<std::int32_t>(day);
}

} // namespace bvlc
