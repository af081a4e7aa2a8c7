#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/shipped_hoster_rules.h"

namespace bvlc {

const HosterFamilies& builtInHosterFamilies() {
    // Families come before their members: each built-in file sees those of the files before it.
    static const HosterFamilies Families = [] {
        HosterFamilies families;
        for (const ShippedRuleFile& file : shippedHosterRuleFiles())
            families.addAll(parseRuleText(file.text, file.name, families).families);
        return families;
    }();
    return Families;
}

bool isBuiltInRuleSource(std::string_view source) {
    return source.starts_with(ShippedRulesName.substr(0, ShippedRulesName.size() - 1));
}

} // namespace bvlc
