#include "core/results/store_columns.h"

#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"

namespace bvlc {

namespace {

std::optional<std::int64_t> seconds(const std::optional<StoreTime>& time) {
    if (!time)
        return std::nullopt;
    return time->time_since_epoch().count();
}

} // namespace

// A verdict that rules decided keeps its own word, which reading needs to restore the decision
// (a cause may print more for it: "connection refused" for a server error).
std::string_view storedVerdictWords(const LinkItem& item) {
    return hasDecidedVerdict(item) ? verdictText(linkVerdict(item)) : rowStatusWords(item);
}

StoreColumns storeColumnsOf(std::int64_t position, const LinkItem& item) {
    std::optional<std::string_view> previous;
    if (item.history.previousVerdict)
        previous = statusMeaningWords(*item.history.previousVerdict);
    return {position,
            item.link,
            seconds(item.history.addedAt),
            seconds(item.history.checkedAt),
            item.result,
            storedVerdictWords(item),
            hasDecidedVerdict(item) ? 1 : 0,
            failureCauseKey(item.cause),
            item.reason,
            item.evidence,
            item.fileName,
            item.fileSize,
            hostSupportText(item),
            item.hoster,
            seconds(item.history.lastOkAt),
            previous,
            seconds(item.history.verdictChangedAt),
            item.httpStatus};
}

} // namespace bvlc
