#include "core/results/summary_counts.h"

namespace bvlc {

std::int64_t& SummaryCounts::counterFor(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return ok;
    case LinkVerdict::Dead:
        return dead;
    case LinkVerdict::Unavailable:
        return unavailable;
    case LinkVerdict::Suspect:
        return suspect;
    case LinkVerdict::TryLater:
    case LinkVerdict::Blocked: // asked again by the next run, like a rate limit
        return tryLater;
    case LinkVerdict::Unchecked:
        return unchecked;
    case LinkVerdict::UnknownStatus:
        return notRecognised;
    case LinkVerdict::ServerError:
    case LinkVerdict::TimedOut:
        break;
    }
    return errors;
}

SummaryCounts countSummary(const std::vector<LinkItem>& rows) {
    SummaryCounts counts;
    for (const LinkItem& row : rows)
        counts.add(row);
    return counts;
}

std::string summaryText(const SummaryCounts& counts) {
    const auto part = [](std::int64_t count, std::string_view words) {
        return std::to_string(count) + " " + std::string(words);
    };
    std::string text = part(counts.ok, "OK") + " · " + part(counts.dead, "dead") + " · ";
    if (counts.unavailable > 0)
        text += part(counts.unavailable, "unavailable") + " · ";
    if (counts.suspect > 0)
        text += part(counts.suspect, "suspect") + " · ";
    if (counts.notRecognised > 0)
        text += part(counts.notRecognised, "not recognised") + " · ";
    return text + part(counts.errors, counts.errors == 1 ? "error" : "errors") + " · " +
           part(counts.tryLater, "try later") + " · " + part(counts.unchecked, "unchecked");
}

} // namespace bvlc
