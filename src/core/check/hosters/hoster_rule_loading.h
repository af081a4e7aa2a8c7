#pragma once

#include "core/check/hosters/hoster_rule_set.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

struct RuleLoadResult {
    std::shared_ptr<const HosterRuleSet> rules;
    // One message per file that was skipped, naming the file, the place and the fault.
    std::vector<std::string> errors;
    std::size_t cost = 0; // what the compiled patterns of the files read cost (rule_cost.h)
};

// A rule pack's rules, already checked, and the name its hosters' source takes.
struct PackedRules {
    std::string_view text;
    std::string name;
};

// The shipped rules, then the pack's, then every "*.json" in userFolder (in name order; a missing
// folder is no fault), then the extra files in their order. A hoster named like an earlier one
// replaces it. A file that would take the rules' cost past MaxTotalRuleCost is skipped with
// that message.
RuleLoadResult loadHosterRules(const std::filesystem::path& userFolder,
                               const std::vector<std::filesystem::path>& extraFiles,
                               const PackedRules* pack = nullptr);

// The user's rule folder inside the program's data folder ("<data>/hosters"); empty when no data
// folder is known.
std::filesystem::path userRulesFolder(std::string_view appDataPath);

} // namespace bvlc
