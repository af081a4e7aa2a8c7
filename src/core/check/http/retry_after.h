#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

namespace bvlc {

// The wait a Retry-After line of the raw header text asks for: delay-seconds, or an HTTP date
// measured from now (a date already past asks for no wait), at most a day. Of several lines the
// longest readable wait counts. Nothing when no line is there or none can be read.
std::optional<std::chrono::seconds> retryAfterDelay(std::string_view rawHeaders, std::time_t now);

// The first Retry-After line's value as sent (without the blanks around it); nothing without one.
std::optional<std::string_view> retryAfterText(std::string_view rawHeaders);

} // namespace bvlc
