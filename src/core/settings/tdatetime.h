#pragma once

#include <chrono>
#include <cstdint>

// DateTime: a double counting days since 1899-12-30 00:00 local time, the fraction being the time
// of day. Its integral part is the day number (1 January 2025 is 45658). Before 1899-12-30 the
// fraction still counts forward within the day, so truncation gives the day number there too.
namespace bvlc {

using DateTime = double;

// The calendar date and time of day, local time, as DateTime.
DateTime encodeTDateTime(int year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0,
                         unsigned second = 0, unsigned millisecond = 0);

// A point in time as the local time of this process's time zone (TZ), as DateTime.
DateTime toTDateTime(std::chrono::system_clock::time_point when);

// Now, local time.
inline DateTime nowTDateTime() {
    return toTDateTime(std::chrono::system_clock::now());
}

// The integral part of a DateTime: the day number. NaN gives 0; values beyond the 32-bit range give
// its nearest end.
std::int32_t dayNumber(DateTime value);

// Today's day number, local time.
inline std::int32_t todayDayNumber() {
    return dayNumber(nowTDateTime());
}

} // namespace bvlc
