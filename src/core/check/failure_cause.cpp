#include "core/check/failure_cause.h"

namespace bvlc {

std::string_view FailureCauseKey(TFailureCause cause) {
    switch (cause) {
    case TFailureCause::None:
        return {};
    case TFailureCause::TimedOut:
        return "timed_out";
    case TFailureCause::ConnectionRefused:
        return "connection_refused";
    case TFailureCause::HostNotFound:
        return "host_not_found";
    case TFailureCause::TlsCertificate:
        return "tls_certificate";
    case TFailureCause::TlsFailure:
        return "tls_failure";
    case TFailureCause::TooManyRedirects:
        return "too_many_redirects";
    case TFailureCause::ConnectionFailed:
        return "connection_failed";
    case TFailureCause::ConnectionClosed:
        return "connection_closed";
    case TFailureCause::BadAnswer:
        return "bad_answer";
    case TFailureCause::RateLimited:
        return "rate_limited";
    case TFailureCause::InvalidLink:
        return "invalid_link";
    case TFailureCause::Other:
        break;
    }
    return "other";
}

std::optional<TFailureCause> FailureCauseFromKey(std::string_view key) {
    for (auto number = static_cast<std::uint8_t>(TFailureCause::None);
         number <= static_cast<std::uint8_t>(TFailureCause::Other); ++number) {
        const auto cause = static_cast<TFailureCause>(number);
        if (FailureCauseKey(cause) == key)
            return cause;
    }
    return std::nullopt;
}

std::optional<TFailureCause> FailureCauseFromNumber(std::uint8_t number) {
    if (number > static_cast<std::uint8_t>(TFailureCause::Other))
        return std::nullopt;
    return static_cast<TFailureCause>(number);
}

} // namespace bvlc
