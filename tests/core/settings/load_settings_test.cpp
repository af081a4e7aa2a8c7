/*
 * Checks which settings loadSettings fills in at program start and which it leaves alone. Each
 * test prepares the registry in a temporary environment, calls loadSettings with a day number and
 * a UI language code, then compares the returned language and the stored rows. The raw rows are
 * read with SQL, so a value of the wrong type or an unexpected extra value shows up too.
 */
#include "core/settings/load_settings.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/settings/tdatetime.h"

#include "core/settings/hive_inspection.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using reg::SettingsKey;

// Everything under Settings as "name=type:data|…", sorted by name.
std::string settingsContent() {
    // The inner query sorts the rows before they are joined. An integer 10 in CheckTimeout gives
    // "CheckTimeout=4:10", where 4 is the type column.
    return test::queryHive(
        "SELECT group_concat(entry, '|') FROM (SELECT name || '=' || type || ':' || data AS entry "
        "FROM reg_values WHERE key = '" +
        std::string(SettingsKey) + "' ORDER BY name)");
}

class LoadSettingsTest : public ::testing::Test {
protected:
    test::TempEnvironment m_environment;
};

TEST_F(LoadSettingsTest, FirstStartWritesEveryDefault) {
    const InterfaceLanguage language = loadSettings(45658, "DE");
    EXPECT_EQ(languageIdOf(language), 7);
    EXPECT_EQ(settingsContent(), "CheckJobs=4:8|CheckPerHost=4:4|CheckTimeout=4:10|FollowDarkMode=4:1|"
                                 "InstallDate=4:45658|LanguageID=4:7");
}

TEST_F(LoadSettingsTest, LaterStartWritesNothing) {
    InterfaceLanguage language = loadSettings(45658, "DE");
    regWriteBool(SettingsKey, "FollowDarkMode", false);
    regWriteInteger(SettingsKey, "CheckTimeout", 25);
    const auto before = settingsContent();

    // Both arguments differ from the first start: taking them over would change InstallDate to
    // 46000 and the language to 9.
    language = loadSettings(46000, "EN");
    EXPECT_EQ(languageIdOf(language), 7);
    EXPECT_EQ(settingsContent(), before);
    EXPECT_EQ(regReadInteger(SettingsKey, "InstallDate"), 45658);
}

TEST_F(LoadSettingsTest, LanguageFromTheUICodeWhenNoneIsStored) {
    // Only the exact code "DE" gives German. Lower case, a longer code and an empty one all fall
    // to English.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"DE", 7}, {"EN", 9}, {"FR", 9}, {"", 9}, {"de", 9}, {"DEU", 9},
    };
    for (const auto& [code, expected] : cases) {
        // The previous pass stored a language, which would win over the code of this one.
        regDeleteValue(SettingsKey, "LanguageID");
        const InterfaceLanguage language = loadSettings(45658, code);
        EXPECT_EQ(languageIdOf(language), expected) << code;
        EXPECT_EQ(regReadDword(SettingsKey, "LanguageID"), expected) << code;
    }
}

TEST_F(LoadSettingsTest, StoredLanguageWinsAndIsKept) {
    // Unknown ids such as 8 or 1031 act as English, but the stored number is not corrected to 9.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{7, 7}, {9, 9}, {8, 9}, {0, 9}, {1031, 9}};
    for (const auto& [stored, expected] : cases) {
        regWriteInteger(SettingsKey, "LanguageID", stored);
        // The code always argues against the stored value: with 7 stored, "EN" would give 9, and
        // with the others "DE" would give 7.
        const InterfaceLanguage language = loadSettings(45658, stored == 7 ? "EN" : "DE");
        EXPECT_EQ(languageIdOf(language), expected) << stored;
        EXPECT_EQ(regReadInteger(SettingsKey, "LanguageID"), stored);
    }
}

TEST_F(LoadSettingsTest, ValuesOfTheWrongFormAreReplacedByTheirDefaults) {
    for (const char* name : {"FollowDarkMode", "CheckTimeout", "LanguageID", "InstallDate"}) {
        // The text "7" is not accepted as a number, not even for LanguageID; the type 4 in the
        // expected rows proves the replacement.
        regWriteString(SettingsKey, name, "7");
    }
    const InterfaceLanguage language = loadSettings(45700, "DE");
    EXPECT_EQ(languageIdOf(language), 7);
    EXPECT_EQ(settingsContent(), "CheckJobs=4:8|CheckPerHost=4:4|CheckTimeout=4:10|FollowDarkMode=4:1|"
                                 "InstallDate=4:45700|LanguageID=4:7");
}

TEST_F(LoadSettingsTest, NoForceDarkModeDefault) {
    loadSettings(45658, "");
    EXPECT_FALSE(regValueExists(SettingsKey, "ForceDarkMode"));
}

TEST_F(LoadSettingsTest, WithoutArgumentsUsesTheEnvironmentAndToday) {
    // LANGUAGE is removed so that LC_ALL decides the language.
    m_environment.set("LANGUAGE", std::nullopt);
    m_environment.set("LC_ALL", "de_AT.UTF-8");
    // Reading the day before and after the call keeps the test valid when midnight falls in
    // between.
    const auto before = todayDayNumber();
    const InterfaceLanguage language = loadSettings();
    const auto after = todayDayNumber();
    EXPECT_EQ(languageIdOf(language), 7);
    const auto installDate = regReadInteger(SettingsKey, "InstallDate");
    EXPECT_GE(installDate, before);
    EXPECT_LE(installDate, after);
}

} // namespace
} // namespace bvlc
