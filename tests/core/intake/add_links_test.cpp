#include "core/intake/add_links.h"

#include "core/intake/host_classifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

// Marks hosts by a word in the link, so the tests need no host tables.
THostSupport ClassifyByWord(std::string_view link) {
    return {link.find("good") != std::string_view::npos, link.find("bad") != std::string_view::npos};
}

class AddLinksTest : public ::testing::Test {
protected:
    std::size_t Add(std::string_view text) { return AddLinksFromText(list, index, text, ClassifyByWord); }
    std::vector<std::string> Links() const {
        std::vector<std::string> links;
        for (const TLinkItem& item : list)
            links.push_back(item.Link);
        return links;
    }

    std::vector<TLinkItem> list;
    TLinkIndex index;
};

TEST_F(AddLinksTest, KeepsTrimmedWebLinksInOrderAndSkipsEverythingElse) {
    const std::size_t added = Add(" \tHTTPS://Example.com/A \r\n"
                                  "ftp://example.com/x\n"
                                  "example.com\r"
                                  "see http://example.com/b\n"
                                  "\n"
                                  "http://example.com/c");
    EXPECT_EQ(added, 2u);
    EXPECT_EQ(Links(), (std::vector<std::string>{"HTTPS://Example.com/A", "http://example.com/c"}));
    for (const TLinkItem& item : list) {
        EXPECT_EQ(item.Result, 0);
        EXPECT_EQ(item.FileSize, 0);
    }
}

TEST_F(AddLinksTest, AddsARepeatedLinkOnceAndADifferentLetterCaseAgain) {
    EXPECT_EQ(Add("http://a/x\nhttp://a/x\r\n  http://a/x  \nhttp://A/x"), 2u);
    EXPECT_EQ(Links(), (std::vector<std::string>{"http://a/x", "http://A/x"}));
    EXPECT_EQ(Add("http://a/x\nhttp://A/x"), 0u);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(AddLinksTest, SetsHostMarksFromTheClassifier) {
    Add("http://good.example/1\nhttp://bad.example/2\nhttp://other.example/3");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].Supported);
    EXPECT_FALSE(list[0].Unsupported);
    EXPECT_FALSE(list[1].Supported);
    EXPECT_TRUE(list[1].Unsupported);
    EXPECT_FALSE(list[2].Supported || list[2].Unsupported);
}

TEST_F(AddLinksTest, IndexFollowsRemovalsAndRebuilds) {
    Add("http://a/1\nhttp://a/2");
    index.Erase(list[0].Link);
    list.erase(list.begin());
    EXPECT_EQ(Add("http://a/1\nhttp://a/2"), 1u);
    EXPECT_EQ(Links(), (std::vector<std::string>{"http://a/2", "http://a/1"}));

    TLinkIndex rebuilt(list);
    EXPECT_EQ(rebuilt.Size(), 2u);
    EXPECT_TRUE(rebuilt.Contains("http://a/1"));
    EXPECT_FALSE(rebuilt.Contains("http://a/3"));
}

TEST_F(AddLinksTest, EmptyOrLinklessTextAddsNothing) {
    EXPECT_EQ(Add(""), 0u);
    EXPECT_EQ(Add("\r\n\n \t\nnothing here"), 0u);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(index.Size(), 0u);
}

TEST_F(AddLinksTest, HandlesBinaryGarbageWithoutLosingLinks) {
    std::string text("http://a/1\n");
    static constexpr char garbage[] = "\0\xff\xfe\x80 garbage\0\r";
    text.append(garbage, sizeof garbage - 1);
    text += "http://a/2";
    EXPECT_EQ(Add(text), 2u);
}

// A link's marks come from its host alone: a path the URL parser refuses (a blank, a control
// character) neither loses the host's marks nor passes an empty host on to the links after it.
TEST_F(AddLinksTest, HostMarksFollowEachLinksOwnHostWhateverItsPath) {
    const std::string_view text = "https://mega.nz/a b\n"
                                  "https://mega.nz/file/x\n"
                                  "https://uploaded.net/c\x01"
                                  "d\n"
                                  "https://uploaded.net/file/y\n"
                                  "https://example.org/z\n";
    EXPECT_EQ(AddLinksFromText(list, index, text, ClassifyLinkHost), 5u);
    const std::vector<std::pair<bool, bool>> expected{
        {true, false}, {true, false}, {false, true}, {false, true}, {false, false}};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Supported, expected[i].first) << list[i].Link;
        EXPECT_EQ(list[i].Unsupported, expected[i].second) << list[i].Link;
    }
}

} // namespace
} // namespace bvlc
