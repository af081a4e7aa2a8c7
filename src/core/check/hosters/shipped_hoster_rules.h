#pragma once

#include "core/check/hosters/hoster_family.h"

#include <span>
#include <string_view>

namespace bvlc {

// The rule file built into the program (check/hosters/shipped_hoster_rules.json), for the hosts of
// the supported-hosts table.
std::string_view shippedHosterRuleText();

// The name the shipped file goes by in messages and in each hoster's source.
inline constexpr std::string_view ShippedRulesName = "(built-in rules)";

// The further built-in rule files (check/hosters/shipped/*.json, in name order): the families
// and the hosts beyond the supported-hosts table.
struct ShippedRuleFile {
    std::string_view name; // "(built-in rules: families.json)"
    std::string_view text;
};
std::span<const ShippedRuleFile> shippedHosterRuleFiles();

// The families the built-in files define, read once.
const HosterFamilies& builtInHosterFamilies();

// Whether a hoster's source names a built-in file.
bool isBuiltInRuleSource(std::string_view source);

} // namespace bvlc
