#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bvlc::test {

inline LinkItem resultRow(std::string link, std::int32_t result, FailureCause cause = FailureCause::None,
                          std::int64_t fileSize = 0) {
    LinkItem item;
    item.link = std::move(link);
    item.result = result;
    item.cause = cause;
    item.fileSize = fileSize;
    return item;
}

// A row whose verdict a hoster's rules decided.
inline LinkItem decidedRow(std::int32_t result, LinkVerdict verdict, std::string reason,
                           std::string evidence = {}) {
    LinkItem item = resultRow("https://files.example/f/1", result);
    item.decidedVerdict = verdict;
    item.reason = std::move(reason);
    item.evidence = std::move(evidence);
    return item;
}

// Rows with every field varied, so a field lost or swapped in a round trip shows.
inline std::vector<LinkItem> manyRows(std::size_t count) {
    std::vector<LinkItem> rows;
    rows.reserve(count);
    constexpr std::int32_t Results[] = {0, 200, 404, 500, 429, -1, -3, 302};
    for (std::size_t i = 0; i < count; ++i) {
        LinkItem item;
        item.link = "https://files.example.net/d/" + std::to_string(i * 7919) + "/archive-part" +
                    std::to_string(i % 13) + ".rar";
        item.result = Results[i % std::size(Results)];
        item.fileSize = static_cast<std::int64_t>(i) * 1'000'003;
        item.supported = i % 3 == 0;
        item.unsupported = i % 3 == 1;
        item.cause = static_cast<FailureCause>(i % 13);
        rows.push_back(std::move(item));
    }
    return rows;
}

} // namespace bvlc::test
