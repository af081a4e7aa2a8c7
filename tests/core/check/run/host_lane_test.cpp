#include "core/check/run/host_lane.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using TimePoint = HostLane::TimePoint;

const TimePoint Start = TimePoint{} + 1h;

TEST(HostLane, StartsRowsInRowOrderWithinItsConcurrency) {
    HostLane lane(2, 0ms);
    lane.enqueue(7);
    lane.enqueue(3);
    lane.enqueue(5, Start + 10s); // a retry's pause of its own
    EXPECT_EQ(lane.startable(Start), 3u);
    lane.started(3, Start);
    EXPECT_EQ(lane.startable(Start), 7u); // row 5 still pauses
    lane.started(7, Start);
    EXPECT_EQ(lane.startable(Start + 10s), std::nullopt); // full
    lane.finished();
    EXPECT_EQ(lane.startable(Start + 9s), std::nullopt);
    EXPECT_EQ(lane.startable(Start + 10s), 5u);
    EXPECT_EQ(lane.nextStartAt(), Start + 10s);
}

// The company a MEGA batch may take: every row whose own wait is over, room or not.
TEST(HostLane, ReadyRowsAreTheRowsWhoseWaitIsOver) {
    HostLane lane(1, 0ms);
    lane.enqueue(4);
    lane.enqueue(2, Start + 5s);
    lane.enqueue(9);
    lane.enqueue(1);
    EXPECT_EQ(lane.readyRows(Start), (std::vector<std::size_t>{1, 4, 9}));
    lane.started(1, Start);
    EXPECT_EQ(lane.readyRows(Start), (std::vector<std::size_t>{4, 9})); // full, yet ready
    EXPECT_EQ(lane.readyRows(Start + 5s), (std::vector<std::size_t>{2, 4, 9}));
    lane.throttle(Start, Start + 30s);
    EXPECT_TRUE(lane.readyRows(Start + 29s).empty());
}

TEST(HostLane, AThrottleHoldsTheWholeQueueAndHalvesTheConcurrencyOncePerBurst) {
    HostLane lane(8, 0ms);
    EXPECT_EQ(lane.firstThrottledAt(), std::nullopt);
    for (std::size_t row = 0; row < 12; ++row)
        lane.enqueue(row);
    for (std::size_t row = 0; row < 8; ++row)
        lane.started(row, Start);
    for (int i = 0; i < 8; ++i)
        lane.finished();

    lane.throttle(Start, Start + 5s);
    EXPECT_EQ(lane.concurrency(), 4u);
    lane.throttle(Start + 1s, Start + 7s); // an answer of the same burst: only the wait grows
    EXPECT_EQ(lane.concurrency(), 4u);
    EXPECT_EQ(lane.throttlesInARow(), 2);
    EXPECT_EQ(lane.startable(Start + 6s), std::nullopt);
    EXPECT_EQ(lane.heldRows(Start + 6s).size(), 4u);
    EXPECT_EQ(lane.heldRows(Start + 6s).front(), std::make_pair(std::size_t{8}, Start + 7s));

    // Four start when the wait ends, not all that queued up.
    std::size_t startedAfterWait = 0;
    while (const auto row = lane.startable(Start + 7s)) {
        lane.started(*row, Start + 7s);
        ++startedAfterWait;
    }
    EXPECT_EQ(startedAfterWait, 4u);

    lane.throttle(Start + 8s, Start + 9s);
    lane.throttle(Start + 10s, Start + 11s);
    lane.throttle(Start + 12s, Start + 13s);
    EXPECT_EQ(lane.concurrency(), 1u); // never below one
    lane.answered();
    EXPECT_EQ(lane.throttlesInARow(), 0);
    EXPECT_EQ(lane.firstThrottledAt(), Start); // the start of the host's whole wait
}

TEST(HostLane, APauseSeparatesTheStartsOfTwoRequests) {
    HostLane lane(4, 2s);
    lane.enqueue(0);
    lane.enqueue(1);
    lane.started(0, Start);
    EXPECT_EQ(lane.startable(Start + 1s), std::nullopt);
    EXPECT_EQ(lane.nextStartAt(), Start + 2s);
    EXPECT_EQ(lane.startable(Start + 2s), 1u);
}

TEST(HostLane, ClearingHandsBackTheQueuedRows) {
    HostLane lane(1, 0ms);
    lane.enqueue(4);
    lane.enqueue(2, Start + 1s);
    EXPECT_FALSE(lane.idle());
    EXPECT_EQ(lane.clear(), (std::vector<std::size_t>{2, 4}));
    EXPECT_TRUE(lane.idle());
    EXPECT_EQ(lane.nextStartAt(), std::nullopt);
}

} // namespace
} // namespace bvlc
