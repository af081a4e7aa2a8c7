#include "core/check/header_rules.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

std::string Headers(std::initializer_list<const char*> lines) {
    std::string text = "HTTP/1.1 200 OK\r\n";
    for (const char* line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

TEST(HeaderRulesTest, FillAddsTheFiveRulesInOrder) {
    HeaderRules rules;
    rules.AddValidRule("x", "y", "", 0);
    FillHeaderRules(rules);
    const TINetRuleList valid = {{"cloudflare", "strict-transport-security:", "", 0},
                                 {"cloudflare", "set-cookie:", "", 0},
                                 {"cloudflare", "x-frame-options: sameorigin", "", 0},
                                 {"rapidgator", "set-cookie: download_url=", "", 0}};
    const TINetRuleList invalid = {{"rapidgator", "set-cookie: fnf=deleted", "", 0}};
    EXPECT_EQ(rules.ValidRules(), valid);
    EXPECT_EQ(rules.InvalidRules(), invalid);
}

TEST(HeaderRulesTest, RuleTextsAreCutAt255Characters) {
    HeaderRules rules;
    rules.AddInvalidRule(std::string(300, 'h'), std::string(256, 'm'), std::string(255, 'n'), 7);
    const auto& rule = rules.InvalidRules().at(0);
    EXPECT_EQ(rule.Host, std::string(255, 'h'));
    EXPECT_EQ(rule.Marker, std::string(255, 'm'));
    EXPECT_EQ(rule.Hint, std::string(255, 'n'));
    EXPECT_EQ(rule.Flags, 7u);
}

TEST(HeaderRulesTest, MatchNeedsTheExactKeyAndACaseSensitiveMarker) {
    const TINetRuleList rules = {{"Cloudflare", "set-cookie:", "", 0}, {"cloudflare", "x-marker", "", 0}};
    EXPECT_FALSE(MatchHeaderRule("cloudflare", "set-cookie: a=b", rules));
    EXPECT_TRUE(MatchHeaderRule("Cloudflare", "set-cookie: a=b", rules));
    EXPECT_TRUE(MatchHeaderRule("cloudflare", "...x-marker...", rules));
    EXPECT_FALSE(MatchHeaderRule("cloudflare", "X-MARKER", rules));
    EXPECT_FALSE(MatchHeaderRule("cloudflare", "anything", {}));
}

TEST(HeaderRulesTest, CloudflareAnswers) {
    struct Case {
        std::string headers;
        bool cloudflare;
        bool ok;
    };
    const Case cases[] = {
        {Headers({"Server: cloudflare", "Set-Cookie: __cf_bm=1"}), true, true},
        {Headers({"Server: cloudflare", "Content-Type: text/html"}), true, false},
        {Headers({"SERVER: CloudFlare", "X-Frame-Options: SAMEORIGIN"}), true, true},
        {Headers({"Server: cloudflare", "X-Frame-Options: DENY"}), true, false},
        {Headers({"Server: cloudflare", "Strict-Transport-Security: max-age=1"}), true, true},
        {Headers({"Server:cloudflare", "Set-Cookie: a=b"}), false, true},
        {Headers({"Server: nginx"}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        EXPECT_EQ(IsCloudflareHeader(c.headers), c.cloudflare);
        EXPECT_EQ(IsCloudflareHeaderOK(c.headers), c.ok);
    }
}

TEST(HeaderRulesTest, RapidgatorLinksAndAnswers) {
    EXPECT_TRUE(IsRapidgatorLink("https://RAPIDGATOR.NET/file/abc"));
    EXPECT_TRUE(IsRapidgatorLink("https://rg.to/file/abc"));
    EXPECT_TRUE(IsRapidgatorLink("https://example.com/?ref=rapidgator.net"));
    EXPECT_FALSE(IsRapidgatorLink("https://mega.nz/file/abc"));

    EXPECT_TRUE(IsRapidgatorHeaderOK(Headers({"Set-Cookie: download_url=%2Ffile"})));
    EXPECT_FALSE(IsRapidgatorHeaderOK(Headers({"Set-Cookie: PHPSESSID=1"})));
    EXPECT_FALSE(IsRapidgatorHeaderOK(Headers({"Set-Cookie: download_url=x", "Set-Cookie: fnf=deleted"})));
}

TEST(HeaderRulesTest, ProcessWideRulesCanBeExtendedAndRestored) {
    const std::string headers = Headers({"Server: cloudflare", "X-Custom-Sign: 1"});
    EXPECT_FALSE(IsCloudflareHeaderOK(headers));
    AddValidRule("cloudflare", "x-custom-sign:", "", 0);
    EXPECT_TRUE(IsCloudflareHeaderOK(headers));
    AddInvalidRule("rapidgator", "set-cookie: download_url=gone", "", 0);
    EXPECT_FALSE(IsRapidgatorHeaderOK(Headers({"Set-Cookie: download_url=gone"})));
    FillHeaderRules();
    EXPECT_FALSE(IsCloudflareHeaderOK(headers));
    EXPECT_EQ(CurrentHeaderRules().ValidRules().size(), 4u);
}

} // namespace
} // namespace bvlc
