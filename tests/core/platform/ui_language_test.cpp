/*
 * Checks how an upper-case two-letter language code is drawn from a locale name, and which
 * environment variable supplies that name. The first test calls uiLanguageCodeOf directly; the
 * second sets the variables and calls getUiLanguageCode. An empty code means that no language was
 * found.
 */
#include "core/platform/ui_language.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(UILanguageCode, TakesTheLanguageOfALocaleName) {
    // The first two letters count, so gsw_CH gives GS. C and POSIX name no language, and neither
    // does a name that does not begin with two letters, such as _AT or d3_XX.
    const std::pair<std::string, std::string> cases[] = {
        {"de_AT.UTF-8", "DE"}, {"de_CH", "DE"},       {"de-DE", "DE"}, {"de", "DE"},     {"de@euro", "DE"},
        {"DE_de", "DE"},       {"en_GB.UTF-8", "EN"}, {"fr_FR", "FR"}, {"gsw_CH", "GS"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},         {"", ""},        {"_AT", ""},      {"d3_XX", ""},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(uiLanguageCodeOf(locale), expected) << locale;
    }
}

TEST(UILanguageCode, VariablesCountInPosixOrder) {
    struct Case {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        std::string expected;
    };
    // LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG. An empty LANGUAGE is passed over,
    // but LC_ALL=C decides although it yields no code: LANG=de_DE.UTF-8 is not asked any more.
    const Case cases[] = {
        {"de_AT:en_US", "en_US.UTF-8", "en_US", "en_US", "DE"},
        {":de:en", std::nullopt, std::nullopt, std::nullopt, "DE"}, // empty entries are skipped
        {"", "de_CH.UTF-8", "en_US", "en_US", "DE"},
        {std::nullopt, std::nullopt, "de_DE", "en_US", "DE"},
        {std::nullopt, std::nullopt, std::nullopt, "de_AT.UTF-8", "DE"},
        {std::nullopt, std::nullopt, std::nullopt, "en_GB.UTF-8", "EN"},
        {std::nullopt, "C", std::nullopt, "de_DE.UTF-8", ""},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
    };
    test::TempEnvironment environment;
    for (const auto& c : cases) {
        // The cases share one environment, so all four are set or unset in each round; a value
        // left from the case before could win.
        environment.set("LANGUAGE", c.language);
        environment.set("LC_ALL", c.lcAll);
        environment.set("LC_MESSAGES", c.lcMessages);
        environment.set("LANG", c.lang);
        EXPECT_EQ(getUiLanguageCode(), c.expected)
            << c.language.value_or("-") << " " << c.lcAll.value_or("-") << " " << c.lcMessages.value_or("-")
            << " " << c.lang.value_or("-");
    }
}

} // namespace
} // namespace bvlc
