// The link list's own bookkeeping: its summary per change, and rows taken out and put back.
#include "gui/app/list/link_list_model.h"

#include <QSignalSpy>

#include <ostream>

#include <gtest/gtest.h>

namespace bvlc {
namespace {

// Links "https://example.com/<i>" for i in [1, count].
std::string numberedLinks(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "https://example.com/" + std::to_string(i) + "\n";
    return text;
}

LinkItem withResult(const LinkListModel& model, int row, std::int32_t result) {
    LinkItem item = model.rows().at(static_cast<std::size_t>(row));
    item.result = result;
    return item;
}

std::vector<std::string> linksOf(const LinkListModel& model) {
    std::vector<std::string> links;
    for (const LinkItem& item : model.rows())
        links.push_back(item.link);
    return links;
}

TEST(LinkListModelSummary, FollowsEveryKindOfChange) {
    LinkListModel model;
    QSignalSpy changed(&model, &LinkListModel::summaryChanged);
    model.addLinksFromText(numberedLinks(5));
    EXPECT_EQ(model.summary().unchecked, 5);
    ASSERT_TRUE(model.storeResult(0, withResult(model, 0, 200)));
    ASSERT_TRUE(model.storeResult(1, withResult(model, 1, 404)));
    ASSERT_TRUE(model.storeResult(2, withResult(model, 2, 503)));
    ASSERT_TRUE(model.storeResult(3, withResult(model, 3, 429)));
    // A second result for a row moves it from one heading to another.
    ASSERT_TRUE(model.storeResult(1, withResult(model, 1, 200)));
    EXPECT_EQ(model.summary(), countSummary(model.rows()));
    EXPECT_EQ(model.summary().ok, 2);
    EXPECT_EQ(model.summary().dead, 0);

    model.removeRows({0, 4});
    EXPECT_EQ(model.summary(), countSummary(model.rows()));
    model.replaceAllRows({});
    EXPECT_EQ(model.summary().total(), 0);
    EXPECT_GE(changed.count(), 8);
}

TEST(LinkListModelSummary, QuietWhenAResultChangesNoHeading) {
    LinkListModel model;
    model.addLinksFromText(numberedLinks(1));
    ASSERT_TRUE(model.storeResult(0, withResult(model, 0, 200)));
    QSignalSpy changed(&model, &LinkListModel::summaryChanged);
    ASSERT_TRUE(model.storeResult(0, withResult(model, 0, 204)));
    EXPECT_EQ(changed.count(), 0);
}

struct TakeCase {
    const char* name;
    int rowCount;
    std::vector<int> taken; // in any order, maybe repeated or outside the list
};
// The case's name, not its bytes, in test listings and failure messages.
void PrintTo(const TakeCase& c, std::ostream* out) {
    *out << c.name;
}

class LinkListModelTakeAndPutBack : public ::testing::TestWithParam<TakeCase> {};

// Taking rows out and putting them back restores the list, its duplicate index and its summary,
// whether the change is announced run by run or as one reset.
TEST_P(LinkListModelTakeAndPutBack, RestoresTheList) {
    const TakeCase& c = GetParam();
    LinkListModel model;
    model.addLinksFromText(numberedLinks(c.rowCount));
    for (int row = 0; row < c.rowCount; row += 3)
        ASSERT_TRUE(model.storeResult(row, withResult(model, row, row % 2 == 0 ? 200 : 404)));
    const std::vector<LinkItem> before = model.rows();
    const SummaryCounts summaryBefore = model.summary();

    std::vector<int> rows = c.taken;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](int row) { return row < 0 || row >= c.rowCount; });
    const std::vector<LinkItem> taken = model.takeRows(c.taken);
    ASSERT_EQ(taken.size(), rows.size());
    EXPECT_EQ(model.rowCount(), c.rowCount - static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(taken[i], before[static_cast<std::size_t>(rows[i])]);
        EXPECT_FALSE(model.contains(QString::fromStdString(taken[i].link)));
    }
    EXPECT_EQ(model.summary(), countSummary(model.rows()));

    if (!rows.empty()) {
        ASSERT_TRUE(model.putBackRows(rows, taken));
    }
    EXPECT_EQ(model.rows(), before);
    EXPECT_EQ(model.summary(), summaryBefore);
    for (const LinkItem& item : before)
        EXPECT_TRUE(model.contains(QString::fromStdString(item.link)));
    // The duplicate index knows the rows again: pasting them adds nothing.
    EXPECT_EQ(model.addLinksFromText(numberedLinks(c.rowCount)).added, 0U);
}

std::vector<int> everyOther(int count) {
    std::vector<int> rows;
    for (int row = 1; row < count; row += 2)
        rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkListModelTakeAndPutBack,
                         ::testing::Values(TakeCase{"one_row", 5, {2}}, TakeCase{"first_and_last", 5, {4, 0}},
                                           TakeCase{"a_run_and_a_single", 10, {3, 4, 5, 8}},
                                           TakeCase{"repeated_and_outside", 6, {1, 1, -1, 9, 2}},
                                           TakeCase{"every_row", 4, {0, 1, 2, 3}}, TakeCase{"nothing", 3, {}},
                                           TakeCase{"many_runs_as_reset", 100, everyOther(100)}),
                         [](const ::testing::TestParamInfo<TakeCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(LinkListModelPutBack, RefusesRowsThatDoNotFit) {
    LinkListModel model;
    model.addLinksFromText(numberedLinks(3));
    const std::vector<LinkItem> before = model.rows();
    LinkItem extra;
    extra.link = "https://example.org/x";
    EXPECT_FALSE(model.putBackRows({5}, {extra}));           // beyond the end
    EXPECT_FALSE(model.putBackRows({1, 1}, {extra, extra})); // not ascending
    EXPECT_FALSE(model.putBackRows({0}, {}));                // rows and items differ
    EXPECT_EQ(model.rows(), before);
    EXPECT_TRUE(model.putBackRows({3}, {extra})); // right after the last row
    EXPECT_EQ(linksOf(model).back(), extra.link);
}

} // namespace
} // namespace bvlc
