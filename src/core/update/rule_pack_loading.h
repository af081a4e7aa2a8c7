#pragma once

#include "core/check/hosters/hoster_rule_loading.h"
#include "core/update/rule_pack.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

struct PackedRuleLoad {
    RuleLoadResult loaded;
    std::optional<RulePack> pack;                 // the kept pack in use
    std::optional<RulePackRefusalNotice> refusal; // the kept pack is no longer good: why, once
};

// The hoster rules as the window and bvlc-check use them: built in, the kept rule pack of the data
// folder (checked with `key`), the user's folder, then the extra files.
PackedRuleLoad loadHosterRulesWithPack(std::string_view appDataPath,
                                       const std::vector<std::filesystem::path>& extraFiles,
                                       const Ed25519Key& key);

} // namespace bvlc
