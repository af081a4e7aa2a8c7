#include "core/settings/app_dark_mode.h"

#include "core/settings/registry.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr std::string_view Name = "AppsUseLightTheme";

TEST(HiveAppDarkMode, ReadsTheStoredNumberAndLeavesTheRestToTheDesktop) {
    test::TempEnvironment environment;
    EXPECT_EQ(readHiveAppDarkMode(), std::nullopt);

    regWriteInteger(PersonalizeKey, Name, 0);
    EXPECT_EQ(readHiveAppDarkMode(), true);
    regWriteInteger(PersonalizeKey, Name, 1);
    EXPECT_EQ(readHiveAppDarkMode(), false);

    // A value of another form counts as missing rather than as 0 (dark).
    regWriteString(PersonalizeKey, Name, "1");
    EXPECT_EQ(readHiveAppDarkMode(), std::nullopt);
}

} // namespace
} // namespace bvlc
