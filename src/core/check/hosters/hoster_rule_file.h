#pragma once

#include "core/check/hosters/hoster.h"
#include "core/check/hosters/hoster_family.h"
#include "core/check/hosters/rule_cost.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// Largest rule file read; a larger one is refused unread.
inline constexpr std::uintmax_t MaxRuleFileBytes = std::uintmax_t{4} * 1024 * 1024;
// Longest pattern text; RE2 also refuses a pattern whose program needs more than its memory cap.
inline constexpr std::size_t MaxPatternLength = 4096;

struct RuleFileResult {
    std::vector<Hoster> hosters;
    // Set when the file cannot be used, and then hosters is empty: "<file>: line 3, column 7: …"
    // for JSON that does not parse, "<file>: /hosters/0/rules/2/when/body: …" for one that
    // breaks the format.
    std::optional<std::string> error;
    HosterFamilies families{}; // the families the file defines
    std::size_t cost = 0;      // what its compiled patterns cost (rule_cost.h)
};

// Reads a rule file's text (the format of docs/hoster-rules.md); fileName only names it in
// messages and in each hoster's source. Its hosters may belong to the known families and to
// those the file defines itself; without `known`, the built-in families are known. A hoster
// whose patterns cost more than MaxHosterRuleCost, or a file whose patterns cost more than
// costBudget (what the rules loaded before left of MaxTotalRuleCost), is refused at the pattern
// that crosses the limit.
RuleFileResult parseRuleText(std::string_view text, std::string_view fileName);
RuleFileResult parseRuleText(std::string_view text, std::string_view fileName, const HosterFamilies& known,
                             std::size_t costBudget = MaxTotalRuleCost);

RuleFileResult readRuleFile(const std::filesystem::path& file);
RuleFileResult readRuleFile(const std::filesystem::path& file, const HosterFamilies& known,
                            std::size_t costBudget = MaxTotalRuleCost);

// A pattern as rule files give it (RE2 syntax, bounded memory), or the reason it cannot be one.
struct PatternResult {
    Pattern pattern;
    std::optional<std::string> error;
};
// The named groups a pattern may have: a rule's "name" and "size", the "id" of an api hoster's
// link or answer line, or none (a JSON value's test).
enum class PatternGroups { NameAndSize, Id, None };
PatternResult compilePattern(std::string_view text, PatternGroups groups = PatternGroups::NameAndSize);

// "ok", "dead", "unavailable", "try later", "blocked", "unknown".
std::optional<LinkVerdict> verdictOfWord(std::string_view word);

} // namespace bvlc
