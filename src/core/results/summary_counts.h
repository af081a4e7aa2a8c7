#pragma once

#include "core/check/link_item.h"
#include "core/check/link_verdict.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bvlc {

// How many rows fall under each heading of the status bar's summary. A model keeps one up to
// date per changed row: Remove(old row), Add(new row).
struct TSummaryCounts {
    std::int64_t Ok = 0;
    std::int64_t Dead = 0;
    std::int64_t Unavailable = 0; // the file is there, but not free to download
    std::int64_t Suspect = 0;     // a page says the file is gone: the user should look
    std::int64_t Errors = 0;      // server error, timed out and unknown status
    std::int64_t TryLater = 0;    // rate limits and bot checks: the next run asks again
    std::int64_t Unchecked = 0;

    void Add(const TLinkItem& item) { Add(LinkVerdict(item)); }
    void Remove(const TLinkItem& item) { Remove(LinkVerdict(item)); }
    void Add(TLinkVerdict verdict) { CounterFor(verdict) += 1; }
    void Remove(TLinkVerdict verdict) { CounterFor(verdict) -= 1; }

    std::int64_t Total() const { return Ok + NotOk() + Unchecked; }
    std::int64_t NotOk() const { return Dead + Unavailable + Suspect + Errors + TryLater; }

    friend bool operator==(const TSummaryCounts&, const TSummaryCounts&) = default;

private:
    std::int64_t& CounterFor(TLinkVerdict verdict);
};

// Counted from scratch.
TSummaryCounts CountSummary(const std::vector<TLinkItem>& rows);

// "482 OK · 12 dead · 4 errors · 2 try later · 0 unchecked"; "3 unavailable" and "1 suspect"
// stand after "dead" when there are any (most lists have none, and a heading that is always
// zero would only lengthen the line).
std::string SummaryText(const TSummaryCounts& counts);

} // namespace bvlc
