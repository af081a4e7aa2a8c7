#include "core/intake/link_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

std::string linkNumber(std::size_t n) {
    // Short links stay inside the string object, so a list that moves its rows moves their text.
    return n % 2 == 0 ? "http://a/" + std::to_string(n) : "https://a.example/long/path/" + std::to_string(n);
}

// The index holds row numbers, never the rows' text: after the list and the index have both grown
// many times, every link is still found at its row and a repeat is still refused.
TEST(LinkIndex, FindsEveryRowAfterTheListAndItselfGrew) {
    std::vector<LinkItem> list;
    LinkIndex index;
    constexpr std::size_t Rows = 5000;
    for (std::size_t n = 0; n < Rows; ++n) {
        ASSERT_FALSE(index.contains(list, linkNumber(n)));
        list.push_back(LinkItem{linkNumber(n)});
        ASSERT_TRUE(index.addLast(list));
    }
    EXPECT_EQ(index.size(), Rows);
    for (std::size_t n = 0; n < Rows; ++n)
        ASSERT_EQ(index.find(list, linkNumber(n)), n);
    list.push_back(LinkItem{linkNumber(1234)});
    EXPECT_FALSE(index.addLast(list)) << "row 1234 holds it";
    list.pop_back();
    EXPECT_FALSE(index.contains(list, "http://a/5000"));
    EXPECT_FALSE(index.contains(list, "HTTP://a/0")) << "letter case matters";
    EXPECT_EQ(index.size(), Rows);
}

// Removing the last row leaves every other one findable, also those that were placed past it
// because their slot was taken.
TEST(LinkIndex, RemovingTheLastRowsKeepsTheOthers) {
    std::vector<LinkItem> list;
    LinkIndex index;
    for (std::size_t n = 0; n < 3000; ++n) {
        list.push_back(LinkItem{linkNumber(n)});
        index.addLast(list);
    }
    while (list.size() > 1000) {
        const std::string gone = list.back().link;
        index.removeLast(list);
        list.pop_back();
        ASSERT_FALSE(index.contains(list, gone));
    }
    EXPECT_EQ(index.size(), 1000U);
    for (std::size_t n = 0; n < 1000; ++n)
        ASSERT_EQ(index.find(list, linkNumber(n)), n);
}

TEST(LinkIndex, RebuildKeepsTheFirstOfARepeatAndAnEmptyIndexFindsNothing) {
    const std::vector<LinkItem> list = {LinkItem{"http://a/1"}, LinkItem{"http://a/2"},
                                        LinkItem{"http://a/1"}};
    LinkIndex index(list);
    EXPECT_EQ(index.size(), 2U);
    EXPECT_EQ(index.find(list, "http://a/1"), 0U);
    EXPECT_EQ(index.find(list, "http://a/2"), 1U);
    index.clear();
    EXPECT_EQ(index.size(), 0U);
    EXPECT_FALSE(index.contains(list, "http://a/1"));
    const std::vector<LinkItem> none;
    EXPECT_FALSE(LinkIndex(none).contains(none, ""));
}

// Between a removal and the rebuild, rows past the list's end are passed over, never read.
TEST(LinkIndex, ARowPastTheEndOfAShorterListIsNotFound) {
    std::vector<LinkItem> list = {LinkItem{"http://a/1"}, LinkItem{"http://a/2"}, LinkItem{"http://a/3"}};
    const LinkIndex index(list);
    list.resize(1);
    EXPECT_FALSE(index.contains(list, "http://a/3"));
    EXPECT_EQ(index.find(list, "http://a/1"), 0U);
}

} // namespace
} // namespace bvlc
