/*
 * Finds the user's language from environment variables in two steps: one picks the locale name,
 * the other cuts it down to a short upper-case code. An empty string means "not set" in the first
 * step and "no usable language" in the second.
 */
#include "core/platform/ui_language.h"

#include "core/platform/environment.h"

#include <algorithm>
#include <cctype>

namespace bvlc {

namespace {

std::string_view firstNonEmptyEntry(std::string_view list) {
    while (!list.empty()) {
        const auto colon = list.find(':');
        // Without a colon the count is npos and the entry is all that remains. For ":de:en" the
        // first entry is empty and skipped, and "de" is returned.
        const auto entry = list.substr(0, colon);
        if (!entry.empty()) {
            return entry;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        list.remove_prefix(colon + 1);
    }
    return {};
}

} // namespace

std::string preferredLocaleName() {
    if (const auto entry = firstNonEmptyEntry(environmentValue("LANGUAGE")); !entry.empty()) {
        return std::string(entry);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environmentValue(name); !value.empty()) {
            return std::string(value);
        }
    }
    return {};
}

std::string uiLanguageCodeOf(std::string_view localeName) {
    const auto language = localeName.substr(0, localeName.find_first_of("_-.@"));
    // An empty language passes the letter test, since all_of holds for an empty range, and yields
    // an empty code below. The unsigned char parameter matters: std::isalpha is undefined for
    // negative values.
    if (language == "C" || language == "POSIX" ||
        !std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c); })) {
        return {};
    }
    std::string code(language.substr(0, 2));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

} // namespace bvlc
