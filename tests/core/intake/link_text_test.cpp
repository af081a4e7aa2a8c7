#include "core/intake/link_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(ForEachLine, SplitsAtEveryKindOfLineBreak) {
    using V = std::vector<std::string>;
    EXPECT_EQ(lines(""), V{});
    EXPECT_EQ(lines("a"), V{"a"});
    EXPECT_EQ(lines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(lines("a\n"), V{"a"});
    EXPECT_EQ(lines("a\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(lines("a\r\rb"), (V{"a", "", "b"}));
    EXPECT_EQ(lines("\n"), V{""});
    EXPECT_EQ(lines("a\n\rb"), (V{"a", "", "b"})); // LF CR is two breaks
}

TEST(TrimLinkLine, RemovesBlanksAndControlsOnBothEnds) {
    EXPECT_EQ(trimLinkLine(" \t\x01http://a/ b\x1f "), "http://a/ b");
    EXPECT_EQ(trimLinkLine(" \t "), "");
    EXPECT_EQ(trimLinkLine(""), "");
    // Bytes of multi-byte UTF-8 characters are above 32 and stay.
    EXPECT_EQ(trimLinkLine("\xc3\xa4 "), "\xc3\xa4");
}

TEST(HasWebScheme, AcceptsHttpAndHttpsInAnyLetterCase) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"http://a", true}, {"HTTPS://A", true},    {"hTtP://", true},       {"https:/a", false},
        {"ftp://a", false}, {"example.com", false}, {"see http://a", false}, {"http:", false},
        {"", false},        {"httpx://a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasWebScheme(c.text), c.accepted) << c.text;
}

} // namespace
} // namespace bvlc
