#include "core/settings/settings_table.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <optional>

namespace bvlc {
namespace {

using reg::SettingsKey;

class SettingsTableTest : public ::testing::Test {
protected:
    test::TempEnvironment environment_;
};

TEST_F(SettingsTableTest, IntegerReadsArePulledIntoTheRangeAndMissingOnesAreTheDefault) {
    struct Case {
        std::optional<std::int32_t> stored;
        std::int32_t read;
    };
    for (const Case c :
         {Case{std::nullopt, 10}, Case{1, 1}, Case{30, 30}, Case{0, 1}, Case{100, 30}, Case{-7, 1}}) {
        RegDeleteValue(SettingsKey, "CheckTimeout");
        if (c.stored)
            RegWriteInteger(SettingsKey, "CheckTimeout", *c.stored);
        EXPECT_EQ(ReadSetting(setting::CheckTimeout), c.read) << c.stored.value_or(-999);
    }
}

TEST_F(SettingsTableTest, ParallelRunDefaultsAndRanges) {
    EXPECT_EQ(ReadSetting(setting::CheckJobs), 8);
    EXPECT_EQ(ReadSetting(setting::CheckPerHost), 4);
    RegWriteInteger(SettingsKey, "CheckJobs", 51);
    RegWriteInteger(SettingsKey, "CheckPerHost", 0);
    EXPECT_EQ(ReadSetting(setting::CheckJobs), 50);
    EXPECT_EQ(ReadSetting(setting::CheckPerHost), 1);
    WriteSetting(setting::CheckJobs, 99);
    WriteSetting(setting::CheckPerHost, 1);
    EXPECT_EQ(RegReadDword(SettingsKey, "CheckJobs"), 50) << "a write is pulled into the range";
    EXPECT_EQ(RegReadDword(SettingsKey, "CheckPerHost"), 1);
}

TEST_F(SettingsTableTest, ValueInAnotherFormCountsAsMissing) {
    RegWriteString(SettingsKey, "CheckTimeout", "25");
    RegWriteString(SettingsKey, "FollowDarkMode", "0");
    EXPECT_FALSE(IsSettingStored(setting::CheckTimeout));
    EXPECT_EQ(ReadSetting(setting::CheckTimeout), 10);
    EXPECT_FALSE(IsSettingStored(setting::FollowDarkMode));
    EXPECT_TRUE(ReadSetting(setting::FollowDarkMode));
}

TEST_F(SettingsTableTest, BooleansAreStoredAsDwords) {
    EXPECT_FALSE(ReadSetting(setting::NoLogFile));
    ASSERT_TRUE(WriteSetting(setting::NoLogFile, true));
    EXPECT_EQ(RegReadDword(SettingsKey, "NoLogFile"), 1);
    EXPECT_TRUE(ReadSetting(setting::NoLogFile));
    RegWriteInteger(SettingsKey, "ForceDarkMode", 0);
    EXPECT_TRUE(IsSettingStored(setting::ForceDarkMode));
    EXPECT_FALSE(ReadSetting(setting::ForceDarkMode));
    RegWriteBool(SettingsKey, "FollowDarkMode", false);
    DeleteSetting(setting::FollowDarkMode);
    EXPECT_FALSE(IsSettingStored(setting::FollowDarkMode));
    EXPECT_TRUE(ReadSetting(setting::FollowDarkMode)) << "the default again";
}

} // namespace
} // namespace bvlc
