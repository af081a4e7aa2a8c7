#include "core/check/http/retry_after.h"

#include "core/text/ascii_case.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace bvlc {

namespace {

constexpr std::string_view Name = "retry-after:";
// Longer waits are past any longest wait a run allows; the cap keeps the arithmetic small.
constexpr std::int64_t LongestWait = std::int64_t{24} * 60 * 60;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> retryAfterValues(std::string_view rawHeaders) {
    std::vector<std::string_view> values;
    std::size_t start = 0;
    while (start < rawHeaders.size()) {
        auto end = rawHeaders.find('\n', start);
        if (end == std::string_view::npos)
            end = rawHeaders.size();
        const std::string_view line = rawHeaders.substr(start, end - start);
        if (line.size() >= Name.size() && asciiLower(line.substr(0, Name.size())) == Name)
            values.push_back(trimmed(line.substr(Name.size())));
        start = end + 1;
    }
    return values;
}

std::optional<std::chrono::seconds> delayOfValue(std::string_view value, std::time_t now) {
    if (value.empty())
        return std::nullopt;
    std::int64_t seconds = 0;
    const char* end = value.data() + value.size();
    const auto [last, error] = std::from_chars(value.data(), end, seconds);
    if (error == std::errc() && last == end)
        return seconds < 0 ? std::nullopt
                           : std::optional(std::chrono::seconds(std::min(seconds, LongestWait)));
    if (error == std::errc::result_out_of_range && last == end)
        return value.front() == '-' ? std::nullopt : std::optional(std::chrono::seconds(LongestWait));
    const std::string date(value);
    const std::time_t at = curl_getdate(date.c_str(), nullptr);
    if (at < 0)
        return std::nullopt;
    return std::chrono::seconds(std::clamp<std::int64_t>(at - now, 0, LongestWait));
}

} // namespace

std::optional<std::string_view> retryAfterText(std::string_view rawHeaders) {
    const std::vector<std::string_view> values = retryAfterValues(rawHeaders);
    return values.empty() ? std::nullopt : std::optional(values.front());
}

std::optional<std::chrono::seconds> retryAfterDelay(std::string_view rawHeaders, std::time_t now) {
    std::optional<std::chrono::seconds> longest;
    for (const std::string_view value : retryAfterValues(rawHeaders)) {
        const auto delay = delayOfValue(value, now);
        if (delay && (!longest || *delay > *longest))
            longest = delay;
    }
    return longest;
}

} // namespace bvlc
