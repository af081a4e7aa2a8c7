#include "core/results/store_columns.h"

#include "core/check/link_verdict.h"

namespace bvlc {

namespace {

std::optional<std::int64_t> seconds(const std::optional<StoreTime>& time) {
    if (!time)
        return std::nullopt;
    return time->time_since_epoch().count();
}

} // namespace

StoreColumns storeColumnsOf(std::int64_t position, const LinkItem& item) {
    std::optional<std::string_view> previous;
    if (item.history.previousVerdict)
        previous = verdictText(*item.history.previousVerdict);
    return {position,
            item.link,
            seconds(item.history.addedAt),
            seconds(item.history.checkedAt),
            item.result,
            verdictText(linkVerdict(item)),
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
