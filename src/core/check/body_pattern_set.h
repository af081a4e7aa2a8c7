#pragma once

#include "core/check/hoster.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace bvlc {

// The hoster's body patterns in one automaton, in rule order; null when they cannot be built
// together (then each is tried alone).
std::shared_ptr<const BodyPatternSet> makeBodyPatternSet(const std::vector<HosterRule>& rules);

// For each rule, whether its body pattern can match the body (true for a rule without one);
// nothing when the automaton gave up (then every rule must be tried).
std::optional<std::vector<bool>> bodyPatternsThatMatch(const BodyPatternSet& set, std::size_t ruleCount,
                                                       std::string_view body);

} // namespace bvlc
