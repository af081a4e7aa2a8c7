#include "core/intake/web_link_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

using Links = std::vector<std::string>;

Links foundLinks(std::string_view text) {
    Links links;
    forEachWebLink(text, [&](std::string&& link) { links.push_back(std::move(link)); });
    return links;
}

struct Case {
    const char* what;
    std::string text;
    Links links;
};

TEST(ForEachWebLink, FindsEveryLinkWhereverItStandsAndEndsItWhereTheTextDoes) {
    const Case cases[] = {
        {"line that is a link",
         " \tHTTPS://Example.com/A?b=1&c=%20#top \r\n",
         {"HTTPS://Example.com/A?b=1&c=%20#top"}},
        {"after a label", "Disc 1: https://example.com/a", {"https://example.com/a"}},
        {"list mark and remark", "- https://example.com/x.zip (mirror)", {"https://example.com/x.zip"}},
        {"two on a line, any case",
         "one https://a.example/1 two HtTp://b.example/2",
         {"https://a.example/1", "HtTp://b.example/2"}},
        {"several lines",
         "a http://a/1\r\nb http://a/2\rc http://a/3\n",
         {"http://a/1", "http://a/2", "http://a/3"}},
        {"sentence punctuation",
         "See https://h/a. Or https://h/b, https://h/c; https://h/d: https://h/e! https://h/f?! "
         "https://h/g...",
         {"https://h/a", "https://h/b", "https://h/c", "https://h/d", "https://h/e", "https://h/f",
          "https://h/g"}},
        {"punctuation inside stays", "https://h/a.b,c;d:e!f?g=1", {"https://h/a.b,c;d:e!f?g=1"}},
        {"parenthesised link", "(see https://h/a)", {"https://h/a"}},
        {"parentheses of the link itself", "https://h/file_(1).zip", {"https://h/file_(1).zip"}},
        {"both", "(https://h/wiki/Foo_(bar)).", {"https://h/wiki/Foo_(bar)"}},
        {"unbalanced closing at a line start", "https://h/a)", {"https://h/a"}},
        {"other brackets",
         "[https://h/a] {https://h/b} [x https://h/c]",
         {"https://h/a", "https://h/b", "https://h/c"}},
        {"IPv6 host", "http://[::1]:8080/x", {"http://[::1]:8080/x"}},
        {"angle brackets", "<https://h/a><https://h/b>", {"https://h/a", "https://h/b"}},
        {"quotes",
         "\"https://h/a\" 'https://h/b' `https://h/c` ('https://h/d')",
         {"https://h/a", "https://h/b", "https://h/c", "https://h/d"}},
        {"apostrophe without an opening quote", "it's at https://h/it's", {"https://h/it's"}},
        {"typographic quotes and spaces",
         "\xE2\x80\x9Chttps://h/a\xE2\x80\x9D \xC2\xABhttps://h/b\xC2\xBB https://h/c\xC2\xA0x "
         "https://h/d\xE3\x80\x80y",
         {"https://h/a", "https://h/b", "https://h/c", "https://h/d"}},
        {"non-ASCII path", "https://h/K\xC3\xB6ln", {"https://h/K\xC3\xB6ln"}},
        {"control character", "https://h/a\x01z", {"https://h/a"}},
        {"C1 control characters (NEL)",
         "https://h/a\xC2\x85z https://h/b\xC2\x9Fz https://h/c\xC2\xA1",
         {"https://h/a", "https://h/b", "https://h/c\xC2\xA1"}},
        {"HTML attribute and text",
         "<a href=\"https://h/p?x=1&amp;y=2\">https://h/p?x=1&amp;y=2</a>",
         {"https://h/p?x=1&y=2", "https://h/p?x=1&y=2"}},
        {"single-quoted attribute", "<a href='https://h/q'>", {"https://h/q"}},
        {"after an equals sign", "url=https://h/a&next=http://h/b", {"https://h/a&next=http://h/b"}},
        {"numeric references", "https://h/?a=&#38;&#x26;&#X2F;caf&#xE9;", {"https://h/?a=&&/caf\xC3\xA9"}},
        {"references that end the link",
         "&lt;https://h/a&gt; &quot;https://h/b&quot; https://h/c&nbsp;d https://h/e&#32;f",
         {"https://h/a", "https://h/b", "https://h/c", "https://h/e"}},
        {"reference to sentence punctuation", "https://h/a&#46;", {"https://h/a"}},
        {"no double decoding", "https://h/?q=&amp;lt;x", {"https://h/?q=&lt;x"}},
        {"unknown or unfinished references stay",
         "https://h/?a=&b;c=&#0;d=&#xD800;e=&#99999999;f=&amp",
         {"https://h/?a=&b;c=&#0;d=&#xD800;e=&#99999999;f=&amp"}},
        {"only looks like a link",
         "http:// https:/h/a ftp://h/a xhttps://h/a https:///a https://-x www.example.com mailto:a@h "
         "http:\\\\h\\a https://",
         {}},
        {"scheme glued to a non-letter", "Link:https://h/a 1.http://h/b", {"https://h/a", "http://h/b"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foundLinks(c.text), c.links) << c.what;
}

TEST(FindWebLink, ResumesAfterTheLinkSoTheTextIsReadOnce) {
    const std::string text = "x https://h/a. y";
    const auto found = findWebLink(text);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->link, "https://h/a");
    EXPECT_EQ(found->resumeAt, text.find(' ', 2));
    EXPECT_FALSE(findWebLink(text, found->resumeAt).has_value());
}

TEST(ForEachWebLink, ALongLineWithoutSpacesIsOneLink) {
    const std::string path(1 << 20, 'a');
    EXPECT_EQ(foundLinks("https://h/" + path + "."), Links{"https://h/" + path});
    // A run of schemes without hosts yields nothing and ends.
    std::string schemes;
    for (int i = 0; i < 10000; ++i)
        schemes += "https://)";
    EXPECT_EQ(foundLinks(schemes), Links{});
}

} // namespace
} // namespace bvlc
