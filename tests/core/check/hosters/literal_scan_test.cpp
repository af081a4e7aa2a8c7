#include "core/check/hosters/literal_scan.h"

#include "core/text/ascii_case.h"

#include <gtest/gtest.h>

#include <random>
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

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The pass tests 16 or 32 places at a time where the processor can: a literal must be found at
// every offset within and across those blocks, near the text's end, and among pairs whose bytes
// have more different high halves than the block test tells apart. Checked against a plain search.
TEST(LiteralScanTest, FindsWhatAPlainSearchFindsAtEveryPlace) {
    const std::vector<std::string> literals = {"dmca",
                                               "size: ",
                                               "<h1 class=\"name\">",
                                               "premium users only",
                                               "\xE9t\xE9",
                                               "~!",
                                               "0x",
                                               "{}",
                                               "file was deleted",
                                               "ab",
                                               "\x91\xA2\xB3",
                                               "\x05\xF5",
                                               "\xC4\xD4"};
    const LiteralScan scan(literals);
    std::mt19937 random(7);
    const std::string alphabet = "  aAbBdDmMcC<h1>~!0x{}\xE9tT\x91\xA2\xB3\x05\xF5\xC4\xD4";
    for (std::size_t length : {1UL, 15UL, 16UL, 17UL, 31UL, 32UL, 33UL, 64UL, 100UL, 1000UL}) {
        for (int round = 0; round < 40; ++round) {
            std::string text(length, ' ');
            for (char& c : text)
                c = alphabet[random() % alphabet.size()];
            const std::string& literal = literals[random() % literals.size()];
            if (literal.size() <= length) {
                const std::size_t at = random() % (length - literal.size() + 1);
                text.replace(at, literal.size(), round % 2 == 0 ? literal : upper(literal));
            }
            std::vector<int> expected;
            const std::string lowered = asciiLower(text);
            for (std::size_t i = 0; i < literals.size(); ++i)
                if (lowered.find(literals[i]) != std::string::npos)
                    expected.push_back(static_cast<int>(i));
            SCOPED_TRACE(text);
            EXPECT_EQ(scan.foundIn(text), expected);
        }
    }
}

} // namespace
} // namespace bvlc
