#include "core/settings/app_dark_mode.h"

#include "core/settings/registry.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr std::string_view Name = "AppsUseLightTheme";

TEST(HiveAppDarkMode, ReadsTheStoredNumberAndLeavesTheRestToTheDesktop) {
    test::TempEnvironment environment;
    EXPECT_EQ(ReadHiveAppDarkMode(), std::nullopt);

    RegWriteInteger(PersonalizeKey, Name, 0);
    EXPECT_EQ(ReadHiveAppDarkMode(), true);
    RegWriteInteger(PersonalizeKey, Name, 1);
    EXPECT_EQ(ReadHiveAppDarkMode(), false);

    // A value of another form counts as missing rather than as 0 (dark).
    RegWriteString(PersonalizeKey, Name, "1");
    EXPECT_EQ(ReadHiveAppDarkMode(), std::nullopt);
}

} // namespace
} // namespace bvlc
