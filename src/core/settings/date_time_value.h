#pragma once

#include <chrono>
#include <ctime>

// TDateTime: days since 1899-12-30 00:00 local time as a double, the fraction being the time of day.
namespace bvlc {

double DateTimeFromLocal(const std::tm& local, std::chrono::milliseconds withinSecond = {});

// The current local date and time.
double DateTimeNow();

} // namespace bvlc
