#include "core/update/rule_pack.h"

#include "core/check/hosters/hoster_rule_file.h"
#include "core/text/printable_text.h"

#include <nlohmann/json.hpp>

namespace bvlc {

namespace {

using Json = nlohmann::json;

constexpr std::string_view Magic = "BVLC rule pack 1\n";
constexpr std::string_view SignaturePrefix = "signature ";

RulePackResult refused(RulePackFault fault, std::string detail = {}) {
    RulePackRefusal refusal;
    refusal.fault = fault;
    refusal.detail = std::move(detail);
    return {std::nullopt, std::move(refusal)};
}

bool isDate(std::string_view text) {
    constexpr std::string_view Shape = "0000-00-00";
    if (text.size() != Shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Shape[i] == '-' ? text[i] != '-' : (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

RulePackResult readPayload(std::string_view payload) {
    const Json document = Json::parse(payload, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return refused(RulePackFault::NotJson);
    const auto version = document.find("version");
    const auto date = document.find("date");
    const auto rules = document.find("rules");
    if (version == document.end() || !version->is_number_unsigned() || version->get<std::uint64_t>() == 0)
        return refused(RulePackFault::NoVersion);
    if (date == document.end() || !date->is_string() || !isDate(date->get<std::string>()))
        return refused(RulePackFault::NoDate);
    if (rules == document.end() || !rules->is_object())
        return refused(RulePackFault::NoRules);
    RulePack pack{version->get<std::uint64_t>(), date->get<std::string>(), rules->dump()};
    const RuleFileResult parsed = parseRuleText(pack.rulesText, rulePackName(pack));
    if (parsed.error)
        return refused(RulePackFault::RulesDoNotLoad, *parsed.error);
    return {std::move(pack), std::nullopt};
}

} // namespace

RulePackResult readRulePack(std::string_view bytes, const Ed25519Key& key) {
    if (bytes.size() > MaxRulePackBytes)
        return refused(RulePackFault::TooBig);
    if (!bytes.starts_with(Magic))
        return refused(RulePackFault::NotAPack);
    bytes.remove_prefix(Magic.size());
    const std::size_t lineEnd = bytes.find('\n');
    if (!bytes.starts_with(SignaturePrefix) || lineEnd == std::string_view::npos)
        return refused(RulePackFault::NotSigned);
    const auto signature = bytesOfHex<Ed25519SignatureBytes>(
        bytes.substr(SignaturePrefix.size(), lineEnd - SignaturePrefix.size()));
    if (!signature)
        return refused(RulePackFault::SignatureDamaged);
    const std::string_view payload = bytes.substr(lineEnd + 1);
    if (!verifyEd25519(key, payload, *signature))
        return refused(RulePackFault::WrongKey);
    try {
        return readPayload(payload);
    } catch (const std::exception& error) {
        return refused(RulePackFault::RulesDoNotLoad, escapeControlCharacters(error.what()));
    }
}

std::optional<std::string> makeRulePack(std::uint64_t version, std::string_view date,
                                        std::string_view rulesText, const Ed25519Key& privateKey) {
    const Json rules = Json::parse(rulesText, nullptr, false);
    if (rules.is_discarded())
        return std::nullopt;
    Json payload = Json::object();
    payload["version"] = version;
    payload["date"] = std::string(date);
    payload["rules"] = rules;
    const std::string text = payload.dump(1);
    const std::optional<Ed25519Signature> signature = signEd25519(privateKey, text);
    if (!signature)
        return std::nullopt;
    return std::string(Magic) + std::string(SignaturePrefix) + hexText(*signature) + "\n" + text;
}

std::string rulePackRefusalWords(const RulePackRefusal& refusal) {
    switch (refusal.fault) {
    case RulePackFault::TooBig:
        return "larger than " + std::to_string(MaxRulePackBytes / 1024 / 1024) + " MiB";
    case RulePackFault::NotAPack:
        return "damaged: not a rule pack";
    case RulePackFault::NotJson:
        return "damaged: its contents are not JSON";
    case RulePackFault::NoVersion:
        return "damaged: no version (a whole number from 1)";
    case RulePackFault::NoDate:
        return "damaged: no date (written 2027-01-03)";
    case RulePackFault::NoRules:
        return "damaged: no rules";
    case RulePackFault::RulesDoNotLoad:
        return "damaged: " + refusal.detail;
    case RulePackFault::NotSigned:
        return "not signed";
    case RulePackFault::SignatureDamaged:
        return "not signed: its signature line is damaged";
    case RulePackFault::WrongKey:
        return "not signed with the program's key";
    case RulePackFault::Older:
        return "version " + std::to_string(refusal.offeredVersion) + " is older than version " +
               std::to_string(refusal.keptVersion);
    }
    return {};
}

std::string rulePackRefusalMessage(const RulePackRefusalNotice& notice) {
    const std::string staying =
        notice.stayingVersion == 0
            ? "the built-in rules stay in use"
            : "the " + rulePackName({notice.stayingVersion, notice.stayingDate, {}}) + " stays in use";
    return (notice.keptPack ? "Kept rule pack refused: " : "Rule pack refused: ") +
           rulePackRefusalWords(notice.refusal) + "; " + staying;
}

std::string rulePackName(const RulePack& pack) {
    return "rule pack " + std::to_string(pack.version) + " of " + pack.date;
}

} // namespace bvlc
