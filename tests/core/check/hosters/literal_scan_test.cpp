#include "core/check/hosters/literal_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

TEST(LiteralScanTest, FindsEachLiteralWhereverItStandsInAnyLetterCase) {
    // Literals sharing their start, a pair in the middle of one, a digit pair, Latin-1 bytes.
    const LiteralScan scan({"message 1 gone", "message 12 gone", "message 2 gone", "<h1 class=\"name\">",
                            "abc", "caf\xE9", "zz", "q"});
    struct Case {
        std::string text;
        std::vector<int> found;
    };
    const std::vector<Case> cases = {
        {"", {7}},
        {"abc", {4, 7}},
        {"ABC", {4, 7}},
        {"ab", {7}},
        {"xxxaBc", {4, 7}},
        {"Message 12 GONE and message 2 gone", {1, 2, 7}},
        {"message 1 gon", {7}},
        {"message 1 gone", {0, 7}},
        {"<H1 CLASS=\"NAME\">", {3, 7}},
        {"<h1 class=\"name\" >", {7}},
        {"CAF\xE9", {5, 7}},
        {"caf\xC9", {7}}, // only A to Z fold: the filter's literals carry both forms of other letters
        {"zZ", {6, 7}},
        {"z z", {7}},
        {std::string(100000, ' ') + "abc", {4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(scan.foundIn(c.text), c.found);
    }
}

TEST(LiteralScanTest, LiteralsGivenInUpperCaseAreSoughtLowered) {
    const LiteralScan scan({"Size: "});
    EXPECT_EQ(scan.foundIn("<p>SIZE: 1 GB</p>"), std::vector<int>{0});
    EXPECT_TRUE(scan.foundIn("<p>Size 1 GB</p>").empty());
}

} // namespace
} // namespace bvlc
