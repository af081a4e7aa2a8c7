#pragma once

#include <cstddef>

namespace re2 {
class RE2;
}

namespace bvlc {

// What compiled rules cost, counted in RE2 program instructions: each pattern's program, plus a
// fixed share for the pattern itself (its object, its automaton's start), so that many small
// patterns count as well as a few large ones. Matching a page costs about as much as the patterns
// it is tried with; loading costs about the same again.
inline constexpr std::size_t PatternOverheadCost = 64;
// The most one hoster's rules (a family's included) may cost, and all loaded rules together.
inline constexpr std::size_t MaxHosterRuleCost = 250'000;
inline constexpr std::size_t MaxTotalRuleCost = 1'000'000;

std::size_t patternCost(const re2::RE2& pattern);

} // namespace bvlc
