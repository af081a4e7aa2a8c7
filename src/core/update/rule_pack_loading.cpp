#include "core/update/rule_pack_loading.h"

#include "core/update/rule_pack_store.h"

namespace bvlc {

PackedRuleLoad loadHosterRulesWithPack(std::string_view appDataPath,
                                       const std::vector<std::filesystem::path>& extraFiles,
                                       const Ed25519Key& key) {
    PackedRuleLoad result;
    RulePackResult kept = readKeptRulePack(keptRulePackPath(appDataPath), key);
    if (kept.refusal) {
        result.refusal = RulePackRefusalNotice();
        result.refusal->refusal = *kept.refusal;
        result.refusal->keptPack = true;
    }
    result.pack = std::move(kept.pack);
    const std::optional<PackedRules> packed =
        result.pack ? std::optional(PackedRules{result.pack->rulesText, rulePackName(*result.pack)})
                    : std::nullopt;
    result.loaded = loadHosterRules(userRulesFolder(appDataPath), extraFiles, packed ? &*packed : nullptr);
    return result;
}

} // namespace bvlc
