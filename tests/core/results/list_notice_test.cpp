#include "core/results/list_notice.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(ListNotice, SaysHowManyDiedOrCameBackAndNothingWhenNothingChanged) {
    struct Case {
        std::size_t dead;
        std::size_t back;
        const char* summary;
        const char* body;
    };
    const Case cases[] = {
        {3, 0, "3 links died in ‘Forum A’", ""},
        {1, 0, "1 link died in ‘Forum A’", ""},
        {2, 1, "2 links died in ‘Forum A’", "1 link came back."},
        {0, 4, "4 links came back in ‘Forum A’", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        const std::optional<DesktopNotice> notice = listNotice({"Forum A", c.dead, c.back});
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->summary, c.summary);
        EXPECT_EQ(notice->body, c.body);
    }
    EXPECT_FALSE(listNotice({"Forum A", 0, 0}));
}

// A list's name is put in as it is, even when it looks like a placeholder itself.
TEST(ListNotice, TheNameIsPutInOnceAsItIs) {
    EXPECT_EQ(listNotice({"{n} {list}", 2, 0})->summary, "2 links died in ‘{n} {list}’");
    constexpr NoticeWords Words{"{list}: one", "{list}: {n}", "", "", "", ""};
    EXPECT_EQ(listNotice({"Blog", 5, 0}, Words)->summary, "Blog: 5");
}

} // namespace
} // namespace bvlc
