#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bvlc {

// Why a link gave no usable answer, kept with its row so that the window and bvlc-check can say
// more than "server error". The numbers are stored in the kept list: append, never renumber.
enum class FailureCause : std::uint8_t {
    None = 0,
    TimedOut = 1,
    ConnectionRefused = 2,
    HostNotFound = 3,
    TlsCertificate = 4, // the server's certificate is not trusted or does not match the host
    TlsFailure = 5,     // any other TLS hand-shake failure
    TooManyRedirects = 6,
    ConnectionFailed = 7, // network unreachable and other connection failures
    ConnectionClosed = 8, // the server closed or reset the connection before a whole answer
    BadAnswer = 9,        // an answer that is not HTTP, or headers too large
    RateLimited = 10,     // 429, or 503 with Retry-After, that did not clear within the deadline
    InvalidLink = 11,     // not a link that can be requested
    Other = 12,
};

// Stable machine-readable key ("timed_out", "connection_refused", …); empty for None.
std::string_view failureCauseKey(FailureCause cause);

// The cause of one of failureCauseKey's keys (None for the empty key); nothing for any other text.
std::optional<FailureCause> failureCauseFromKey(std::string_view key);

// The cause stored under that number, or nothing for a number this version does not know.
std::optional<FailureCause> failureCauseFromNumber(std::uint8_t number);

} // namespace bvlc
