/*
 * Checks how the bytes of a link file become UTF-8 text, and which bytes count as valid UTF-8. The
 * first table covers the choice of encoding, the second covers damage inside an encoding that a
 * mark has already fixed. The two differ in outcome: without a mark, one invalid sequence makes
 * the text Latin-1, whereas after a mark only the broken unit is replaced.
 */
#include "core/text/text_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

using namespace std::string_literals;

// "https://a/ü" and "😀" in each encoding the reader accepts.
const std::string Utf8Text = "https://a/\xC3\xBC\n\xF0\x9F\x98\x80";

TEST(DecodeLinkFileText, ByteOrderMarkChoosesTheEncodingElseUtf8ThenLatin1) {
    struct Case {
        const char* name;
        // Inputs with zero bytes use the s suffix, which keeps the literal's full length. Built
        // from a plain literal, the string would end at the first zero.
        std::string bytes;
        std::string text;
    };
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so the longer mark has to
    // be recognized first. The emoji needs a surrogate pair in UTF-16: D83D DE00 is 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    const Case cases[] = {
        {"UTF-8 without mark", Utf8Text, Utf8Text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Utf8Text, Utf8Text},
        {"UTF-16 little-endian", "\xFF\xFEh\0t\0t\0p\0s\0:\0/\0/\0a\0/\0\xFC\0\n\0\x3D\xD8\x00\xDE"s,
         Utf8Text},
        {"UTF-16 big-endian", "\xFE\xFF\0h\0t\0t\0p\0s\0:\0/\0/\0a\0/\0\xFC\0\n\xD8\x3D\xDE\x00"s, Utf8Text},
        {"UTF-32 little-endian", "\xFF\xFE\0\0\xFC\0\0\0\x00\xF6\x01\0"s, "\xC3\xBC\xF0\x9F\x98\x80"},
        {"UTF-32 big-endian", "\0\0\xFE\xFF\0\0\0\xFC\0\x01\xF6\x00"s, "\xC3\xBC\xF0\x9F\x98\x80"},
        {"Latin-1", "https://a/\xFC", "https://a/\xC3\xBC"},
        {"overlong form is not UTF-8", "a\xC0\xAF", "a\xC3\x80\xC2\xAF"},
        {"encoded surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"cut sequence is not UTF-8", "a\xE2\x82", "a\xC3\xA2\xC2\x82"},
        {"empty", "", ""},
        {"only a mark", "\xEF\xBB\xBF", ""},
        {"zero bytes stay", "a\0b"s, "a\0b"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeLinkFileText(c.bytes), c.text) << c.name;
    }
}

TEST(DecodeLinkFileText, BrokenUnitsBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Decoding resumes right after a broken unit, so the h behind a lone surrogate survives. The
    // UTF-32 case holds 0x110000, one past the limit. The last input is split into pieces because
    // a hex escape takes in all hex digits that follow, and the b would become part of it.
    const Case cases[] = {
        {"lone high surrogate", "\xFF\xFE\x3D\xD8h\0"s, replacement + "h"},
        {"lone low surrogate", "\xFE\xFF\xDE\x00\0h"s, replacement + "h"},
        {"odd last byte", "\xFF\xFEh\0i"s, "h" + replacement},
        {"UTF-32 past the last code point", "\0\0\xFE\xFF\0\x11\0\0"s, replacement},
        {"bad byte after a UTF-8 mark",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b",
         "a" + replacement + "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeLinkFileText(c.bytes), c.text) << c.name;
    }
}

TEST(IsValidUtf8, AcceptsEveryPlaneAndRejectsWhatUtf8Forbids) {
    EXPECT_TRUE(isValidUtf8(""));
    // These are the last one-byte, first two-byte, last three-byte and last four-byte code points:
    // U+007F, U+0080, U+FFFF and U+10FFFF.
    EXPECT_TRUE(isValidUtf8("\x7F\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"));
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xE0\x80\x80"));     // overlong
    EXPECT_FALSE(isValidUtf8("\x80"));             // continuation without a lead
}

} // namespace
} // namespace bvlc
