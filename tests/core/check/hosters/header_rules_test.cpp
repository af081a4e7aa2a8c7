#include "core/check/hosters/header_rules.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

std::string headerText(std::initializer_list<const char*> lines) {
    std::string text = "HTTP/1.1 200 OK\r\n";
    for (const char* line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

TEST(HeaderRulesTest, FillAddsTheFiveRulesInOrder) {
    HeaderRules rules;
    rules.addValidRule("x", "y", "", 0);
    fillHeaderRules(rules);
    const INetRuleList valid = {{"cloudflare", "strict-transport-security:", "", 0},
                                {"cloudflare", "set-cookie:", "", 0},
                                {"cloudflare", "x-frame-options: sameorigin", "", 0},
                                {"rapidgator", "set-cookie: download_url=", "", 0}};
    const INetRuleList invalid = {{"rapidgator", "set-cookie: fnf=deleted", "", 0}};
    EXPECT_EQ(rules.validRules(), valid);
    EXPECT_EQ(rules.invalidRules(), invalid);
}

TEST(HeaderRulesTest, RuleTextsAreCutAt255Characters) {
    HeaderRules rules;
    rules.addInvalidRule(std::string(300, 'h'), std::string(256, 'm'), std::string(255, 'n'), 7);
    const auto& rule = rules.invalidRules().at(0);
    EXPECT_EQ(rule.host, std::string(255, 'h'));
    EXPECT_EQ(rule.marker, std::string(255, 'm'));
    EXPECT_EQ(rule.hint, std::string(255, 'n'));
    EXPECT_EQ(rule.flags, 7u);
}

TEST(HeaderRulesTest, MatchNeedsTheExactKeyAndACaseSensitiveMarker) {
    const INetRuleList rules = {{"Cloudflare", "set-cookie:", "", 0}, {"cloudflare", "x-marker", "", 0}};
    EXPECT_FALSE(matchHeaderRule("cloudflare", "set-cookie: a=b", rules));
    EXPECT_TRUE(matchHeaderRule("Cloudflare", "set-cookie: a=b", rules));
    EXPECT_TRUE(matchHeaderRule("cloudflare", "...x-marker...", rules));
    EXPECT_FALSE(matchHeaderRule("cloudflare", "X-MARKER", rules));
    EXPECT_FALSE(matchHeaderRule("cloudflare", "anything", {}));
}

TEST(HeaderRulesTest, CloudflareAnswers) {
    struct Case {
        std::string headers;
        bool cloudflare;
        bool ok;
    };
    const Case cases[] = {
        {headerText({"Server: cloudflare", "Set-Cookie: __cf_bm=1"}), true, true},
        {headerText({"Server: cloudflare", "Content-Type: text/html"}), true, false},
        {headerText({"SERVER: CloudFlare", "X-Frame-Options: SAMEORIGIN"}), true, true},
        {headerText({"Server: cloudflare", "X-Frame-Options: DENY"}), true, false},
        {headerText({"Server: cloudflare", "Strict-Transport-Security: max-age=1"}), true, true},
        {headerText({"Server:cloudflare", "Set-Cookie: a=b"}), false, true},
        {headerText({"Server: nginx"}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        EXPECT_EQ(isCloudflareHeader(c.headers), c.cloudflare);
        EXPECT_EQ(isCloudflareHeaderOk(c.headers), c.ok);
    }
}

TEST(HeaderRulesTest, RapidgatorLinksAndAnswers) {
    EXPECT_TRUE(isRapidgatorLink("https://RAPIDGATOR.NET/file/abc"));
    EXPECT_TRUE(isRapidgatorLink("https://rg.to/file/abc"));
    EXPECT_TRUE(isRapidgatorLink("https://example.com/?ref=rapidgator.net"));
    EXPECT_FALSE(isRapidgatorLink("https://mega.nz/file/abc"));

    EXPECT_TRUE(isRapidgatorHeaderOk(headerText({"Set-Cookie: download_url=%2Ffile"})));
    EXPECT_FALSE(isRapidgatorHeaderOk(headerText({"Set-Cookie: PHPSESSID=1"})));
    EXPECT_FALSE(isRapidgatorHeaderOk(headerText({"Set-Cookie: download_url=x", "Set-Cookie: fnf=deleted"})));
}

TEST(HeaderRulesTest, ProcessWideRulesCanBeExtendedAndRestored) {
    const std::string headers = headerText({"Server: cloudflare", "X-Custom-Sign: 1"});
    EXPECT_FALSE(isCloudflareHeaderOk(headers));
    addValidRule("cloudflare", "x-custom-sign:", "", 0);
    EXPECT_TRUE(isCloudflareHeaderOk(headers));
    addInvalidRule("rapidgator", "set-cookie: download_url=gone", "", 0);
    EXPECT_FALSE(isRapidgatorHeaderOk(headerText({"Set-Cookie: download_url=gone"})));
    fillHeaderRules();
    EXPECT_FALSE(isCloudflareHeaderOk(headers));
    EXPECT_EQ(currentHeaderRules().validRules().size(), 4u);
}

} // namespace
} // namespace bvlc
