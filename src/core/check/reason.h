#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bvlc {

// Why a verdict was reached, as a stable key (stored, exported, written in rule files) and its
// English words. Rule files may only name keys from this list, so that every reason has words in
// both languages; docs/hoster-rules.md lists them.
struct Reason {
    std::string_view key;
    std::string_view words; // shown after the verdict: "dead — deleted"
};

std::span<const Reason> knownReasons();

// The entry for a key, or nothing when the key is not on the list.
std::optional<Reason> findReason(std::string_view key);

// The English words of a key; a key not on the list is shown as it is.
std::string_view reasonWords(std::string_view key);

// The dash between a verdict and its reason: "dead — deleted".
inline constexpr std::string_view ReasonSeparator = " \u2014 ";

// `verdictWords` followed by the reason's English words: "dead — deleted"; the words alone when
// there is no reason.
std::string withReasonWords(std::string_view verdictWords, std::string_view reasonKey);

} // namespace bvlc
