#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The locale name the user prefers for messages, in POSIX order: the first non-empty entry of
// LANGUAGE's colon-separated list, else LC_ALL, LC_MESSAGES, LANG; empty when none is set.
std::string preferredLocaleName();

// The upper-case language of a locale name: "de_AT.UTF-8", "de-AT", "de@euro" and "de" give "DE";
// a longer language part gives its first two letters. "C", "POSIX" and "" give "" (English).
std::string uiLanguageCodeOf(std::string_view localeName);

// The user's interface language code; "DE" selects German, anything else English.
inline std::string getUiLanguageCode() {
    return uiLanguageCodeOf(preferredLocaleName());
}

} // namespace bvlc
