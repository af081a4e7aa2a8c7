#include "core/intake/add_links.h"

#include "core/intake/host_classifier.h"

#include <gtest/gtest.h>

#include <new>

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
    TIntakeCounts Add(std::string_view text) { return AddLinksFromText(list, index, text, ClassifyByWord); }
    std::vector<std::string> Links() const {
        std::vector<std::string> links;
        for (const TLinkItem& item : list)
            links.push_back(item.Link);
        return links;
    }

    std::vector<TLinkItem> list;
    TLinkIndex index;
};

TEST_F(AddLinksTest, TakesWebLinksFromAnywhereInTextOrderAndSkipsEverythingElse) {
    const TIntakeCounts counts = Add(" \tHTTPS://Example.com/A \r\n"
                                     "ftp://example.com/x\n"
                                     "example.com\r"
                                     "see http://example.com/b\n"
                                     "\n"
                                     "http://example.com/c");
    EXPECT_EQ(counts, (TIntakeCounts{3, 0, false}));
    EXPECT_EQ(Links(), (std::vector<std::string>{"HTTPS://Example.com/A", "http://example.com/b",
                                                 "http://example.com/c"}));
    for (const TLinkItem& item : list) {
        EXPECT_EQ(item.Result, 0);
        EXPECT_EQ(item.FileSize, 0);
    }
}

TEST_F(AddLinksTest, AddsARepeatedLinkOnceAndADifferentLetterCaseAgain) {
    EXPECT_EQ(Add("http://a/x\nhttp://a/x\r\n  http://a/x  \nhttp://A/x"), (TIntakeCounts{2, 2, false}));
    EXPECT_EQ(Links(), (std::vector<std::string>{"http://a/x", "http://A/x"}));
    EXPECT_EQ(Add("see http://a/x and (http://A/x)."), (TIntakeCounts{0, 2, false}));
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
    EXPECT_EQ(Add("http://a/1\nhttp://a/2").Added, 1u);
    EXPECT_EQ(Links(), (std::vector<std::string>{"http://a/2", "http://a/1"}));

    TLinkIndex rebuilt(list);
    EXPECT_EQ(rebuilt.Size(), 2u);
    EXPECT_TRUE(rebuilt.Contains("http://a/1"));
    EXPECT_FALSE(rebuilt.Contains("http://a/3"));
}

TEST_F(AddLinksTest, EmptyOrLinklessTextAddsNothing) {
    EXPECT_EQ(Add(""), TIntakeCounts{});
    EXPECT_EQ(Add("\r\n\n \t\nnothing here, not even http:// or www.example.com"), TIntakeCounts{});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(index.Size(), 0u);
}

TEST_F(AddLinksTest, HandlesBinaryGarbageWithoutLosingLinks) {
    std::string text("http://a/1\n");
    static constexpr char garbage[] = "\0\xff\xfe\x80 garbage\0\r";
    text.append(garbage, sizeof garbage - 1);
    text += "http://a/2";
    EXPECT_EQ(Add(text).Added, 2u);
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
    EXPECT_EQ(AddLinksFromText(list, index, text, ClassifyLinkHost).Added, 5u);
    const std::vector<std::pair<bool, bool>> expected{
        {true, false}, {true, false}, {false, true}, {false, true}, {false, false}};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Supported, expected[i].first) << list[i].Link;
        EXPECT_EQ(list[i].Unsupported, expected[i].second) << list[i].Link;
    }
}

// Room was once reserved per line break before any link was found: a paste of blank lines held
// memory in proportion to its size for the rest of the session.
TEST_F(AddLinksTest, MemoryFollowsTheLinksFoundNotTheLinesRead) {
    const std::string blankLines(1'000'000, '\n');
    EXPECT_EQ(Add(blankLines + "http://a/1" + blankLines).Added, 1u);
    EXPECT_LT(list.capacity(), 16u);
}

// Out of memory half-way: what was taken stays, list and index agree, the counts say so, and
// the next intake works again.
TEST_F(AddLinksTest, RunningOutOfMemoryKeepsWhatWasTakenAndSaysSo) {
    int lookUps = 0;
    const HostClassifier failOnThirdHost = [&](std::string_view link) {
        if (++lookUps == 3)
            throw std::bad_alloc();
        return ClassifyByWord(link);
    };
    const TIntakeCounts counts = AddLinksFromText(
        list, index, "http://a/1 http://a/1 http://b/2 http://c/3 http://d/4", failOnThirdHost);
    EXPECT_EQ(counts, (TIntakeCounts{2, 1, true}));
    EXPECT_EQ(Links(), (std::vector<std::string>{"http://a/1", "http://b/2"}));
    EXPECT_EQ(index.Size(), 2u);
    EXPECT_EQ(Add("http://c/3"), (TIntakeCounts{1, 0, false}));
}

TEST(IntakeCountsText, SaysWhatWasAddedAndWhatWasThereInEitherLanguage) {
    struct Case {
        TIntakeCounts counts;
        bool german;
        const char* text;
    };
    const Case cases[] = {
        {{3, 1, false}, false, "3 links added, 1 already in the list"},
        {{1, 0, false}, false, "1 link added, 0 already in the list"},
        {{0, 2, false}, true, "0 Links hinzugef\xC3\xBCgt, 2 bereits in der Liste"},
        {{1, 0, false}, true, "1 Link hinzugef\xC3\xBCgt, 0 bereits in der Liste"},
        {{2, 0, true},
         false,
         "2 links added, 0 already in the list; not enough memory for the rest of the text"},
        {{2, 0, true},
         true,
         "2 Links hinzugef\xC3\xBCgt, 0 bereits in der Liste; zu wenig Speicher f\xC3\xBCr den Rest des "
         "Textes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntakeCountsText(c.counts, c.german), c.text);
    TIntakeCounts sum{1, 2, false};
    sum += TIntakeCounts{3, 4, true};
    EXPECT_EQ(sum, (TIntakeCounts{4, 6, true}));
}

} // namespace
} // namespace bvlc
