#include "core/check/check_record.h"

#include "core/check/link_verdict.h"

#include <ctime>

namespace bvlc {

TLinkItem RecordCheck(const TLinkItem& before, TLinkItem checked, StoreTime now) {
    LinkHistory history = before.History;
    const TLinkVerdict old = LinkVerdict(before);
    const TLinkVerdict verdict = LinkVerdict(checked);
    // A row that was never checked has no verdict to compare with.
    history.previousVerdict = old == TLinkVerdict::Unchecked ? std::nullopt : std::optional(old);
    if (history.previousVerdict && *history.previousVerdict != verdict)
        history.verdictChangedAt = now;
    history.checkedAt = now;
    if (verdict == TLinkVerdict::Ok)
        history.lastOkAt = now;
    checked.History = history;
    return checked;
}

VerdictChange LastVerdictChange(const TLinkItem& item) {
    const auto& previous = item.History.previousVerdict;
    const TLinkVerdict verdict = LinkVerdict(item);
    if (!previous || *previous == verdict || verdict == TLinkVerdict::Unchecked)
        return VerdictChange::None;
    if (verdict == TLinkVerdict::Dead)
        return VerdictChange::NewlyDead;
    if (verdict == TLinkVerdict::Ok)
        return VerdictChange::BackOnline;
    return VerdictChange::Changed;
}

bool IsFreshOk(const TLinkItem& item, std::chrono::seconds maxAge, StoreTime now) {
    const auto& lastOk = item.History.lastOkAt;
    if (!lastOk || LinkVerdict(item) != TLinkVerdict::Ok)
        return false;
    const auto age = now - *lastOk;
    return age >= std::chrono::seconds(0) && age < maxAge;
}

std::string StoreTimeText(StoreTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

StoreTime StoreTimeNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

} // namespace bvlc
