#include "core/results/scheduled_check.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

constexpr StoreTime Now{std::chrono::seconds(1'800'000'000)};

LinkItem checkedRow(std::int32_t result, std::optional<std::chrono::seconds> age) {
    LinkItem row{"https://files.example/f/" + std::to_string(result)};
    row.result = result;
    if (age)
        row.history.checkedAt = Now - *age;
    return row;
}

TEST(ScheduledCheck, ScheduleWordsRoundTripAndOnlyOffHasNoInterval) {
    for (const ListSchedule schedule : AllListSchedules) {
        SCOPED_TRACE(listScheduleWord(schedule));
        EXPECT_EQ(listScheduleFromWord(listScheduleWord(schedule)), schedule);
        EXPECT_EQ(listScheduleInterval(schedule).has_value(), schedule != ListSchedule::Off);
    }
    EXPECT_EQ(listScheduleInterval(ListSchedule::Every6Hours), 6h);
    EXPECT_EQ(listScheduleInterval(ListSchedule::Weekly), 168h);
    EXPECT_FALSE(listScheduleFromWord("Daily"));
    EXPECT_FALSE(listScheduleFromWord(""));
}

TEST(ScheduledCheck, ChoosesUnfinishedRowsAndFinalRowsOlderThanTheInterval) {
    struct Case {
        const char* what;
        LinkItem row;
        bool chosen;
    };
    const Case cases[] = {
        {"OK, checked an hour ago", checkedRow(200, 1h), false},
        {"OK, checked exactly a day ago", checkedRow(200, 24h), true},
        {"dead, checked two days ago", checkedRow(404, 48h), true},
        {"dead, checked just under a day ago", checkedRow(404, 24h - 1s), false},
        {"final but never checked (an old kept list)", checkedRow(200, std::nullopt), true},
        {"unchecked", checkedRow(link_status::Unchecked, std::nullopt), true},
        {"rate limited a minute ago: Check asks again", checkedRow(429, 1min), true},
        {"no answer a minute ago", checkedRow(link_status::NoResponse, 1min), true},
        {"a clock set back: checked in the future", checkedRow(200, -1h), false},
    };
    std::vector<LinkItem> rows;
    for (const Case& c : cases)
        rows.push_back(c.row);
    const std::vector<bool> chosen = scheduledRows(rows, 24h, Now);
    ASSERT_EQ(chosen.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(chosen[i], cases[i].chosen);
    }
}

TEST(ScheduledCheck, AListIsDueAtItsOldestCheckPlusTheInterval) {
    EXPECT_FALSE(listDueAt({checkedRow(200, 1h)}, ListSchedule::Off));
    EXPECT_FALSE(listDueAt({}, ListSchedule::Daily));
    EXPECT_EQ(
        listDueAt({checkedRow(200, 1h), checkedRow(404, 5h), checkedRow(500, 2h)}, ListSchedule::Every6Hours),
        Now + 1h);
    LinkItem fresh{"https://files.example/new"};
    fresh.history.addedAt = Now - 10min;
    EXPECT_EQ(listDueAt({checkedRow(200, 1h), fresh}, ListSchedule::Weekly), Now - 10min);
    EXPECT_EQ(listDueAt({LinkItem{"https://files.example/old"}}, ListSchedule::Weekly), StoreTime{});
}

TEST(ScheduledCheck, PicksTheListDueLongestAgoOneAtATime) {
    struct Case {
        const char* what;
        std::vector<WatchedListState> lists;
        bool running;
        bool online;
        std::optional<std::size_t> picked;
        std::optional<StoreTime> wake;
    };
    const Case cases[] = {
        {"no lists", {}, false, true, std::nullopt, std::nullopt},
        {"only unscheduled lists", {{}, {}}, false, true, std::nullopt, std::nullopt},
        {"nothing due yet: wake at the first",
         {{Now + 2h, {}}, {Now + 1h, {}}},
         false,
         true,
         std::nullopt,
         Now + 1h},
        {"the one due longest ago",
         {{Now - 1h, {}}, {Now - 3h, {}}, {Now + 1h, {}}},
         false,
         true,
         1,
         Now - 3h},
        {"due exactly now", {{}, {Now, {}}}, false, true, 1, Now},
        {"a check runs: none, never two", {{Now - 1h, {}}}, true, true, std::nullopt, Now - 1h},
        {"offline: it waits", {{Now - 1h, {}}}, false, false, std::nullopt, Now - 1h},
        {"started ten minutes ago and left rows: waits for the gap",
         {{Now - 1h, Now - 10min}},
         false,
         true,
         std::nullopt,
         Now + 5min},
        {"the gap holds one list back, the other goes",
         {{Now - 2h, Now - 1min}, {Now - 1h, {}}},
         false,
         true,
         1,
         Now - 1h},
        {"started twenty minutes ago: due once the gap is over",
         {{Now - 1h, Now - 20min}},
         false,
         true,
         0,
         Now - 5min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScheduleTurn turn = nextScheduledCheck(c.lists, Now, c.running, c.online);
        EXPECT_EQ(turn.listToCheck, c.picked);
        EXPECT_EQ(turn.wakeAt, c.wake);
    }
}

} // namespace
} // namespace bvlc
