#include "core/check/link_verdict.h"

namespace bvlc {

TLinkVerdict LinkVerdict(const TLinkItem& item) {
    const std::int32_t result = item.Result;
    if (hasDecidedVerdict(item))
        return *item.DecidedVerdict;
    if (item.Unsupported && result != link_status::Unchecked)
        return TLinkVerdict::UnknownStatus;
    if (result == 429 || item.Cause == TFailureCause::RateLimited)
        return TLinkVerdict::TryLater;
    if (result >= 200 && result <= 299)
        return TLinkVerdict::Ok;
    if (result >= 500 || result == link_status::NoResponse)
        return TLinkVerdict::ServerError;
    if (result >= 400)
        return TLinkVerdict::Dead;
    if (result < 0)
        return TLinkVerdict::TimedOut;
    if (result == link_status::Unchecked)
        return TLinkVerdict::Unchecked;
    return TLinkVerdict::UnknownStatus;
}

bool hasDecidedVerdict(const TLinkItem& item) {
    // With no status yet, a verdict counts only when a probe gave it with its reason (a MEGA
    // "no access" or "try again" keeps the status 0, so that the next run asks again).
    return item.DecidedVerdict && (item.Result != link_status::Unchecked || !item.Reason.empty());
}

bool HasFinalStatus(const TLinkItem& item) {
    if (item.DecidedVerdict && item.Result != link_status::Unchecked)
        return *item.DecidedVerdict != TLinkVerdict::TryLater &&
               *item.DecidedVerdict != TLinkVerdict::Blocked;
    return item.Result >= 200 && item.Result != 429 && item.Cause != TFailureCause::RateLimited;
}

std::string_view VerdictText(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return "OK";
    case TLinkVerdict::Dead:
        return "dead";
    case TLinkVerdict::ServerError:
        return "server error";
    case TLinkVerdict::TimedOut:
        return "timed out";
    case TLinkVerdict::Unchecked:
        return "unchecked";
    case TLinkVerdict::TryLater:
        return "try later";
    case TLinkVerdict::Unavailable:
        return "unavailable";
    case TLinkVerdict::Blocked:
        return "blocked";
    case TLinkVerdict::Suspect:
        return "suspect";
    case TLinkVerdict::UnknownStatus:
        break;
    }
    return "unknown status";
}

std::optional<TLinkVerdict> VerdictFromText(std::string_view text) {
    for (const TLinkVerdict verdict : allLinkVerdicts()) {
        if (VerdictText(verdict) == text)
            return verdict;
    }
    return std::nullopt;
}

std::string_view HostSupportText(const TLinkItem& item) {
    if (item.Supported)
        return "supported";
    if (item.Unsupported)
        return "unsupported";
    return "unknown";
}

std::span<const TLinkVerdict> allLinkVerdicts() {
    static constexpr TLinkVerdict verdicts[] = {
        TLinkVerdict::Ok,       TLinkVerdict::Dead,        TLinkVerdict::ServerError,
        TLinkVerdict::TimedOut, TLinkVerdict::Unchecked,   TLinkVerdict::UnknownStatus,
        TLinkVerdict::TryLater, TLinkVerdict::Unavailable, TLinkVerdict::Blocked,
        TLinkVerdict::Suspect,
    };
    return verdicts;
}

} // namespace bvlc
