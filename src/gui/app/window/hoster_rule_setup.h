#pragma once

#include "core/update/rule_pack.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace bvlc {

struct HosterRuleSetUp {
    // The user's hoster rule files that were skipped, each with its reason (already logged).
    std::vector<std::string> skipped;
    std::optional<RulePack> pack;                 // the kept rule pack in use
    std::optional<RulePackRefusalNotice> refusal; // the kept pack was refused (already logged)
};

// The built-in rules, the kept rule pack and the user's files in the data folder, made the
// process's rules; at start-up and again when the daily check took a newer pack.
HosterRuleSetUp setUpHosterRulesFrom(const QString& dataFolder);

// "rule pack 3 of 2027-01-03" or "built in", for the About box.
QString hosterRulesInUse(const std::optional<RulePack>& pack, bool german);

} // namespace bvlc
