#include "core/check/hosters/rule_cost.h"

#include <re2/re2.h>

#include <algorithm>

namespace bvlc {

std::size_t patternCost(const re2::RE2& pattern) {
    return PatternOverheadCost + static_cast<std::size_t>(std::max(pattern.ProgramSize(), 0));
}

} // namespace bvlc
