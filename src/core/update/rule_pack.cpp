#include "core/update/rule_pack.h"

#include "core/check/hosters/hoster_rule_file.h"
#include "core/text/printable_text.h"

#include <nlohmann/json.hpp>

namespace bvlc {

namespace {

using Json = nlohmann::json;

constexpr std::string_view Magic = "BVLC rule pack 1\n";
constexpr std::string_view SignaturePrefix = "signature ";

RulePackResult refused(std::string why) {
    return {std::nullopt, std::move(why)};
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
        return refused("damaged: its contents are not JSON");
    const auto version = document.find("version");
    const auto date = document.find("date");
    const auto rules = document.find("rules");
    if (version == document.end() || !version->is_number_unsigned() || version->get<std::uint64_t>() == 0)
        return refused("damaged: no version (a whole number from 1)");
    if (date == document.end() || !date->is_string() || !isDate(date->get<std::string>()))
        return refused("damaged: no date (written 2027-01-03)");
    if (rules == document.end() || !rules->is_object())
        return refused("damaged: no rules");
    RulePack pack{version->get<std::uint64_t>(), date->get<std::string>(), rules->dump()};
    const RuleFileResult parsed = parseRuleText(pack.rulesText, rulePackName(pack));
    if (parsed.error)
        return refused("damaged: " + *parsed.error);
    return {std::move(pack), std::nullopt};
}

} // namespace

RulePackResult readRulePack(std::string_view bytes, const Ed25519Key& key) {
    if (bytes.size() > MaxRulePackBytes)
        return refused("larger than " + std::to_string(MaxRulePackBytes / 1024 / 1024) + " MiB");
    if (!bytes.starts_with(Magic))
        return refused("damaged: not a rule pack");
    bytes.remove_prefix(Magic.size());
    const std::size_t lineEnd = bytes.find('\n');
    if (!bytes.starts_with(SignaturePrefix) || lineEnd == std::string_view::npos)
        return refused("not signed");
    const auto signature = bytesOfHex<Ed25519SignatureBytes>(
        bytes.substr(SignaturePrefix.size(), lineEnd - SignaturePrefix.size()));
    if (!signature)
        return refused("not signed: its signature line is damaged");
    const std::string_view payload = bytes.substr(lineEnd + 1);
    if (!verifyEd25519(key, payload, *signature))
        return refused("not signed with the program's key");
    try {
        return readPayload(payload);
    } catch (const std::exception& error) {
        return refused("damaged: " + escapeControlCharacters(error.what()));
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

std::string rulePackName(const RulePack& pack) {
    return "rule pack " + std::to_string(pack.version) + " of " + pack.date;
}

} // namespace bvlc
