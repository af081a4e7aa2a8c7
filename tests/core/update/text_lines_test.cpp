/*
 * Runs splitTextLines over a table of byte strings and compares the lines it returns.
 */
#include "core/update/text_lines.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(SplitTextLines, BreaksByteOrderMarkAndTrailingBreak) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR, LF and CRLF each count as one break, but LF followed by CR is two. A break at the end
    // opens no further line.
    const Case cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\xEF\xBB\xBF\xC3\xA4nderung\n", {"\xC3\xA4nderung"}},
        {std::string("x\0y", 3), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(splitTextLines(bytes), c.lines) << c.text;
    }
}

} // namespace
} // namespace bvlc
