#include "core/intake/page_links.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using Links = std::vector<std::string>;

struct PageCase {
    const char* what;
    const char* html;
    Links links;
};

TEST(PageLinks, FindsAttributeAndTextLinksResolvedAndDecoded) {
    const PageCase cases[] = {
        {"relative, root-relative and protocol-relative links",
         R"(<a href="part1.rar">1</a> <a href='/f/part2.rar'>2</a> <img src=//cdn.example/x.png>)",
         {"https://forum.example/t/part1.rar", "https://forum.example/f/part2.rar",
          "https://cdn.example/x.png"}},
        {"entities in values and text",
         R"(<a href="go?a=1&amp;b=2">x</a> see https://files.example/d?id=7&amp;k=1 now)",
         {"https://forum.example/t/go?a=1&b=2", "https://files.example/d?id=7&k=1"}},
        {"absolute links in attributes and text, each once, in page order",
         "<p>Mirror: https://b.example/f/1</p><a href=\"https://a.example/f/1\">A</a> https://b.example/f/1",
         {"https://b.example/f/1", "https://a.example/f/1"}},
        {"base href moves the base of the links after it",
         R"(<base href="https://mirror.example/dl/"><a href="x.7z.001">x</a>)",
         {"https://mirror.example/dl/x.7z.001"}},
        {"anchors, mail, scripts and comments give nothing",
         R"x(<a href="#top">top</a><a href="mailto:a@b.example">m</a><a href="javascript:void(0)">j</a>)x"
         R"x(<!-- <a href="hidden.rar"> --><a href="?page=2#x">next</a>)x",
         {"https://forum.example/t/index.html?page=2#x"}},
        {"a tag cut off at the end", R"(<a href="last.rar)", {"https://forum.example/t/last.rar"}},
        {"no links", "<html><body>nothing here &lt; &gt;</body></html>", {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linksOfPage(c.html, "https://forum.example/t/index.html"), c.links);
    }
}

TEST(PageLinks, AnUnfinishedCommentOrStrayBracketEndsCleanly) {
    EXPECT_EQ(linksOfPage("<!-- https://a.example/f/1", "https://p.example/"),
              Links{"https://a.example/f/1"});
    EXPECT_EQ(linksOfPage("a < b and <a href=x.rar>x</a>", "https://p.example/"),
              Links{"https://p.example/x.rar"});
    EXPECT_EQ(linksOfPage(std::string(100000, '<'), "https://p.example/"), Links{});
}

} // namespace
} // namespace bvlc
