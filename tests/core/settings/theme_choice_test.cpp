/*
 * Runs chooseThemeStyle through all eight combinations of its three flags: when following, the
 * system's state decides, and otherwise the forced flag does.
 */
#include "core/settings/theme_choice.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(ThemeChoice, FollowsTheSystemOrTheForcedChoice) {
    struct Case {
        bool follow;
        bool force;
        bool systemDark;
        ThemeStyle expected;
    };
    const Case cases[] = {
        {true, true, false, ThemeStyle::Light}, // following: forcing has no effect
        {true, false, true, ThemeStyle::Dark},
        {true, false, false, ThemeStyle::Light},
        {true, true, true, ThemeStyle::Dark},
        {false, true, false, ThemeStyle::Dark},
        {false, true, true, ThemeStyle::Dark},
        {false, false, true, ThemeStyle::Light}, // not following: the system is ignored
        {false, false, false, ThemeStyle::Light},
    };
    // Both flags are bools passed by position, so swapping them would still compile. The case with
    // only force set catches that: swapped, it would follow a light system and give Light.
    for (const Case& c : cases)
        EXPECT_EQ(chooseThemeStyle({c.follow, c.force}, c.systemDark), c.expected)
            << "follow " << c.follow << " force " << c.force << " system dark " << c.systemDark;
}

} // namespace
} // namespace bvlc
