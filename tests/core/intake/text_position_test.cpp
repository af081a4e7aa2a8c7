#include "core/intake/text_position.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

TEST(TextPositionCounterTest, CountsLinesByEveryLineEndAndColumnsByCharacters) {
    // "ü" and "€" are one character each; CR LF is one line end (also when asked between the two),
    // a lone CR and a lone LF too.
    const std::string text = "ab\r\nc\xC3\xBC"
                             "d\rx\ny\xE2\x82\xAC"
                             "z\n\nq";
    struct Case {
        std::size_t offset;
        TextPosition position;
    };
    const Case cases[] = {
        {0, {1, 1}}, {1, {1, 2}},  {2, {1, 3}},  {3, {2, 1}},  {4, {2, 1}},  {5, {2, 2}},  {7, {2, 3}},
        {9, {3, 1}}, {11, {4, 1}}, {12, {4, 2}}, {15, {4, 3}}, {17, {5, 1}}, {18, {6, 1}}, {99, {6, 2}},
    };
    TextPositionCounter counter(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(counter.at(c.offset), c.position);
    }
    EXPECT_EQ(counter.at(0), (TextPosition{6, 2})) << "an offset before the last goes nowhere back";
}

} // namespace
} // namespace bvlc
