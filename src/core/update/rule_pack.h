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

// Why a pack is refused, as a kind, so that the window can say it in its own language.
enum class RulePackFault {
    TooBig,           // larger than MaxRulePackBytes
    NotAPack,         // damaged: does not start as a pack does
    NotJson,          // damaged: its contents are not JSON
    NoVersion,        // damaged: no version
    NoDate,           // damaged: no date
    NoRules,          // damaged: no rules
    RulesDoNotLoad,   // damaged: the rules it carries do not load (detail says why)
    NotSigned,        // no signature line
    SignatureDamaged, // a signature line that is no signature
    WrongKey,         // not signed with the key the pack was checked with
    Older,            // older than the kept pack
};

struct RulePackRefusal {
    RulePackFault fault = RulePackFault::NotAPack;
    std::string detail;               // RulesDoNotLoad: the rule file's error, in English
    std::uint64_t offeredVersion = 0; // Older: the version offered
    std::uint64_t keptVersion = 0;    // Older: the version kept
};

// "not signed with the program's key", "version 2 is older than version 3": the log's words.
std::string rulePackRefusalWords(const RulePackRefusal& refusal);

// A refused pack as the log and the status bar tell it, once.
struct RulePackRefusalNotice {
    RulePackRefusal refusal;
    bool keptPack = false;            // the kept pack, read again at a start, not a fetched one
    std::uint64_t stayingVersion = 0; // the pack that stays in use; 0: the built-in rules
    std::string stayingDate;
};

// "Rule pack refused: not signed; the built-in rules stay in use".
std::string rulePackRefusalMessage(const RulePackRefusalNotice& notice);

struct RulePackResult {
    std::optional<RulePack> pack;
    std::optional<RulePackRefusal> refusal; // why the bytes are no pack the program may use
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
