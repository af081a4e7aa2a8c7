/*
 * Checks typed settings against the raw registry values beneath them. The raw helpers plant or
 * inspect a value under SettingsKey, while readSetting, writeSetting, isSettingStored and
 * deleteSetting go through the table, so either side can verify the other. The fixture's
 * environment is built before each test body, and the tests that expect a default straight away
 * rely on starting with nothing stored.
 */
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
    test::TempEnvironment m_environment;
};

TEST_F(SettingsTableTest, IntegerReadsArePulledIntoTheRangeAndMissingOnesAreTheDefault) {
    struct Case {
        std::optional<std::int32_t> stored;
        std::int32_t read;
    };
    for (const Case c :
         {Case{std::nullopt, 10}, Case{1, 1}, Case{30, 30}, Case{0, 1}, Case{100, 30}, Case{-7, 1}}) {
        // Deleting first makes a nullopt case mean a missing value wherever it stands in the list.
        // A missing value gives 10, whereas a stored 0 is raised to 1 and a stored 100 is lowered
        // to 30.
        regDeleteValue(SettingsKey, "CheckTimeout");
        if (c.stored)
            regWriteInteger(SettingsKey, "CheckTimeout", *c.stored);
        EXPECT_EQ(readSetting(setting::CheckTimeout), c.read) << c.stored.value_or(-999);
    }
}

TEST_F(SettingsTableTest, ParallelRunDefaultsAndRanges) {
    EXPECT_EQ(readSetting(setting::CheckJobs), 8);
    EXPECT_EQ(readSetting(setting::CheckPerHost), 4);
    regWriteInteger(SettingsKey, "CheckJobs", 51);
    regWriteInteger(SettingsKey, "CheckPerHost", 0);
    EXPECT_EQ(readSetting(setting::CheckJobs), 50);
    EXPECT_EQ(readSetting(setting::CheckPerHost), 1);
    // The check needs the raw read below: readSetting would give 50 even if 99 had been stored.
    writeSetting(setting::CheckJobs, 99);
    writeSetting(setting::CheckPerHost, 1);
    EXPECT_EQ(regReadDword(SettingsKey, "CheckJobs"), 50) << "a write is pulled into the range";
    EXPECT_EQ(regReadDword(SettingsKey, "CheckPerHost"), 1);
}

TEST_F(SettingsTableTest, ValueInAnotherFormCountsAsMissing) {
    regWriteString(SettingsKey, "CheckTimeout", "25");
    // Converted to a number, this text would read as false, so the true result below can only be
    // the default.
    regWriteString(SettingsKey, "FollowDarkMode", "0");
    EXPECT_FALSE(isSettingStored(setting::CheckTimeout));
    EXPECT_EQ(readSetting(setting::CheckTimeout), 10);
    EXPECT_FALSE(isSettingStored(setting::FollowDarkMode));
    EXPECT_TRUE(readSetting(setting::FollowDarkMode));
}

TEST_F(SettingsTableTest, BooleansAreStoredAsDwords) {
    EXPECT_FALSE(readSetting(setting::NoLogFile));
    ASSERT_TRUE(writeSetting(setting::NoLogFile, true));
    EXPECT_EQ(regReadDword(SettingsKey, "NoLogFile"), 1);
    EXPECT_TRUE(readSetting(setting::NoLogFile));
    regWriteInteger(SettingsKey, "ForceDarkMode", 0);
    EXPECT_TRUE(isSettingStored(setting::ForceDarkMode));
    EXPECT_FALSE(readSetting(setting::ForceDarkMode));
    // False is the opposite of the default, which makes the effect of the deletion visible.
    regWriteBool(SettingsKey, "FollowDarkMode", false);
    deleteSetting(setting::FollowDarkMode);
    EXPECT_FALSE(isSettingStored(setting::FollowDarkMode));
    EXPECT_TRUE(readSetting(setting::FollowDarkMode)) << "the default again";
}

} // namespace
} // namespace bvlc
