#include "core/results/store_rows_added.h"
#include "results_rows.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> linksOf(const std::vector<LinkItem>& rows) {
    std::vector<std::string> links;
    for (const LinkItem& row : rows)
        links.push_back(row.link);
    return links;
}

TEST(StoreRowsAdded, RowsGoAfterTheStoredOnesWithTheirResultsOnceALink) {
    test::TempEnvironment environment;
    const auto file = environment.root() / "list-2.db";
    EXPECT_TRUE(readStoreRows(file, 100ms).rows.empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading makes no store";

    LinkItem dead = test::resultRow("https://files.example/b", 404);
    dead.history.checkedAt = StoreTime(std::chrono::seconds(1'800'000'000));
    const RowsAdded first =
        addRowsToStore(file, {test::resultRow("https://files.example/a", 200), dead}, 100ms);
    ASSERT_TRUE(first.step.ok()) << first.step.detail;
    EXPECT_EQ(first.added, 2U);

    LinkItem changed = dead;
    changed.result = 200; // a copy from elsewhere does not overwrite what the list knows
    const RowsAdded second =
        addRowsToStore(file, {test::resultRow("https://files.example/c", 0), changed}, 100ms);
    EXPECT_EQ(second.added, 1U);
    EXPECT_EQ(second.already, 1U);
    const std::vector<std::string> expected{"https://files.example/a", "https://files.example/b",
                                            "https://files.example/c"};
    EXPECT_EQ(linksOf(second.rows), expected);

    std::vector<LinkItem> stored;
    for (const StoredRow& row : readStoreRows(file, 100ms).rows)
        stored.push_back(row.item);
    EXPECT_EQ(linksOf(stored), expected);
    EXPECT_EQ(stored[1], dead);
}

// Undo of a move: only the rows it names go, the others keep their results and their order.
TEST(StoreRowsAdded, RowsTakenOutAgainLeaveTheOthersAsTheyWere) {
    test::TempEnvironment environment;
    const auto file = environment.root() / "list-2.db";
    const LinkItem dead = test::resultRow("https://files.example/c", 404);
    ASSERT_TRUE(addRowsToStore(file,
                               {test::resultRow("https://files.example/a", 200),
                                test::resultRow("https://files.example/b", 0), dead},
                               100ms)
                    .step.ok());
    const ResultsStore::Reading left =
        removeRowsFromStore(file, {"https://files.example/b", "https://files.example/gone"}, 100ms);
    ASSERT_TRUE(left.step.ok()) << left.step.detail;
    std::vector<LinkItem> stored;
    for (const StoredRow& row : readStoreRows(file, 100ms).rows)
        stored.push_back(row.item);
    const std::vector<std::string> expected{"https://files.example/a", "https://files.example/c"};
    EXPECT_EQ(linksOf(stored), expected);
    EXPECT_EQ(stored[1], dead);
    ASSERT_EQ(left.rows.size(), 2U);
    EXPECT_EQ(left.rows[1].item, dead);
}

TEST(StoreRowsAdded, AFileThatIsNoStoreIsReportedAndLeftAlone) {
    test::TempEnvironment environment;
    const auto file = environment.root() / "list-2.db";
    std::ofstream(file) << "not a database, but long enough to look like a header of one........";
    const RowsAdded added = addRowsToStore(file, {test::resultRow("https://files.example/a", 200)}, 100ms);
    EXPECT_FALSE(added.step.ok());
    EXPECT_EQ(added.added, 0U);
    EXPECT_FALSE(readStoreRows(file, 100ms).step.ok());
    EXPECT_FALSE(removeRowsFromStore(file, {"https://files.example/a"}, 100ms).step.ok());
}

} // namespace
} // namespace bvlc
