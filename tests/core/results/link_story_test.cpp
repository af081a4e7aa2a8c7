#include "core/results/link_story.h"

#include "results_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t Start = 1'800'000'000;
constexpr std::int64_t Hour = 3600;

StoreTime at(std::int64_t seconds) {
    return StoreTime(std::chrono::seconds(seconds));
}

// The `number`th check of a link, an hour after the one before it.
StoredCheck check(std::int64_t number, StatusMeaning verdict, bool runStart = false) {
    StoredCheck made;
    made.number = number;
    made.checkedAt = at(Start + number * Hour);
    made.verdict = verdict;
    made.runStart = runStart;
    made.status = verdict == StatusMeaning::Ok ? 200 : 404;
    made.evidence = "check " + std::to_string(number);
    return made;
}

// Checks `first` to `last`, all of one verdict; the first one starts its run when `startsRun`.
std::vector<StoredCheck> checks(std::int64_t first, std::int64_t last, StatusMeaning verdict,
                                bool startsRun) {
    std::vector<StoredCheck> made;
    for (std::int64_t number = first; number <= last; ++number)
        made.push_back(check(number, verdict, startsRun && number == first));
    return made;
}

std::vector<StoredCheck> joined(std::vector<std::vector<StoredCheck>> parts) {
    std::vector<StoredCheck> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

constexpr auto Ok = StatusMeaning::Ok;
constexpr auto Dead = StatusMeaning::Dead;

struct ExpectedRun {
    StatusMeaning verdict;
    std::int64_t sinceCheck; // the number of the check it is dated by
    std::int64_t lastCheck;
    std::int64_t checks;
    bool startKnown = true;
};

struct StoryCase {
    std::string name;
    std::vector<StoredCheck> checks;
    std::vector<ExpectedRun> runs;
    std::vector<std::int64_t> turnsAt; // the numbers of the checks that changed the verdict, newest first
    std::int64_t firstMark = 0;        // the number of the oldest mark; 0: no marks
    std::int64_t checkCount = 0;
};

TEST(LinkStoryTest, TellsRunsTurnsAndMarks) {
    const std::vector<StoryCase> cases = {
        {"never checked", {}, {}, {}, 0, 0},
        {"always OK", checks(1, 14, Ok, true), {{Ok, 1, 14, 14}}, {}, 1, 14},
        {"OK then dead",
         joined({checks(1, 14, Ok, true), checks(15, 15, Dead, true)}),
         {{Ok, 1, 14, 14}, {Dead, 15, 15, 1}},
         {15},
         1,
         15},
        {"flapping",
         joined({checks(1, 2, Ok, true), checks(3, 3, Dead, true), checks(4, 4, Ok, true),
                 checks(5, 6, Dead, true)}),
         {{Ok, 1, 2, 2}, {Dead, 3, 3, 1}, {Ok, 4, 4, 1}, {Dead, 5, 6, 2}},
         {5, 4, 3},
         1,
         6},
        // As the store keeps it: the last 50 in full, older ones only where a run began.
        {"bounded history",
         joined({checks(1, 1, Ok, true), checks(120, 120, Dead, true), checks(153, 202, Dead, false)}),
         {{Ok, 1, 1, 119}, {Dead, 120, 202, 83}},
         {120},
         153,
         202},
        // The run's first check is no longer kept: its start is unknown, its count the least it was.
        {"run begun before the kept story",
         checks(300, 310, Ok, false),
         {{Ok, 300, 310, 11, false}},
         {},
         300,
         310},
        // A store of an earlier schema begins each link with its last check, marked as a start.
        {"begun by an upgrade", checks(1, 1, Dead, true), {{Dead, 1, 1, 1}}, {}, 1, 1},
        {"a check that goes back in the count is left out",
         joined({checks(1, 3, Ok, true), checks(2, 2, Dead, true)}),
         {{Ok, 1, 3, 3}},
         {},
         1,
         3},
    };
    for (const StoryCase& storyCase : cases) {
        SCOPED_TRACE(storyCase.name);
        const LinkStory story = linkStoryOf(storyCase.checks, at(Start + 1000 * Hour));
        EXPECT_EQ(story.neverChecked(), storyCase.checks.empty());
        EXPECT_EQ(story.checks, storyCase.checkCount);
        ASSERT_EQ(story.runs.size(), storyCase.runs.size());
        for (std::size_t i = 0; i < story.runs.size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(i));
            const ExpectedRun& expected = storyCase.runs[i];
            EXPECT_EQ(story.runs[i], (VerdictRun{expected.verdict, check(expected.sinceCheck, Ok).checkedAt,
                                                 check(expected.lastCheck, Ok).checkedAt, expected.checks,
                                                 expected.startKnown}));
        }
        ASSERT_EQ(story.turns.size(), storyCase.turnsAt.size());
        for (std::size_t i = 0; i < story.turns.size(); ++i) {
            const VerdictTurn& turn = story.turns[i];
            EXPECT_EQ(turn.at, check(storyCase.turnsAt[i], Ok).checkedAt);
            EXPECT_NE(turn.from, turn.to);
            EXPECT_EQ(turn.evidence, "check " + std::to_string(storyCase.turnsAt[i]));
        }
        const std::int64_t markCount =
            storyCase.firstMark == 0 ? 0 : storyCase.checkCount - storyCase.firstMark + 1;
        ASSERT_EQ(story.marks.size(), static_cast<std::size_t>(markCount));
        if (!story.marks.empty()) {
            EXPECT_EQ(story.marks.front().at, check(storyCase.firstMark, Ok).checkedAt);
            EXPECT_EQ(story.marks.back().verdict, story.runs.back().verdict);
        }
    }
}

