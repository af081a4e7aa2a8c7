#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/shipped_hoster_rules.h"

namespace bvlc {

const HosterFamilies& builtInHosterFamilies() {
    // Families come before their members: each built-in file sees those of the files before it.
    static const HosterFamilies Families = [] {
        HosterFamilies families;
        // Only the files that define families are read for them: the others' hosters would be
        // compiled for nothing.
        for (const ShippedRuleFile& file : shippedHosterRuleFiles())
            if (file.text.find("\"families\"") != std::string_view::npos)
                families.addAll(parseRuleText(file.text, file.name, families).families);
        return families;
    }();
    return Families;
}

bool isBuiltInRuleSource(std::string_view source) {
    return source.starts_with(ShippedRulesName.substr(0, ShippedRulesName.size() - 1));
}

} // namespace bvlc
