/*
 * Maps each failure cause to its text key and back, and checks stored numbers before they become
 * causes. The switch is the single table of keys: the reverse lookup runs through it, so both
 * directions agree.
 */
#include "core/check/failure_cause.h"

namespace bvlc {

std::string_view failureCauseKey(FailureCause cause) {
    switch (cause) {
    case FailureCause::None:
        return {};
    case FailureCause::TimedOut:
        return "timed_out";
    case FailureCause::ConnectionRefused:
        return "connection_refused";
    case FailureCause::HostNotFound:
        return "host_not_found";
    case FailureCause::TlsCertificate:
        return "tls_certificate";
    case FailureCause::TlsFailure:
        return "tls_failure";
    case FailureCause::TooManyRedirects:
        return "too_many_redirects";
    case FailureCause::ConnectionFailed:
        return "connection_failed";
    case FailureCause::ConnectionClosed:
        return "connection_closed";
    case FailureCause::BadAnswer:
        return "bad_answer";
    case FailureCause::RateLimited:
        return "rate_limited";
    case FailureCause::InvalidLink:
        return "invalid_link";
    case FailureCause::Other:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enum.
        break;
    }
    return "other";
}

std::optional<FailureCause> failureCauseFromKey(std::string_view key) {
    // Relies on the causes being numbered without gaps from None to Other. A cause appended after
    // Other is found only when this bound and the one in failureCauseFromNumber move with it.
    for (auto number = static_cast<std::uint8_t>(FailureCause::None);
         number <= static_cast<std::uint8_t>(FailureCause::Other); ++number) {
        const auto cause = static_cast<FailureCause>(number);
        if (failureCauseKey(cause) == key)
            return cause;
    }
    return std::nullopt;
}

std::optional<FailureCause> failureCauseFromNumber(std::uint8_t number) {
    if (number > static_cast<std::uint8_t>(FailureCause::Other))
        return std::nullopt;
    return static_cast<FailureCause>(number);
}

} // namespace bvlc
