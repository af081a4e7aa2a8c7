/*
 * Checks the arithmetic that brings a stored window back onto the desktop, and the merging of
 * stored bounds with designed ones. Both work on plain values, so the tests need neither a
 * registry nor a real screen. A table of named cases feeds correctWindowPlacement, with several
 * pairs placed on either side of a limit so that a shift of one pixel shows.
 */
#include "core/settings/window_placement.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr DesktopRect FullHd{0, 0, 1920, 1080};

// Window bounds are given as left, top, width and height.
struct PlacementCase {
    const char* name;
    WindowBounds stored;
    DesktopRect desktop;
    WindowBounds expected;
};

// Keeps the case name, not a byte dump of the struct, in test listings.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPlacementCorrection : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementCorrection, PullsTheWindowBackOntoTheDesktop) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(correctWindowPlacement(c.stored, c.desktop), c.expected);
}

// A top up to two pixels below the desktop's top snaps to it, while 3 stays. A bottom past the
// edge lifts the window: 490 + 600 is 10 beyond 1080, so the top becomes 480. This also holds for
// a window that is too tall, where 1080 - 1200 gives -120 and the top edge ends up off the
// desktop. Sideways a window may hang over while more than two pixels show: 1917 stays, but 1918
// moves to 1920 - 800 = 1120, and -798 moves to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacementCorrection,
    testing::Values(
        PlacementCase{"AboveTheTop", {100, -300, 800, 600}, FullHd, {100, 0, 800, 600}},
        PlacementCase{"OnePixelBelowTheTop", {100, 1, 800, 600}, FullHd, {100, 0, 800, 600}},
        PlacementCase{"TwoPixelsBelowTheTop", {100, 2, 800, 600}, FullHd, {100, 0, 800, 600}},
        PlacementCase{"ThreePixelsBelowTheTop", {100, 3, 800, 600}, FullHd, {100, 3, 800, 600}},
        PlacementCase{"BottomTenPixelsBelowTheDesktop", {100, 490, 800, 600}, FullHd, {100, 480, 800, 600}},
        PlacementCase{"FarRight", {5000, 100, 800, 600}, FullHd, {1120, 100, 800, 600}},
        PlacementCase{"TwoPixelsLeftOfTheRightEdge", {1918, 100, 800, 600}, FullHd, {1120, 100, 800, 600}},
        PlacementCase{"ThreePixelsLeftOfTheRightEdge", {1917, 100, 800, 600}, FullHd, {1917, 100, 800, 600}},
        PlacementCase{"TenPixelsShowingOnTheLeft", {-790, 100, 800, 600}, FullHd, {-790, 100, 800, 600}},
        PlacementCase{"TwoPixelsShowingOnTheLeft", {-798, 100, 800, 600}, FullHd, {0, 100, 800, 600}},
        PlacementCase{"TallerThanTheDesktop", {100, 50, 800, 1200}, FullHd, {100, -120, 800, 1200}},
        PlacementCase{"InsideStaysPut", {300, 200, 800, 600}, FullHd, {300, 200, 800, 600}},
        // A second monitor left of and above the primary one.
        PlacementCase{"SecondMonitorInside",
                      {-1500, -500, 800, 600},
                      {-1920, -600, 1920, 1080},
                      {-1500, -500, 800, 600}},
        PlacementCase{"SecondMonitorRemoved", {-1500, -500, 800, 600}, FullHd, {0, 0, 800, 600}}),
    [](const testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

TEST(WindowPlacement, StoredBoundsReplaceOnlyTheDesignedOnesThatWereStored) {
    StoredWindowPlacement stored;
    // Top and height stay unset and so come from the designed bounds. The negative left passes
    // through unchanged, since merging does not correct positions.
    stored.left = -40;
    stored.width = 1000;
    EXPECT_EQ(mergeStoredBounds(stored, {10, 20, 821, 540}), (WindowBounds{-40, 20, 1000, 540}));
    EXPECT_EQ(mergeStoredBounds({}, {10, 20, 821, 540}), (WindowBounds{10, 20, 821, 540}));
}

} // namespace
} // namespace bvlc
