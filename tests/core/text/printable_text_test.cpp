#include "core/text/printable_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace bvlc {
namespace {

TEST(PrintableText, ControlCharactersAreEscapedAndTheRestKept) {
    EXPECT_EQ(escapeControlCharacters("http://h/a b\xC3\xBC"), "http://h/a b\xC3\xBC");
    EXPECT_EQ(escapeControlCharacters(std::string("a\nb\r\tc\x1B[2J\x7F", 11) + std::string(1, '\0')),
              "a\\x0Ab\\x0D\\x09c\\x1B[2J\\x7F\\x00");
}

TEST(PrintableText, FormatCharactersThatReorderOrHideTextAreRemoved) {
    struct Case {
        std::string text;
        std::string shown;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"invoice\u202Efdp.exe", "invoicefdp.exe"},
             {"\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u200E\u200F\u061Cx", "x"},
             {"zero\u200Bwidth\u2060joiner\uFEFF\u00ADsoft", "zerowidthjoinersoft"},
             {"tag\U000E0041\U000E007F", "tag"},
             {"caf\u00E9 \u20AC 10 \U0001F600", "caf\u00E9 \u20AC 10 \U0001F600"},
             {"broken \xE2\x80 bytes \xFF", "broken \xE2\x80 bytes \xFF"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(withoutFormatCharacters(c.text), c.shown);
    }
}

TEST(PrintableText, AShortExcerptIsCutAtACharacterAndPrintable) {
    EXPECT_EQ(shortExcerpt("short", 40), "short");
    EXPECT_EQ(shortExcerpt(std::string(100, 'a'), 10), std::string(10, 'a') + "\u2026");
    EXPECT_EQ(shortExcerpt("a\xFF\nb", 40), "a\uFFFD\\x0Ab");
    EXPECT_EQ(shortExcerpt("\u00E9\u00E9\u00E9", 5), "\u00E9\u00E9\u2026");
}

} // namespace
} // namespace bvlc
