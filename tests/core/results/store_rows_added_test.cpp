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

LinkItem checkedRow(const std::string& link, std::int32_t status, std::int64_t seconds) {
    LinkItem row = test::resultRow(link, status);
    row.httpStatus = status;
    row.evidence = "HTTP " + std::to_string(status);
    row.history.checkedAt = StoreTime(std::chrono::seconds(1'800'000'000 + seconds));
    return row;
}

// A store in which `link` was checked once for each status, an hour apart; its last row.
LinkItem checkedInStore(const std::filesystem::path& file, const std::string& link,
                        const std::vector<std::int32_t>& statuses) {
    std::unique_ptr<ResultsStore> store = ResultsStore::open(file, 100ms).store;
    LinkItem row;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        row = checkedRow(link, statuses[i], static_cast<std::int64_t>(i) * 3600);
        EXPECT_TRUE(store->writeRows({{0, row}}).ok());
    }
    return row;
}

std::vector<StoredCheck> checksIn(const std::filesystem::path& file, const std::string& link) {
    const std::vector<std::string> links{link};
    ResultsStore::ChecksExport exported = readStoreChecks(file, links, 100ms);
    EXPECT_TRUE(exported.step.ok()) << exported.step.detail;
    return exported.links.empty() ? std::vector<StoredCheck>{} : exported.links.front().checks;
}

// A row moved or copied to another list takes its story along; a link the list held already
// keeps its own, and a record without its row in the store is not taken.
TEST(StoreRowsAdded, RowsTakeTheirCheckRecordsAlong) {
    test::TempEnvironment environment;
    const auto source = environment.root() / "results.db";
    const auto target = environment.root() / "list-2.db";
    const std::string moved = "https://files.example/moved";
    const std::string held = "https://files.example/held";
    const LinkItem movedRow = checkedInStore(source, moved, {200, 200, 404, 404, 200});
    const LinkItem heldRow = checkedInStore(source, held, {200, 404});
    const LinkItem heldThere = checkedInStore(target, held, {500});
    const std::vector<StoredCheck> story = checksIn(source, moved);
    ASSERT_EQ(story.size(), 5U);

    const std::vector<std::string> links{moved, held, "https://files.example/none"};
    const ResultsStore::ChecksExport exported = readStoreChecks(source, links, 100ms);
    ASSERT_TRUE(exported.step.ok()) << exported.step.detail;
    ASSERT_EQ(exported.links.size(), 2U) << "a link without records exports none";
    const RowsAdded added = addRowsToStore(target, {movedRow, heldRow}, 100ms, exported.links);
    ASSERT_TRUE(added.step.ok()) << added.step.detail;
    EXPECT_TRUE(added.checksStep.ok()) << added.checksStep.detail;
    EXPECT_EQ(checksIn(target, moved), story);
    EXPECT_EQ(checksIn(target, held).size(), 1U) << "the list's own story of a link it held";

    // Undo of a delete: the row came back with its last check alone; its records follow it.
    ASSERT_TRUE(removeRowsFromStore(target, {moved}, 100ms).step.ok());
    EXPECT_TRUE(checksIn(target, moved).empty());
    ASSERT_TRUE(addRowsToStore(target, {movedRow}, 100ms).step.ok());
    EXPECT_EQ(checksIn(target, moved).size(), 1U);
    const std::vector<LinkChecks> back{{moved, story}, {"https://files.example/none", story}};
    ASSERT_TRUE(restoreStoreChecks(target, back, 100ms).ok());
    EXPECT_EQ(checksIn(target, moved), story);
    EXPECT_TRUE(checksIn(target, "https://files.example/none").empty()) << "no row, no records";
    EXPECT_TRUE(restoreStoreChecks(environment.root() / "missing.db", back, 100ms).ok());
    EXPECT_FALSE(std::filesystem::exists(environment.root() / "missing.db")) << "no store is made";
}

// Records imported are bounded as the store bounds those it makes, and come in number order.
TEST(StoreRowsAdded, ImportedRecordsAreBoundedAsTheStoresOwn) {
    test::TempEnvironment environment;
    const auto own = environment.root() / "results.db";
    const auto target = environment.root() / "list-2.db";
    const std::string link = "https://files.example/often";
    std::vector<std::int32_t> statuses;
    for (int i = 0; i < 3 * (ChecksKeptPerLink + RunStartsKept); ++i)
        statuses.push_back(i % 7 < 4 ? 200 : 404);
    const LinkItem row = checkedInStore(own, link, statuses);
    const std::vector<StoredCheck> kept = checksIn(own, link);
    ASSERT_LE(kept.size(), static_cast<std::size_t>(ChecksKeptPerLink + RunStartsKept));

    // Every check the link ever had, as an older store or a damaged export might hand them over,
    // some twice and out of order.
    std::vector<StoredCheck> all;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        StoredCheck check;
        check.number = static_cast<std::int64_t>(i) + 1;
        check.checkedAt =
            StoreTime(std::chrono::seconds(1'800'000'000 + static_cast<std::int64_t>(i) * 3600));
        check.verdict = statuses[i] == 200 ? StatusMeaning::Ok : StatusMeaning::Dead;
        check.status = statuses[i];
        check.httpStatus = statuses[i];
        check.evidence = "HTTP " + std::to_string(statuses[i]);
        check.runStart = i == 0 || statuses[i] != statuses[i - 1];
        all.push_back(check);
    }
    std::vector<StoredCheck> handed = all;
    handed.insert(handed.begin() + 10, all[3]);
    handed.insert(handed.begin() + 20, all[30]);
    ASSERT_TRUE(addRowsToStore(target, {row}, 100ms).step.ok());
    const std::vector<LinkChecks> imported{{link, handed}};
    ASSERT_TRUE(restoreStoreChecks(target, imported, 100ms).ok());
    EXPECT_EQ(checksIn(target, link), kept);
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
    const std::vector<std::string> links{"https://files.example/a"};
    EXPECT_FALSE(readStoreChecks(file, links, 100ms).step.ok());
    const std::vector<LinkChecks> checks{{"https://files.example/a", {StoredCheck{}}}};
    EXPECT_FALSE(restoreStoreChecks(file, checks, 100ms).ok());
}

} // namespace
} // namespace bvlc
