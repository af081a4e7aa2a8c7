#pragma once

#include "core/check/link_item.h"
#include "core/check/verdict/link_verdict.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bvlc {

// How many rows fall under each heading of the status bar's summary. A model keeps one up to
// date per changed row: Remove(old row), Add(new row).
struct SummaryCounts {
    std::int64_t ok = 0;
    std::int64_t dead = 0;
    std::int64_t unavailable = 0;   // the file is there, but not free to download
    std::int64_t suspect = 0;       // a page says the file is gone: the user should look
    std::int64_t errors = 0;        // failed checks: server error and timed out
    std::int64_t notRecognised = 0; // answered, but with a status the checker cannot read
    std::int64_t tryLater = 0;      // rate limits and bot checks: the next run asks again
    std::int64_t unchecked = 0;

    void add(const LinkItem& item) { add(linkVerdict(item)); }
    void remove(const LinkItem& item) { remove(linkVerdict(item)); }
    void add(LinkVerdict verdict) { counterFor(verdict) += 1; }
    void remove(LinkVerdict verdict) { counterFor(verdict) -= 1; }

    std::int64_t total() const { return ok + notOk() + unchecked; }
    std::int64_t notOk() const { return dead + unavailable + suspect + errors + notRecognised + tryLater; }

    friend bool operator==(const SummaryCounts&, const SummaryCounts&) = default;

private:
    std::int64_t& counterFor(LinkVerdict verdict);
};

// Counted from scratch.
SummaryCounts countSummary(const std::vector<LinkItem>& rows);

// "482 OK · 12 dead · 4 errors · 2 try later · 0 unchecked"; "3 unavailable", "1 suspect" and
// "2 not recognised" stand after "dead" when there are any (most lists have none, and a heading that is
// always zero would only lengthen the line).
std::string summaryText(const SummaryCounts& counts);

} // namespace bvlc
