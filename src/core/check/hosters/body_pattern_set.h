#pragma once

#include "core/check/hosters/hoster.h"

#include <memory>
#include <string_view>
#include <vector>

namespace bvlc {

// The hoster's body patterns made ready to rule out together, in rule order; null when the rules
// have no body pattern or the patterns cannot be prepared (then each is tried alone).
std::shared_ptr<const BodyPatternSet> makeBodyPatternSet(const std::vector<HosterRule>& rules);

// For each rule, whether its body pattern may match the body (true for a rule without one). A
// false is certain; a true still needs the pattern's own match.
std::vector<bool> bodyPatternsThatMatch(const BodyPatternSet& set, std::size_t ruleCount,
                                        std::string_view body);

} // namespace bvlc
