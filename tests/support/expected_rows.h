#pragma once

#include "core/check/link_item.h"
#include "core/check/verdict/link_verdict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bvlc::test {

// What a checked row should say; the evidence need only hold `evidencePart`.
struct ExpectedRow {
    LinkVerdict verdict;
    const char* reason;
    const char* fileName;
    std::int64_t fileSize;
    const char* evidencePart;
};

// Compares rows with their expectations in order; with a hoster, every row must name it.
void expectRows(const std::vector<LinkItem>& rows, const std::vector<ExpectedRow>& expected,
                std::optional<std::string> hoster = std::nullopt);

} // namespace bvlc::test
