#include "core/check/run/check_record.h"

#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"

#include <ctime>

namespace bvlc {

RowBeforeCheck rowBeforeCheck(const LinkItem& row) {
    return {row.history, rowStatus(row).meaning};
}

LinkItem recordCheck(const RowBeforeCheck& before, LinkItem checked, StoreTime now) {
    LinkHistory history = before.history;
    const StatusMeaning old = before.status;
    const LinkVerdict verdict = linkVerdict(checked);
    // A row that was never checked has no verdict to compare with.
    history.previousVerdict = old == StatusMeaning::Unchecked ? std::nullopt : std::optional(old);
    if (history.previousVerdict && *history.previousVerdict != rowStatus(checked).meaning)
        history.verdictChangedAt = now;
    history.checkedAt = now;
    if (verdict == LinkVerdict::Ok)
        history.lastOkAt = now;
    checked.history = history;
    return checked;
}

VerdictChange lastVerdictChange(const LinkItem& item) {
    const auto& previous = item.history.previousVerdict;
    const LinkVerdict verdict = linkVerdict(item);
    if (!previous || *previous == rowStatus(item).meaning || verdict == LinkVerdict::Unchecked)
        return VerdictChange::None;
    if (verdict == LinkVerdict::Dead)
        return VerdictChange::NewlyDead;
    if (verdict == LinkVerdict::Ok)
        return VerdictChange::BackOnline;
    return VerdictChange::Changed;
}

bool isFreshOk(const LinkItem& item, std::chrono::seconds maxAge, StoreTime now) {
    const auto& lastOk = item.history.lastOkAt;
    if (!lastOk || linkVerdict(item) != LinkVerdict::Ok)
        return false;
    const auto age = now - *lastOk;
    return age >= std::chrono::seconds(0) && age < maxAge;
}

std::string storeTimeText(StoreTime time) {
    // Not through the system clock's nanoseconds, which hold only the years 1678 to 2262.
    const auto seconds = static_cast<std::time_t>(time.time_since_epoch().count());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

StoreTime storeTimeNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

} // namespace bvlc
