#include "core/text/printable_text.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(PrintableText, ControlCharactersAreEscapedAndTheRestKept) {
    EXPECT_EQ(escapeControlCharacters("http://h/a b\xC3\xBC"), "http://h/a b\xC3\xBC");
    EXPECT_EQ(escapeControlCharacters(std::string("a\nb\r\tc\x1B[2J\x7F", 11) + std::string(1, '\0')),
              "a\\x0Ab\\x0D\\x09c\\x1B[2J\\x7F\\x00");
}

} // namespace
} // namespace bvlc
