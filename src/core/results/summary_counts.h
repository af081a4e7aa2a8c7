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
    std::int64_t Errors = 0; // server error, timed out and unknown status
    std::int64_t TryLater = 0;
    std::int64_t Unchecked = 0;

    void Add(const TLinkItem& item) { Add(LinkVerdict(item)); }
    void Remove(const TLinkItem& item) { Remove(LinkVerdict(item)); }
    void Add(TLinkVerdict verdict) { CounterFor(verdict) += 1; }
    void Remove(TLinkVerdict verdict) { CounterFor(verdict) -= 1; }

    std::int64_t Total() const { return Ok + Dead + Errors + TryLater + Unchecked; }

    friend bool operator==(const TSummaryCounts&, const TSummaryCounts&) = default;

private:
    std::int64_t& CounterFor(TLinkVerdict verdict);
};

// Counted from scratch.
TSummaryCounts CountSummary(const std::vector<TLinkItem>& rows);

// "482 OK · 12 dead · 4 errors · 2 try later · 0 unchecked".
std::string SummaryText(const TSummaryCounts& counts);

} // namespace bvlc