TEST(LinkStoryTest, ATurnSaysFromWhatToWhatWithItsEvidence) {
    std::vector<StoredCheck> stored = joined({checks(1, 3, Ok, true), checks(4, 4, Dead, true)});
    stored.back().reason = "deleted";
    stored.back().httpStatus = 404;
    const LinkStory story = linkStoryOf(stored, at(Start + 5 * Hour));
    ASSERT_EQ(story.turns.size(), 1u);
    EXPECT_EQ(story.turns[0], (VerdictTurn{at(Start + 4 * Hour), Ok, Dead, 404, 404, "deleted", "check 4"}));
    EXPECT_EQ(story.sinceLastCheck, 1h);
}

// A clock that stands before the last check (set back, another machine's store) says "just now".
TEST(LinkStoryTest, ALastCheckAfterNowIsNoTimeAgo) {
    EXPECT_EQ(linkStoryOf(checks(1, 2, Ok, true), at(Start)).sinceLastCheck, 0s);
}

TEST(LinkStoryTest, TheRowsOwnLastCheckJoinsTheStoredOnesUntilTheStoreHasIt) {
    LinkItem row = test::resultRow("https://files.example/f/1", 404);
    row.history.checkedAt = at(Start + 4 * Hour);
    row.evidence = "gone page";
    const std::vector<StoredCheck> stored = checks(1, 3, Ok, true);

    const std::vector<StoredCheck> withRow = withRowsLastCheck(stored, row);
    ASSERT_EQ(withRow.size(), 4u);
    EXPECT_EQ(withRow.back().number, 4);
    EXPECT_EQ(withRow.back().verdict, Dead);
    EXPECT_TRUE(withRow.back().runStart);
    EXPECT_EQ(withRow.back().evidence, "gone page");

    EXPECT_EQ(withRowsLastCheck(withRow, row), withRow) << "the store has it now";
    row.history.checkedAt.reset();
    EXPECT_EQ(withRowsLastCheck(stored, row), stored) << "a row never checked adds nothing";
    row.history.checkedAt = at(Start);
    const std::vector<StoredCheck> alone = withRowsLastCheck({}, row);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].number, 1);
}

} // namespace
} // namespace bvlc
