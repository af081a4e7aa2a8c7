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

// Links as forum posts write them: a link probed with a tag or a mark still on it comes back
// "404 dead" although the file is there.
TEST(ForEachWebLink, EndsLinksWhereForumPostsEndThem) {
    const Case cases[] = {
        {"BBCode url", "[url]https://h/file.zip[/url]", {"https://h/file.zip"}},
        {"BBCode upper case", "[URL]https://h/file.zip[/URL]", {"https://h/file.zip"}},
        {"BBCode url with text", "[url=https://h/file.zip]Mirror 1[/url]", {"https://h/file.zip"}},
        {"BBCode nested", "[b][url]https://h/a.rar[/url][/b]", {"https://h/a.rar"}},
        {"BBCode tag right after", "https://h/a.jpg[img]x[/img]", {"https://h/a.jpg"}},
        {"BBCode list",
         "[list][*]https://h/1.rar[*]https://h/2.rar[/list]",
         {"https://h/1.rar", "https://h/2.rar"}},
        {"query brackets stay", "https://h/?a[0]=1&b[]=2&f[name]=x", {"https://h/?a[0]=1&b[]=2&f[name]=x"}},
        {"Markdown bold", "**https://h/x**", {"https://h/x"}},
        {"Markdown emphasis", "_https://h/x_ *https://h/y*", {"https://h/x", "https://h/y"}},
        {"Markdown autolink", "<https://h/x>", {"https://h/x"}},
        {"Markdown link",
         "[the file](https://h/x.zip) and [b](https://h/y_(1).zip)",
         {"https://h/x.zip", "https://h/y_(1).zip"}},
        {"joined by commas",
         "https://a/1.rar,https://a/2.rar,HTTP://a/3.rar",
         {"https://a/1.rar", "https://a/2.rar", "HTTP://a/3.rar"}},
        {"joined by semicolons", "https://a/1.rar;https://a/2.rar", {"https://a/1.rar", "https://a/2.rar"}},
        {"joined by bars",
         "https://a/1.rar|https://a/2.rar | https://a/3.rar|",
         {"https://a/1.rar", "https://a/2.rar", "https://a/3.rar"}},
        {"joined by full-width bars",
         "\xEF\xBD\x9Chttps://a/1.rar\xEF\xBD\x9Chttps://a/2.rar\xEF\xBD\x9C",
         {"https://a/1.rar", "https://a/2.rar"}},
        {"commas and bars inside stay", "https://h/x?ids=1,2;3|4", {"https://h/x?ids=1,2;3|4"}},
        {"trailing ellipsis", "https://h/a.zip\xE2\x80\xA6 more", {"https://h/a.zip"}},
        {"trailing apostrophe", "it is https://h/a.zip' said he", {"https://h/a.zip"}},
        {"trailing typographic apostrophe", "https://h/a.zip\xE2\x80\x99s mirror", {"https://h/a.zip"}},
        {"trailing underscore", "https://h/a.zip_", {"https://h/a.zip"}},
        {"trailing parenthesis", "(mirror: https://h/a.zip)", {"https://h/a.zip"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foundLinks(c.text), c.links) << c.what;
}

// The kinds of http(s) cases linkify-it's public fixtures cover, as this scanner's own table;
// where a pasted forum post wants another end than linkify-it gives, the case says why.
TEST(ForEachWebLink, EndsLinksAsLinkifiersDoForTheUsualCases) {
    const Case cases[] = {
        {"inside a sentence", "My http://site.example/ page", {"http://site.example/"}},
        {"user, password and port",
         "http://me:secret@site.example:8080/x",
         {"http://me:secret@site.example:8080/x"}},
        {"query and fragment",
         "http://site.example?k=v#top http://site.example/#k=v",
         {"http://site.example?k=v#top", "http://site.example/#k=v"}},
        {"local names and digits",
         "http://intranet7 http://42 http://my-host",
         {"http://intranet7", "http://42", "http://my-host"}},
        {"after a blockquote mark", ">>http://site.example", {"http://site.example"}},
        {"after a label or an address",
         "note:http://site.example/ a.b@http://vk.example",
         {"http://site.example/", "http://vk.example"}},
        {"a port's empty query", "http://localhost:8000?", {"http://localhost:8000"}},
        {"dots, commas and marks at the end",
         "http://s.example/a.jpg. http://s.example/b/. http://s.example/c, http://s.example/d... "
         "http://s.example/e.. http://s.example/f?p=10. http://s.example/g!",
         {"http://s.example/a.jpg", "http://s.example/b/", "http://s.example/c", "http://s.example/d",
          "http://s.example/e", "http://s.example/f?p=10", "http://s.example/g"}},
        {"dots and commas inside",
         "http://s.example/compare/a1b2...c3d4 http://s.example/x/0,,12-3,00.html",
         {"http://s.example/compare/a1b2...c3d4", "http://s.example/x/0,,12-3,00.html"}},
        {"map coordinates",
         "https://maps.example/@59.93,30.31,15z?hl=ru",
         {"https://maps.example/@59.93,30.31,15z?hl=ru"}},
        {"trailing dashes",
         "http://s.example/what-s-troubling- http://s.example/dash-dot-.",
         {"http://s.example/what-s-troubling-", "http://s.example/dash-dot-"}},
        {"scoped by brackets",
         "(Scoped http://s.example/a_b) [Scoped http://s.example/c] {Scoped http://s.example/d}",
         {"http://s.example/a_b", "http://s.example/c", "http://s.example/d"}},
        {"brackets of the link",
         "http://s.example/a_(wiki) http://s.example/b_[other] http://s.example/c_{king}",
         {"http://s.example/a_(wiki)", "http://s.example/b_[other]", "http://s.example/c_{king}"}},
        {"nested parentheses",
         "http://s.example/f-(with-(nested)). http://s.example/r?t=sum(d(a),%221m%22)&x=1",
         {"http://s.example/f-(with-(nested))", "http://s.example/r?t=sum(d(a),%221m%22)&x=1"}},
        {"a parenthesis after a blank", "http://s.example/(foo) (bar)", {"http://s.example/(foo)"}},
        {"apostrophes inside",
         "http://s.example/I'm_king http://s.example/10'-x-30inch/p-1",
         {"http://s.example/I'm_king", "http://s.example/10'-x-30inch/p-1"}},
        {"quoted",
         "\"Quoted http://s.example/a\" 'Quoted http://s.example/b'",
         {"http://s.example/a", "http://s.example/b"}},
        // linkify-it keeps a quoted word at the end of a path; forum posts quote whole links far more
        // often than they put quotes into paths, so a '"' ends the link, and the '_' before it is
        // left out as Markdown's emphasis mark, as is a lone apostrophe.
        {"quotes at a path's end",
         "http://s.example/a_\"double\" http://s.example/b_'single' http://s.example/c_'",
         {"http://s.example/a", "http://s.example/b_'single'", "http://s.example/c"}},
        {"angle brackets",
         "<http://d.example>. <http://d.example/foo>.",
         {"http://d.example", "http://d.example/foo"}},
        {"international names",
         "http://\xE2\x9C\xAA"
         "df.example/123 http://b\xC3\xBC"
         "ndnis.example/logo.jpg",
         {"http://\xE2\x9C\xAA"
          "df.example/123",
          "http://b\xC3\xBC"
          "ndnis.example/logo.jpg"}},
        {"non-ASCII path",
         "http://lyrics.example/en/someone-\xE0\xB4\xA8\xE0\xB4\xBF.html",
         {"http://lyrics.example/en/someone-\xE0\xB4\xA8\xE0\xB4\xBF.html"}},
        {"IPv6 and IPv4 hosts",
         "http://[2001:db8::1]:8080/x http://172.26.1.48/v/#../05/s.pdf",
         {"http://[2001:db8::1]:8080/x", "http://172.26.1.48/v/#../05/s.pdf"}},
        {"full-width bars",
         "\xEF\xBD\x9Chttp://s.example\xEF\xBD\x9C"
         "bar",
         {"http://s.example"}},
        {"entities", "http://s.example/?a=1&amp;b=2", {"http://s.example/?a=1&b=2"}},
        {"not links", "//localhost example.com ftp://s.example mailto:a@s.example http:/s.example", {}},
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
