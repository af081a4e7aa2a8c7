#include "core/check/http/retry_after.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using std::chrono::seconds;

TEST(RetryAfter, ReadsSecondsAndHttpDatesFromTheHeaderText) {
    // Sun, 06 Nov 1994 08:49:37 GMT
    constexpr std::time_t Now = 784111777;
    struct Case {
        const char* headers;
        std::optional<seconds> wait;
    };
    const Case cases[] = {
        {"HTTP/1.1 429 Too Many Requests\r\nRetry-After: 7\r\n", seconds(7)},
        {"HTTP/1.1 503 x\r\nretry-after:   120  \r\n", seconds(120)},
        {"HTTP/1.1 503 x\r\nRetry-After: Sun, 06 Nov 1994 08:50:07 GMT\r\n", seconds(30)},
        {"HTTP/1.1 503 x\r\nRetry-After: Sun, 06 Nov 1994 08:00:00 GMT\r\n", seconds(0)}, // past
        {"HTTP/1.1 429 x\r\nRetry-After: 99999999999999999999999\r\n", seconds(24 * 60 * 60)},
        {"HTTP/1.1 429 x\r\nRetry-After: -5\r\n", std::nullopt},
        {"HTTP/1.1 429 x\r\nRetry-After: soon\r\n", std::nullopt},
        {"HTTP/1.1 429 x\r\nRetry-After:\r\n", std::nullopt},
        {"HTTP/1.1 429 x\r\nX-Retry-After: 5\r\n", std::nullopt},
        {"", std::nullopt},
        {"HTTP/1.1 429 x\r\nRetry-After: 0\r\n", seconds(0)},
        {"HTTP/1.1 429 x\r\nRetry-After: 1000000000000\r\n", seconds(24 * 60 * 60)},
        {"HTTP/1.1 429 x\r\nRetry-After: -99999999999999999999999\r\n", std::nullopt},
        {"HTTP/1.1 503 x\r\nRetry-After: Fri, 31 Dec 9999 23:59:59 GMT\r\n", seconds(24 * 60 * 60)},
        // Of several lines the longest readable wait counts.
        {"HTTP/1.1 429 x\r\nRetry-After: 5\r\nRetry-After: junk\r\nRetry-After: 9\r\n", seconds(9)},
        {"HTTP/1.1 429 x\r\nRetry-After: junk\r\nRetry-After: 3\r\n", seconds(3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(retryAfterDelay(c.headers, Now), c.wait) << c.headers;
}

} // namespace
} // namespace bvlc
