#include "core/update/ads_slide_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bvlc {
namespace {

constexpr int PanelHeight = 200;
constexpr int StatusBar = 30;

// Runs the slide from the client height until the picture is gone; returns every top edge.
std::vector<int> runSlide(int clientHeight) {
    AdsSlideMotion motion;
    std::vector<int> tops;
    int top = clientHeight;
    for (int tick = 0; tick < 10000; ++tick) {
        const auto step = motion.tick(top, clientHeight, PanelHeight, StatusBar);
        top = step.top;
        tops.push_back(top);
        if (step.finished) {
            return tops;
        }
    }
    ADD_FAILURE() << "the slide never finished";
    return tops;
}

TEST(AdsSlideMotion, RestsAt362AndLeavesAt608) {
    EXPECT_EQ(AdsSlideMotion::restingTop(600, PanelHeight, StatusBar), 362);
    EXPECT_EQ(AdsSlideMotion::hiddenTop(600), 608);

    const auto tops = runSlide(600);
    const auto arrival = static_cast<std::size_t>(std::find(tops.begin(), tops.end(), 362) - tops.begin());
    ASSERT_LT(arrival, tops.size());
    // Ease-out: an eighth of the remaining way per tick, at least a pixel.
    int previous = 600;
    for (std::size_t i = 0; i <= arrival; ++i) {
        EXPECT_EQ(previous - tops[i], std::max(1, (previous - 362) / 8)) << "tick " << i;
        previous = tops[i];
    }
    EXPECT_EQ(tops[arrival - 1], 363);
    // Arrival, then 100 ticks of rest counted from the first tick that finds it there.
    EXPECT_EQ(std::count(tops.begin(), tops.end(), 362), 1 + AdsRestTicks);
    // Then an accelerating fall: 1, 2, 3 ... pixels per tick.
    const auto fallStart = arrival + 1 + AdsRestTicks;
    EXPECT_EQ(tops[fallStart], 363);
    EXPECT_EQ(tops[fallStart + 1], 365);
    EXPECT_EQ(tops[fallStart + 2], 368);
    EXPECT_EQ(tops.back(), 608);
    EXPECT_LE(tops[tops.size() - 2], 608 + 30); // the last move may overshoot once, then it is placed
}

TEST(AdsSlideMotion, FollowsAResizedWindow) {
    AdsSlideMotion motion;
    int top = 600;
    while (motion.dwellTicks() == 0) {
        top = motion.tick(top, 600, PanelHeight, StatusBar).top;
    }
    ASSERT_EQ(top, 362);
    // Enlarged while resting: the picture moves down with the new bottom edge at once.
    top = motion.tick(top, 700, PanelHeight, StatusBar).top;
    EXPECT_EQ(top, 462);
    // Shrunk: it slides up to the new resting place rather than jumping.
    top = motion.tick(top, 500, PanelHeight, StatusBar).top;
    EXPECT_EQ(top, 462 - (462 - 262) / 8);
}

TEST(AdsSlideMotion, CloseCornerIsTheTopRightTwentyByTwenty) {
    constexpr int W = 400;
    struct Case {
        int x, y;
        bool corner;
    };
    for (const auto [x, y, corner] :
         {Case{W - 20, 5, false}, Case{W - 19, 5, true}, Case{W - 1, 19, true}, Case{W, 0, true},
          Case{W - 1, 20, false}, Case{W + 1, 5, false}, Case{10, 5, false}}) {
        EXPECT_EQ(isAdsCloseCorner(x, y, W), corner) << x << "," << y;
    }
}

} // namespace
} // namespace bvlc
