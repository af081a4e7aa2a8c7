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
std::string SettingsContent() {
    return test::QueryHive(
        "SELECT group_concat(entry, '|') FROM (SELECT name || '=' || type || ':' || data AS entry "
        "FROM reg_values WHERE key = '" +
        std::string(SettingsKey) + "' ORDER BY name)");
}

class LoadSettingsTest : public ::testing::Test {
protected:
    test::TempEnvironment environment_;
};

TEST_F(LoadSettingsTest, FirstStartWritesEveryDefault) {
    const TInterfaceLanguage language = LoadSettings(45658, "DE");
    EXPECT_EQ(LanguageIdOf(language), 7);
    EXPECT_EQ(SettingsContent(), "CheckJobs=4:8|CheckPerHost=4:4|CheckTimeout=4:10|FollowDarkMode=4:1|"
                                 "InstallDate=4:45658|LanguageID=4:7");
}

TEST_F(LoadSettingsTest, LaterStartWritesNothing) {
    TInterfaceLanguage language = LoadSettings(45658, "DE");
    RegWriteBool(SettingsKey, "FollowDarkMode", false);
    RegWriteInteger(SettingsKey, "CheckTimeout", 25);
    const auto before = SettingsContent();

    language = LoadSettings(46000, "EN");
    EXPECT_EQ(LanguageIdOf(language), 7);
    EXPECT_EQ(SettingsContent(), before);
    EXPECT_EQ(RegReadInteger(SettingsKey, "InstallDate"), 45658);
}

TEST_F(LoadSettingsTest, LanguageFromTheUICodeWhenNoneIsStored) {
    const std::pair<std::string, std::int32_t> cases[] = {
        {"DE", 7}, {"EN", 9}, {"FR", 9}, {"", 9}, {"de", 9}, {"DEU", 9},
    };
    for (const auto& [code, expected] : cases) {
        RegDeleteValue(SettingsKey, "LanguageID");
        const TInterfaceLanguage language = LoadSettings(45658, code);
        EXPECT_EQ(LanguageIdOf(language), expected) << code;
        EXPECT_EQ(RegReadDword(SettingsKey, "LanguageID"), expected) << code;
    }
}

TEST_F(LoadSettingsTest, StoredLanguageWinsAndIsKept) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{7, 7}, {9, 9}, {8, 9}, {0, 9}, {1031, 9}};
    for (const auto& [stored, expected] : cases) {
        RegWriteInteger(SettingsKey, "LanguageID", stored);
        const TInterfaceLanguage language = LoadSettings(45658, stored == 7 ? "EN" : "DE");
        EXPECT_EQ(LanguageIdOf(language), expected) << stored;
        EXPECT_EQ(RegReadInteger(SettingsKey, "LanguageID"), stored);
    }
}

TEST_F(LoadSettingsTest, ValuesOfTheWrongFormAreReplacedByTheirDefaults) {
    for (const char* name : {"FollowDarkMode", "CheckTimeout", "LanguageID", "InstallDate"}) {
        RegWriteString(SettingsKey, name, "7");
    }
    const TInterfaceLanguage language = LoadSettings(45700, "DE");
    EXPECT_EQ(LanguageIdOf(language), 7);
    EXPECT_EQ(SettingsContent(), "CheckJobs=4:8|CheckPerHost=4:4|CheckTimeout=4:10|FollowDarkMode=4:1|"
                                 "InstallDate=4:45700|LanguageID=4:7");
}

TEST_F(LoadSettingsTest, NoForceDarkModeDefault) {
    LoadSettings(45658, "");
    EXPECT_FALSE(RegValueExists(SettingsKey, "ForceDarkMode"));
}

TEST_F(LoadSettingsTest, WithoutArgumentsUsesTheEnvironmentAndToday) {
    environment_.set("LANGUAGE", std::nullopt);
    environment_.set("LC_ALL", "de_AT.UTF-8");
    const auto before = TodayDayNumber();
    const TInterfaceLanguage language = LoadSettings();
    const auto after = TodayDayNumber();
    EXPECT_EQ(LanguageIdOf(language), 7);
    const auto installDate = RegReadInteger(SettingsKey, "InstallDate");
    EXPECT_GE(installDate, before);
    EXPECT_LE(installDate, after);
}

} // namespace
} // namespace bvlc
