#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bvlc::test {

inline TLinkItem ResultRow(std::string link, std::int32_t result, TFailureCause cause = TFailureCause::None,
                           std::int64_t fileSize = 0) {
    TLinkItem item;
    item.Link = std::move(link);
    item.Result = result;
    item.Cause = cause;
    item.FileSize = fileSize;
    return item;
}

// A row whose verdict a hoster's rules decided.
inline TLinkItem DecidedRow(std::int32_t result, TLinkVerdict verdict, std::string reason,
                            std::string evidence = {}) {
    TLinkItem item = ResultRow("https://files.example/f/1", result);
    item.DecidedVerdict = verdict;
    item.Reason = std::move(reason);
    item.Evidence = std::move(evidence);
    return item;
}

// Rows with every field varied, so a field lost or swapped in a round trip shows.
inline std::vector<TLinkItem> ManyRows(std::size_t count) {
    std::vector<TLinkItem> rows;
    rows.reserve(count);
    constexpr std::int32_t kResults[] = {0, 200, 404, 500, 429, -1, -3, 302};
    for (std::size_t i = 0; i < count; ++i) {
        TLinkItem item;
        item.Link = "https://files.example.net/d/" + std::to_string(i * 7919) + "/archive-part" +
                    std::to_string(i % 13) + ".rar";
        item.Result = kResults[i % std::size(kResults)];
        item.FileSize = static_cast<std::int64_t>(i) * 1'000'003;
        item.Supported = i % 3 == 0;
        item.Unsupported = i % 3 == 1;
        item.Cause = static_cast<TFailureCause>(i % 13);
        rows.push_back(std::move(item));
    }
    return rows;
}

} // namespace bvlc::test
