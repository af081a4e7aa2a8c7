#include "core/check/link_item.h"
#include "core/check/optional_time.h"
#include "core/text/row_text.h"
#include "core/text/shared_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace bvlc {
namespace {

// A row's texts are values: a copy owns its bytes, an empty text holds no block, and bytes that a
// C string would cut (a NUL) are kept.
TEST(RowText, HoldsItsBytesAsAStringWould) {
    const std::string withNul("a\0b", 3);
    for (const std::string& text : {std::string(), std::string("deleted"), withNul, std::string(300, 'x')}) {
        SCOPED_TRACE(text.size());
        RowText row(text);
        EXPECT_EQ(row.empty(), text.empty());
        EXPECT_EQ(row.size(), text.size());
        EXPECT_EQ(row, text);
        EXPECT_EQ(std::string(row), text);
        RowText copy = row;
        row += "!";
        EXPECT_EQ(copy, text) << "a copy keeps its own bytes";
        EXPECT_EQ(row.view(), text + "!");
        std::ostringstream out;
        out << copy;
        EXPECT_EQ(out.str(), text);
    }
    RowText evidence = "refused";
    EXPECT_EQ("by " + evidence, "by refused");
    EXPECT_EQ(evidence + " by", "refused by");
    evidence.clear();
    EXPECT_TRUE(evidence.empty());
    EXPECT_EQ(evidence, "");
    EXPECT_NE(RowText("a"), RowText("b"));
}

// None orders before every moment, as std::optional orders, and survives the way there and back.
TEST(OptionalTime, StandsInForAnOptionalMoment) {
    const StoreTime early{std::chrono::seconds{-5}};
    const StoreTime late{std::chrono::seconds{1'800'000'000}};
    const std::vector<std::optional<StoreTime>> values = {std::nullopt, early, StoreTime{}, late};
    for (std::size_t a = 0; a < values.size(); ++a) {
        const OptionalTime time = values[a];
        EXPECT_EQ(std::optional<StoreTime>(time), values[a]);
        EXPECT_EQ(static_cast<bool>(time), values[a].has_value());
        for (std::size_t b = 0; b < values.size(); ++b) {
            SCOPED_TRACE(testing::Message() << a << " against " << b);
            EXPECT_EQ(time < OptionalTime(values[b]), values[a] < values[b]);
            EXPECT_EQ(time == OptionalTime(values[b]), values[a] == values[b]);
        }
    }
    OptionalTime checked = late;
    EXPECT_EQ(checked.valueOr(early), late);
    checked.reset();
    EXPECT_EQ(checked.valueOr(early), early);
}

TEST(SharedText, CopiesShareOneStringAndCompareByText) {
    const SharedText name("links.txt");
    const SharedText copy = name;
    EXPECT_EQ(&copy.str(), &name.str());
    EXPECT_EQ(copy, SharedText("links.txt")) << "another string with the same text";
    EXPECT_EQ(name, "links.txt");
    EXPECT_TRUE(SharedText("").empty());
    EXPECT_EQ(SharedText(), "");
}

// Most rows are unchecked or failed links: their row stays small however the list grows.
TEST(LinkItem, ARowStaysSmall) {
    EXPECT_LE(sizeof(LinkItem), 176U);
}

} // namespace
} // namespace bvlc
