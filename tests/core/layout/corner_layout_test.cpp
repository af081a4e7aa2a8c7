#include "core/layout/corner_layout.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

constexpr CornerPoint MarkSize{60, 60};

int ticksUntilResting(CornerPoint size) {
    int ticks = 1;
    while (shrinkCornerBox(size))
        ++ticks;
    EXPECT_EQ(size, CornerRestingSize);
    return ticks;
}

TEST(CornerLayout, DesignedClientAreaTakesFortyTwoTicks) {
    EXPECT_EQ(ticksUntilResting({821, 474}), 42);
}

TEST(CornerLayout, ExactRestingSizeStopsOnFirstTick) {
    CornerPoint size = CornerRestingSize;
    EXPECT_FALSE(shrinkCornerBox(size));
    EXPECT_EQ(size, CornerRestingSize);
}

TEST(CornerLayout, BoxSmallerThanRestingSizeStopsAtRestingSize) {
    CornerPoint size{250, 180};
    EXPECT_FALSE(shrinkCornerBox(size));
    EXPECT_EQ(size, CornerRestingSize);
}

TEST(CornerLayout, EachTickRemovesAnEighthOfTheExcessButAtLeastOnePixel) {
    struct Case {
        CornerPoint before;
        CornerPoint after;
        bool stillShrinking = true;
    };
    const Case cases[] = {
        {{415, 315}, {414, 314}},        // excess 15: one pixel each
        {{401, 301}, {400, 300}, false}, // last pixel ends the animation
        {{416, 316}, {414, 314}},        // excess 16: two pixels
        {{821, 474}, {769, 453}},        // 421 / 8 = 52, 174 / 8 = 21
        {{800, 300}, {750, 300}},        // height already at rest stays
        {{400, 500}, {400, 475}},        // width already at rest stays
    };
    for (const Case& c : cases) {
        CornerPoint size = c.before;
        EXPECT_EQ(shrinkCornerBox(size), c.stillShrinking) << c.before.x << "x" << c.before.y;
        EXPECT_EQ(size, c.after) << c.before.x << "x" << c.before.y;
    }
}

TEST(CornerLayout, MarksStartAtTheCornersOfTheZone) {
    // Client 821 x 474 with a 30-pixel status bar: the zone is 821 x 444.
    const CornerBox box{{410, 222}, {821, 474}, 821, 444};
    const CornerMarkPositions marks = layOutCornerMarks(box, MarkSize);
    EXPECT_EQ(marks.leftTop, (CornerPoint{0, 0}));
    EXPECT_EQ(marks.rightTop, (CornerPoint{760, 0}));
    EXPECT_EQ(marks.rightBottom, (CornerPoint{760, 384})); // held above the status bar
    EXPECT_EQ(marks.leftBottom, (CornerPoint{0, 384}));
}

TEST(CornerLayout, RestingMarksFrameTheBoxAroundTheCentre) {
    const CornerBox box{{410, 222}, CornerRestingSize, 821, 444};
    const CornerMarkPositions marks = layOutCornerMarks(box, MarkSize);
    EXPECT_EQ(marks.leftTop, (CornerPoint{210, 72}));
    EXPECT_EQ(marks.rightTop.x + MarkSize.x - marks.leftTop.x, 400);
    EXPECT_EQ(marks.leftBottom.y + MarkSize.y - marks.leftTop.y, 300);
    EXPECT_EQ(marks.rightBottom, (CornerPoint{marks.rightTop.x, marks.leftBottom.y}));
}

TEST(CornerLayout, MarksStayInsideAWindowSmallerThanTheBox) {
    const CornerBox box{{150, 100}, CornerRestingSize, 300, 200};
    const CornerMarkPositions marks = layOutCornerMarks(box, MarkSize);
    EXPECT_EQ(marks.leftTop, (CornerPoint{0, 0}));
    EXPECT_EQ(marks.rightTop, (CornerPoint{240, 0}));
    EXPECT_EQ(marks.rightBottom, (CornerPoint{240, 140}));
    EXPECT_EQ(marks.leftBottom, (CornerPoint{0, 140}));
}

} // namespace
} // namespace bvlc
