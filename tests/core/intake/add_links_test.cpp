#include "core/intake/add_links.h"

#include "core/intake/host_classifier.h"

#include <gtest/gtest.h>

#include <new>

#include <string>
#include <vector>

namespace bvlc {
namespace {

// Marks hosts by a word in the link, so the tests need no host tables.
HostKnowledge classifyByWord(std::string_view link) {
    // The first value becomes the supported mark and the second the unsupported mark; a link with
    // neither word gets neither.
    return {link.find("good") != std::string_view::npos, link.find("bad") != std::string_view::npos};
}

class AddLinksTest : public ::testing::Test {
protected:
    // Adds to what earlier calls left behind, so a link from a previous call counts as already
    // there.
    IntakeCounts add(std::string_view text) {
        return addLinksFromText(m_list, m_index, text, classifyByWord);
    }
    std::vector<std::string> links() const {
        std::vector<std::string> links;
        for (const LinkItem& item : m_list)
            links.push_back(item.link);
        return links;
    }

    std::vector<LinkItem> m_list;
    // Must hold the same links as m_list. A test that removes a row has to remove it here too, or
    // the link would still count as known.
    LinkIndex m_index;
};

TEST_F(AddLinksTest, TakesWebLinksFromAnywhereInTextOrderAndSkipsEverythingElse) {
    // The pieces join into one text whose lines end in \r\n, \n or a lone \r. The ftp link and the
    // bare host name are passed over without being counted, and the letters of a link stay as
    // written.
    const IntakeCounts counts = add(" \tHTTPS://Example.com/A \r\n"
                                    "ftp://example.com/x\n"
                                    "example.com\r"
                                    "see http://example.com/b\n"
                                    "\n"
                                    "http://example.com/c");
    EXPECT_EQ(counts, (IntakeCounts{3, 0, false}));
    EXPECT_EQ(links(), (std::vector<std::string>{"HTTPS://Example.com/A", "http://example.com/b",
                                                 "http://example.com/c"}));
    for (const LinkItem& item : m_list) {
        EXPECT_EQ(item.result, 0);
        EXPECT_EQ(item.fileSize, 0);
    }
}

TEST_F(AddLinksTest, AddsARepeatedLinkOnceAndADifferentLetterCaseAgain) {
    // Four links are found: the first is added, the next two repeat it despite the \r and the
    // blanks around them, and the capital A makes the last one new. That gives 2 added and 2
    // already there.
    EXPECT_EQ(add("http://a/x\nhttp://a/x\r\n  http://a/x  \nhttp://A/x"), (IntakeCounts{2, 2, false}));
    EXPECT_EQ(links(), (std::vector<std::string>{"http://a/x", "http://A/x"}));
    // The bracket and full stop must not become part of the link, or it would be added as a new
    // one.
    EXPECT_EQ(add("see http://a/x and (http://A/x)."), (IntakeCounts{0, 2, false}));
    EXPECT_EQ(m_list.size(), 2u);
}

TEST_F(AddLinksTest, SetsHostMarksFromTheClassifier) {
    add("http://good.example/1\nhttp://bad.example/2\nhttp://other.example/3");
    ASSERT_EQ(m_list.size(), 3u);
    EXPECT_TRUE(m_list[0].supported);
    EXPECT_FALSE(m_list[0].unsupported);
    EXPECT_FALSE(m_list[1].supported);
    EXPECT_TRUE(m_list[1].unsupported);
    EXPECT_FALSE(m_list[2].supported || m_list[2].unsupported);
}

// The place of a link's first character, by characters: the "ü" before it counts one, the
// reference inside it none; a repeat keeps the first place, and a paste names no file.
TEST_F(AddLinksTest, RowsReadFromAFileKnowWhereTheirLinkStands) {
    const std::string text = "intro\r\n"
                             "\xC3\xBC (https://a/1?x&amp;y) https://a/2\n"
                             "\thttps://a/2 https://a/3";
    EXPECT_EQ(addLinksFromText(m_list, m_index, text, classifyByWord, "links.txt").added, 3u);
    const std::vector<LinkSource> expected{
        {"links.txt", 2, 4, ""}, {"links.txt", 2, 25, ""}, {"links.txt", 3, 14, ""}};
    ASSERT_EQ(m_list.size(), expected.size());
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        SCOPED_TRACE(m_list[i].link);
        EXPECT_EQ(m_list[i].source, expected[i]);
    }
    EXPECT_EQ(m_list[0].link, "https://a/1?x&y");
    EXPECT_EQ(&m_list[0].source.file.str(), &m_list[2].source.file.str()) << "one name for the file's rows";
    add("https://a/4");
    EXPECT_TRUE(m_list.back().source.empty());
}

TEST_F(AddLinksTest, IndexFollowsRemovalsAndRebuilds) {
    add("http://a/1\nhttp://a/2");
    m_list.erase(m_list.begin());
    m_index.rebuild(m_list);
    EXPECT_EQ(add("http://a/1\nhttp://a/2").added, 1u);
    EXPECT_EQ(links(), (std::vector<std::string>{"http://a/2", "http://a/1"}));

    LinkIndex rebuilt(m_list);
    EXPECT_EQ(rebuilt.size(), 2u);
    EXPECT_TRUE(rebuilt.contains(m_list, "http://a/1"));
    EXPECT_FALSE(rebuilt.contains(m_list, "http://a/3"));
}

TEST_F(AddLinksTest, EmptyOrLinklessTextAddsNothing) {
    EXPECT_EQ(add(""), IntakeCounts{});
    EXPECT_EQ(add("\r\n\n \t\nnothing here, not even http:// or www.example.com"), IntakeCounts{});
    EXPECT_TRUE(m_list.empty());
    EXPECT_EQ(m_index.size(), 0u);
}

TEST_F(AddLinksTest, HandlesBinaryGarbageWithoutLosingLinks) {
    std::string text("http://a/1\n");
    static constexpr char Garbage[] = "\0\xff\xfe\x80 garbage\0\r";
    // The length is passed because the bytes begin with a zero, at which a plain string append
    // would stop. Subtracting one leaves out the literal's closing zero but keeps the zeros
    // inside.
    text.append(Garbage, sizeof Garbage - 1);
    text += "http://a/2";
    EXPECT_EQ(add(text).added, 2u);
}

// A link's marks come from its host alone: a path the URL parser refuses (a blank, a control
// character) neither loses the host's marks nor passes an empty host on to the links after it.
TEST_F(AddLinksTest, HostMarksFollowEachLinksOwnHostWhateverItsPath) {
    // The literal is split after \x01 because a hex escape takes in all the hex digits that
    // follow, and the d would become part of it.
    const std::string_view text = "https://mega.nz/a b\n"
                                  "https://mega.nz/file/x\n"
                                  "https://uploaded.net/c\x01"
                                  "d\n"
                                  "https://uploaded.net/file/y\n"
                                  "https://example.org/z\n";
    EXPECT_EQ(addLinksFromText(m_list, m_index, text, classifyLinkHost).added, 5u);
    // Each pair is supported, then unsupported. The first and third links have the odd paths and
    // must get the same marks as the ordinary link to the same host after them; the last host has
    // no marks and must not inherit any.
    const std::vector<std::pair<bool, bool>> expected{
        {true, false}, {true, false}, {false, true}, {false, true}, {false, false}};
    ASSERT_EQ(m_list.size(), expected.size());
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        EXPECT_EQ(m_list[i].supported, expected[i].first) << m_list[i].link;
        EXPECT_EQ(m_list[i].unsupported, expected[i].second) << m_list[i].link;
    }
}

