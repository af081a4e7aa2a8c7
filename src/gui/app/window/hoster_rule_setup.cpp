#include "gui/app/window/hoster_rule_setup.h"

#include "core/check/hosters/hoster_rule_set.h"
#include "core/log/log.h"
#include "core/update/rule_pack_key.h"
#include "core/update/rule_pack_loading.h"

namespace bvlc {

HosterRuleSetUp setUpHosterRulesFrom(const QString& dataFolder) {
    PackedRuleLoad packed = loadHosterRulesWithPack(dataFolder.toStdString(), {}, rulePackKey());
    if (packed.refusal)
        logError(rulePackRefusalMessage(*packed.refusal));
    for (const std::string& error : packed.loaded.errors)
        logWarning("Hoster rules skipped: " + error);
    setCurrentHosterRules(std::move(packed.loaded.rules));
    return {std::move(packed.loaded.errors), std::move(packed.pack), std::move(packed.refusal)};
}

QString hosterRulesInUse(const std::optional<RulePack>& pack, bool german) {
    if (!pack)
        return german ? QStringLiteral("Hoster-Regeln: eingebaut") : QStringLiteral("Hoster rules: built in");
    const QString version = QString::number(pack->version);
    const QString date = QString::fromStdString(pack->date);
    return german ? QStringLiteral("Hoster-Regeln: Regelpaket %1 vom %2").arg(version, date)
                  : QStringLiteral("Hoster rules: rule pack %1 of %2").arg(version, date);
}

} // namespace bvlc
