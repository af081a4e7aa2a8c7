#include "core/intake/page_grab.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

HostKnowledge filesOnly(std::string_view link) {
    return {.supported = link.find("files.example") != std::string_view::npos, .unsupported = false};
}

FetchedPage forumPage() {
    FetchedPage page;
    page.url = "https://forum.example/t/1";
    page.html = R"(<a href="https://files.example/f/a.part1.rar">1</a> <a href="/t/2">next</a>
                   https://files.example/f/a.part2.rar https://other.example/x)";
    return page;
}

TEST(PageGrab, KeepsLinksOfHostsWithRulesUnlessToldToKeepEvery) {
    const PageGrab kept = pageGrabOf("https://forum.example/t/1", forumPage(), filesOnly, false);
    EXPECT_EQ(kept.links, (std::vector<std::string>{"https://files.example/f/a.part1.rar",
                                                    "https://files.example/f/a.part2.rar"}));
    EXPECT_EQ(kept.leftOut, 2U);
    const PageGrab every = pageGrabOf("https://forum.example/t/1", forumPage(), filesOnly, true);
    EXPECT_EQ(every.links.size(), 4U);
    EXPECT_EQ(every.leftOut, 0U);

    FetchedPage failed;
    failed.failure = "HTTP 404";
    const PageGrab none = pageGrabOf("https://forum.example/gone", failed, filesOnly, true);
    EXPECT_EQ(none.failure, "HTTP 404");
    EXPECT_TRUE(none.links.empty());
}

TEST(PageGrab, RowsRememberThePageAndRepeatsAreSkipped) {
    std::vector<LinkItem> list = {LinkItem{"https://files.example/f/a.part2.rar"}};
    LinkIndex index;
    index.rebuild(list);
    const PageGrab grab = pageGrabOf("https://forum.example/t/1", forumPage(), filesOnly, false);
    const IntakeCounts counts = addPageLinks(list, index, grab, filesOnly);
    EXPECT_EQ(counts.added, 1U);
    EXPECT_EQ(counts.alreadyListed, 1U);
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[1].link, "https://files.example/f/a.part1.rar");
    EXPECT_EQ(list[1].source.page, "https://forum.example/t/1");
    EXPECT_TRUE(list[1].supported);
    EXPECT_TRUE(list[0].source.empty()) << "a row already listed keeps its own source";
}

} // namespace
} // namespace bvlc
