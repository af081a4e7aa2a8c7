#include "core/check/verdict/link_verdict.h"

#include "core/check/verdict/plain_answer.h"

namespace bvlc {

LinkVerdict linkVerdict(const LinkItem& item) {
    const std::int32_t result = item.result;
    if (hasDecidedVerdict(item))
        return *item.decidedVerdict;
    if (item.unsupported && result != link_status::Unchecked)
        return LinkVerdict::UnknownStatus;
    if (result == 429 || item.cause == FailureCause::RateLimited)
        return LinkVerdict::TryLater;
    if (result >= 100)
        return plainAnswer(result).verdict;
    if (result == link_status::NoResponse)
        return LinkVerdict::ServerError;
    if (result < 0)
        return LinkVerdict::TimedOut;
    if (result == link_status::Unchecked)
        return LinkVerdict::Unchecked;
    return LinkVerdict::UnknownStatus;
}

bool hasDecidedVerdict(const LinkItem& item) {
    // With no status yet, a verdict counts only when a probe gave it with its reason (a MEGA
    // "no access" or "try again" keeps the status 0, so that the next run asks again).
    return item.decidedVerdict && (item.result != link_status::Unchecked || !item.reason.empty());
}

bool hasFinalStatus(const LinkItem& item) {
    if (item.decidedVerdict && item.result != link_status::Unchecked)
        return *item.decidedVerdict != LinkVerdict::TryLater && *item.decidedVerdict != LinkVerdict::Blocked;
    return item.result >= 200 && item.result != 429 && item.cause != FailureCause::RateLimited &&
           plainAnswer(item.result).verdict != LinkVerdict::Blocked;
}

std::string_view verdictText(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return "OK";
    case LinkVerdict::Dead:
        return "dead";
    case LinkVerdict::ServerError:
        return "server error";
    case LinkVerdict::TimedOut:
        return "timed out";
    case LinkVerdict::Unchecked:
        return "unchecked";
    case LinkVerdict::TryLater:
        return "try later";
    case LinkVerdict::Unavailable:
        return "unavailable";
    case LinkVerdict::Blocked:
        return "blocked";
    case LinkVerdict::Suspect:
        return "suspect";
    case LinkVerdict::UnknownStatus:
        break;
    }
    return "unknown status";
}

std::optional<LinkVerdict> verdictFromText(std::string_view text) {
    for (const LinkVerdict verdict : allLinkVerdicts()) {
        if (verdictText(verdict) == text)
            return verdict;
    }
    return std::nullopt;
}

std::string_view hostSupportText(const LinkItem& item) {
    if (item.supported)
        return "supported";
    if (item.unsupported)
        return "unsupported";
    return "unknown";
}

std::span<const LinkVerdict> allLinkVerdicts() {
    static constexpr LinkVerdict Verdicts[] = {
        LinkVerdict::Ok,       LinkVerdict::Dead,        LinkVerdict::ServerError,
        LinkVerdict::TimedOut, LinkVerdict::Unchecked,   LinkVerdict::UnknownStatus,
        LinkVerdict::TryLater, LinkVerdict::Unavailable, LinkVerdict::Blocked,
        LinkVerdict::Suspect,
    };
    return Verdicts;
}

} // namespace bvlc
