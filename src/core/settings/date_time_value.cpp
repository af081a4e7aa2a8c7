/*
 * Turns local calendar time into a day count with a fraction. DateTimeNow splits the system clock
 * into whole seconds and milliseconds, and DateTimeFromLocal does the arithmetic.
 */
#include "core/settings/date_time_value.h"

namespace bvlc {

double DateTimeFromLocal(const std::tm& local, std::chrono::milliseconds withinSecond) {
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0, hence the offsets.
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    constexpr year_month_day epoch{year{1899}, December, day{30}};
    const auto days = (sys_days{date} - sys_days{epoch}).count();
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           static_cast<double>(withinSecond.count()) / 1000.0;
    // 1 January 1900, 06:00 gives 2 days plus 21600 / 86400, so 2.25.
    return static_cast<double>(days) + seconds / 86400.0;
}

double DateTimeNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t wholeSeconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&wholeSeconds, &local);
    const auto millis = duration_cast<milliseconds>(now - system_clock::from_time_t(wholeSeconds));
    return DateTimeFromLocal(local, millis);
}

} // namespace bvlc
