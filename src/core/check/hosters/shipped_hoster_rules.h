#pragma once

#include <string_view>

namespace bvlc {

// The rule file built into the program (check/shipped_hoster_rules.json), for the hosts of the
// supported-hosts table.
std::string_view shippedHosterRuleText();

// The name the shipped file goes by in messages and in each hoster's source.
inline constexpr std::string_view ShippedRulesName = "(built-in rules)";

} // namespace bvlc