// Room was once reserved per line break before any link was found: a paste of blank lines held
// memory in proportion to its size for the rest of the session.
TEST_F(AddLinksTest, MemoryFollowsTheLinksFoundNotTheLinesRead) {
    const std::string blankLines(1'000'000, '\n');
    EXPECT_EQ(add(blankLines + "http://a/1" + blankLines).added, 1u);
    // Capacity is tested rather than size, since reserved room does not show in the size.
    EXPECT_LT(m_list.capacity(), 16u);
}

// Out of memory half-way: what was taken stays, list and index agree, the counts say so, and
// the next intake works again.
TEST_F(AddLinksTest, RunningOutOfMemoryKeepsWhatWasTakenAndSaysSo) {
    int lookUps = 0;
    const HostClassifier failOnThirdHost = [&](std::string_view link) {
        if (++lookUps == 3)
            throw std::bad_alloc();
        return classifyByWord(link);
    };
    const IntakeCounts counts = addLinksFromText(
        m_list, m_index, "http://a/1 http://a/1 http://b/2 http://c/3 http://d/4", failOnThirdHost);
    EXPECT_EQ(counts, (IntakeCounts{2, 1, true}));
    EXPECT_EQ(links(), (std::vector<std::string>{"http://a/1", "http://b/2"}));
    EXPECT_EQ(m_index.size(), 2u);
    // The link that failed counts as new, so the failed attempt left no entry in the index.
    EXPECT_EQ(add("http://c/3"), (IntakeCounts{1, 0, false}));
}

TEST(IntakeCountsText, SaysWhatWasAddedAndWhatWasThereInEitherLanguage) {
    struct Case {
        IntakeCounts counts;
        bool german;
        const char* text;
    };
    // The singular goes with exactly 1, so 0 takes the plural. The umlauts are written as UTF-8
    // bytes, which keeps the expected text independent of the source file's encoding.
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
        EXPECT_EQ(intakeCountsText(c.counts, c.german), c.text);
    IntakeCounts sum{1, 2, false};
    // The numbers add up, 1 + 3 and 2 + 4, and the sum is marked as out of memory although just
    // one part was.
    sum += IntakeCounts{3, 4, true};
    EXPECT_EQ(sum, (IntakeCounts{4, 6, true}));
}

} // namespace
} // namespace bvlc
