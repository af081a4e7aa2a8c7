#include "core/results/summary_counts.h"

namespace bvlc {

std::int64_t& TSummaryCounts::CounterFor(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return Ok;
    case TLinkVerdict::Dead:
        return Dead;
    case TLinkVerdict::TryLater:
    case TLinkVerdict::Blocked: // asked again by the next run, like a rate limit
        return TryLater;
    case TLinkVerdict::Unchecked:
        return Unchecked;
    case TLinkVerdict::ServerError:
    case TLinkVerdict::TimedOut:
    case TLinkVerdict::UnknownStatus:
    case TLinkVerdict::Unavailable:
    case TLinkVerdict::Suspect:
        break;
    }
    return Errors;
}

TSummaryCounts CountSummary(const std::vector<TLinkItem>& rows) {
    TSummaryCounts counts;
    for (const TLinkItem& row : rows)
        counts.Add(row);
    return counts;
}

std::string SummaryText(const TSummaryCounts& counts) {
    const auto part = [](std::int64_t count, std::string_view words) {
        return std::to_string(count) + " " + std::string(words);
    };
    return part(counts.Ok, "OK") + " · " + part(counts.Dead, "dead") + " · " +
           part(counts.Errors, counts.Errors == 1 ? "error" : "errors") + " · " +
           part(counts.TryLater, "try later") + " · " + part(counts.Unchecked, "unchecked");
}

} // namespace bvlc
