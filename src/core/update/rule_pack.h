#pragma once

#include "core/crypto/ed25519_signature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A rule pack: hosters in the rule format, with a version and a date, signed by the maker, so that
// host knowledge can be brought up to date between releases. The file is
//   BVLC rule pack 1\n
//   signature <128 hexadecimal digits: the Ed25519 signature of everything after this line>\n
//   {"version": 3, "date": "2027-01-03", "rules": {"format": 1, "hosters": [...]}}
namespace bvlc {

// Larger packs are refused unread, as rule files of that size are.
inline constexpr std::size_t MaxRulePackBytes = std::size_t{4} * 1024 * 1024;

struct RulePack {
    std::uint64_t version = 0;
    std::string date;
    std::string rulesText; // the rule file the pack carries
};

struct RulePackResult {
    std::optional<RulePack> pack;
    std::optional<std::string> refusal; // why the bytes are no pack the program may use
};

// Checks the size, the signature against `key`, the version and date, and that every hoster of
// the pack loads; anything else is refused with the reason.
RulePackResult readRulePack(std::string_view bytes, const Ed25519Key& key);

// The file for these rules, signed with the maker's private key; nothing when signing fails.
std::optional<std::string> makeRulePack(std::uint64_t version, std::string_view date,
                                        std::string_view rulesText, const Ed25519Key& privateKey);

// "rule pack 3 of 2027-01-03": the pack as the log, the About box and each of its hosters name it.
std::string rulePackName(const RulePack& pack);

} // namespace bvlc
