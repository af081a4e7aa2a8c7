#include "core/results/summary_counts.h"

namespace bvlc {

std::int64_t& TSummaryCounts::CounterFor(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return Ok;
    case TLinkVerdict::Dead:
        return Dead;
    case TLinkVerdict::Unavailable:
        return Unavailable;
    case TLinkVerdict::Suspect:
        return Suspect;
    case TLinkVerdict::TryLater:
    case TLinkVerdict::Blocked: // asked again by the next run, like a rate limit
        return TryLater;
    case TLinkVerdict::Unchecked:
        return Unchecked;
    case TLinkVerdict::ServerError:
    case TLinkVerdict::TimedOut:
    case TLinkVerdict::UnknownStatus:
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
    std::string text = part(counts.Ok, "OK") + " · " + part(counts.Dead, "dead") + " · ";
    if (counts.Unavailable > 0)
        text += part(counts.Unavailable, "unavailable") + " · ";
    if (counts.Suspect > 0)
        text += part(counts.Suspect, "suspect") + " · ";
    return text + part(counts.Errors, counts.Errors == 1 ? "error" : "errors") + " · " +
           part(counts.TryLater, "try later") + " · " + part(counts.Unchecked, "unchecked");
}

} // namespace bvlc
