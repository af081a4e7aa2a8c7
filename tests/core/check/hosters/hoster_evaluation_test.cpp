#include "core/check/hosters/hoster_evaluation.h"

#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/json_path.h"
#include "core/check/hosters/size_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bvlc {
namespace {

Hoster hosterOf(const std::string& rules) {
    RuleFileResult file = parseRuleText(
        R"j({"format": 1, "hosters": [{"name": "Test Host", "hosts": ["t.example"], "rules": [)j" + rules +
            "]}]}",
        "test.json");
    EXPECT_FALSE(file.error) << *file.error;
    return file.hosters.empty() ? Hoster() : file.hosters[0];
}

// A case's verdict, reason, name, size and (when it gives one) evidence.
template <typename Case> void expectJudged(const RuleVerdict& verdict, const Case& c) {
    EXPECT_EQ(verdict.verdict, c.verdict);
    EXPECT_EQ(verdict.reason, c.reason);
    EXPECT_EQ(verdict.fileName, c.name);
    EXPECT_EQ(verdict.fileSize, c.size);
    if (!c.evidence.empty()) {
        EXPECT_EQ(verdict.evidence, c.evidence);
    }
}

TEST(HosterEvaluationTest, TheFirstRuleWhoseEveryTestHoldsDecides) {
    const Hoster hoster = hosterOf(R"j(
        {"when": {"status": ["500-599", 429]}, "then": "try later", "reason": "temporarily"},
        {"when": {"status": 200, "header": "(?i)^x-file-state: gone"}, "then": "dead", "reason": "deleted"},
        {"when": {"title": "(?i)^private"}, "then": "unavailable", "reason": "private"},
        {"when": {"final_url": "/login"}, "then": "unavailable", "reason": "no-access"},
        {"when": {"status": 200, "body": "<b>(?P<name>[^<]+)</b> \\((?P<size>[^)]+)\\)"}, "then": "ok"},
        {"when": {"status": 403, "body": "x"}, "then": "blocked", "reason": "bot-check"})j");
    struct Case {
        int status;
        std::string url, headers, body;
        LinkVerdict verdict;
        std::string reason, name, evidence;
        std::optional<std::int64_t> size;
    };
    const std::vector<Case> cases = {
        {503,
         "https://t.example/f",
         "",
         "",
         LinkVerdict::TryLater,
         "temporarily",
         "",
         "Test Host: temporarily unavailable \u2014 status 503 (rules unconfirmed)",
         {}},
        {429, "https://t.example/f", "", "", LinkVerdict::TryLater, "temporarily", "", "", {}},
        {200,
         "https://t.example/f",
         "HTTP/1.1 200 OK\r\nX-File-State: gone for good\r\n",
         "<b>a.zip</b> (1 KB)",
         LinkVerdict::Dead,
         "deleted",
         "",
         "Test Host: deleted \u2014 header 'X-File-State: gone for good' (rules unconfirmed)",
         {}},
        {200,
         "https://t.example/f",
         "",
         "<title>Private file</title>",
         LinkVerdict::Unavailable,
         "private",
         "",
         "Test Host: private \u2014 title says 'Private' (rules unconfirmed)",
         {}},
        {200,
         "https://t.example/login?next=/f",
         "",
         "",
         LinkVerdict::Unavailable,
         "no-access",
         "",
         "Test Host: no access \u2014 address 'https://t.example/login?next=/f' (rules unconfirmed)",
         {}},
        {200, "https://t.example/f", "", "<b>Holiday &amp; Co.mkv</b> (1,5 GB)", LinkVerdict::Ok, "",
         "Holiday & Co.mkv",
         "Test Host: file found \u2014 page says '<b>Holiday & Co.mkv</b> (1,5 GB)' (rules unconfirmed)",
         1610612736},
        {200, "https://t.example/f", "", "<b>\xC4rger.txt</b> (12 bytes)", LinkVerdict::Ok, "",
         "\u00C4rger.txt", "", 12},
        {403,
         "https://t.example/f",
         "",
         "y",
         LinkVerdict::UnknownStatus,
         "page-not-recognised",
         "",
         "Test Host: page not recognised \u2014 status 403, https://t.example/f (rules unconfirmed)",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + c.url + " " + std::to_string(c.status));
        const RuleVerdict verdict = evaluateHoster(hoster, PageAnswer{c.status, c.url, c.headers, c.body});
        expectJudged(verdict, c);
    }
}

// The body patterns are ruled out together before any is tried alone (a literal filter, and an
// automaton when many remain): the verdicts must be exactly those of trying every rule alone.
TEST(HosterEvaluationTest, RulingPatternsOutTogetherDecidesAsTryingEachAlone) {
    const Hoster hoster = hosterOf(R"j(
        {"when": {"status": 404}, "then": "dead", "reason": "not-found"},
        {"when": {"status": 403, "body": "(?i)access denied"}, "then": "blocked", "reason": "bot-check"},
        {"when": {"body": "(?i)file (was|has been) (deleted|removed)"}, "then": "dead", "reason": "deleted"},
        {"when": {"body": "(?i)caf\u00e9 ferm\u00e9"}, "then": "try later", "reason": "maintenance"},
        {"when": {"body": "(?i)gesch\u00e4ft"}, "then": "try later", "reason": "temporarily"},
        {"when": {"body": "\\bPRIVATE\\b"}, "then": "unavailable", "reason": "private"},
        {"when": {"body": "^\\s*$"}, "then": "dead", "reason": "expired"},
        {"when": {"header": "(?i)^x-premium: 1", "body": "(?i)premium|vip"}, "then": "unavailable", "reason": "premium-only"},
        {"when": {"body": "<h1>(?P<name>[^<]+)</h1>.*?(?P<size>[0-9]+ [KMG]B)"}, "then": "ok"},
        {"when": {"body": "[0-9]+ files? (left|remaining)"}, "then": "unknown", "reason": "temporarily"},
        {"when": {"body": "(?i)<h1>(?P<name>[^<]+)</h1>"}, "then": "unknown", "reason": "taken-down"})j");
    ASSERT_TRUE(hoster.bodySet);
    Hoster alone = hoster;
    alone.bodySet = nullptr;
    struct Case {
        int status;
        std::string headers, body;
        LinkVerdict verdict;
        std::string reason, name;
    };
    const std::string far(300000, 'x');
    const std::vector<Case> cases = {
        {404, "", "File was deleted", LinkVerdict::Dead, "not-found", ""},
        // The bot-check rule's pattern matches, its status does not: it must not decide.
        {200, "", "Access denied. The file has been removed.", LinkVerdict::Dead, "deleted", ""},
        {403, "", "ACCESS DENIED; the file has been removed", LinkVerdict::Blocked, "bot-check", ""},
        {200, "", "The FILE HAS BEEN REMOVED", LinkVerdict::Dead, "deleted", ""},
        {200, "", "file  was deleted", LinkVerdict::UnknownStatus, "page-not-recognised", ""},
        {200, "", "Caf\xC3\xA9 ferm\xC3\xA9 today", LinkVerdict::TryLater, "maintenance", ""},
        {200, "", "CAF\xC3\xA9 FERM\xC3\xA9", LinkVerdict::TryLater, "maintenance", ""},
        {200, "",
         "GESCH\xC3\xA4"
         "FT",
         LinkVerdict::TryLater, "temporarily", ""},
        // Patterns match bytes read as Latin-1, folded as Latin-1: the pattern's C3 (A-tilde) matches
        // E3 (a-tilde), so the filter must let that through as well.
        {200, "",
         "gesch\xE3\xA4"
         "ft",
         LinkVerdict::TryLater, "temporarily", ""},
        {200, "",
         "GESCH\xC4"
         "FT",
         LinkVerdict::UnknownStatus, "page-not-recognised", ""},
        {200, "", "this is PRIVATE.", LinkVerdict::Unavailable, "private", ""},
        {200, "", "PRIVATELY", LinkVerdict::UnknownStatus, "page-not-recognised", ""},
        {200, "", "", LinkVerdict::Dead, "expired", ""},
        {200, "", " \r\n\t ", LinkVerdict::Dead, "expired", ""},
        {200, "", "VIP only", LinkVerdict::UnknownStatus, "page-not-recognised", ""},
        {200, "X-Premium: 1\r\n", "VIP only", LinkVerdict::Unavailable, "premium-only", ""},
        // Two later rules match: the earlier, whose groups fill name and size, decides.
        {200, "", "<h1>a.zip</h1>" + far + "12 MB, 3 files left", LinkVerdict::Ok, "", "a.zip"},
        {200, "", "<h1>a.zip</h1> no size, 3 files left", LinkVerdict::UnknownStatus, "temporarily", ""},
        {200, "", "<H1>b.zip</H1>", LinkVerdict::UnknownStatus, "taken-down", "b.zip"},
        // An earlier rule's words far behind a later rule's match still decide.
        {200, "", "<h1>a.zip</h1> 1 KB" + far + "file was removed", LinkVerdict::Dead, "deleted", ""},
        {200, "", far + "caf", LinkVerdict::UnknownStatus, "page-not-recognised", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        const PageAnswer answer{c.status, "https://t.example/f", c.headers, c.body};
        const RuleVerdict verdict = evaluateHoster(hoster, answer);
        const RuleVerdict expected = evaluateHoster(alone, answer);
        EXPECT_EQ(verdict.verdict, c.verdict);
        EXPECT_EQ(verdict.reason, c.reason);
        EXPECT_EQ(verdict.fileName, c.name);
        EXPECT_EQ(verdict.verdict, expected.verdict);
        EXPECT_EQ(verdict.reason, expected.reason);
        EXPECT_EQ(verdict.evidence, expected.evidence);
        EXPECT_EQ(verdict.fileName, expected.fileName);
        EXPECT_EQ(verdict.fileSize, expected.fileSize);
    }
}

// An API may write its members in any order, and any blanks: the JSON tests and the name and size
// paths read the answer by member names.
TEST(HosterEvaluationTest, JsonTestsAndPathsReadAnAnswerWhateverItsMemberOrder) {
    const Hoster hoster = hosterOf(R"j(
        {"when": {"json": {"$.result.status": "(?i)offline|deleted"}}, "then": "dead", "reason": "deleted"},
        {"when": {"json": {"$.result.status": "online", "$.result.premium": "true"}}, "then": "unavailable", "reason": "premium-only"},
        {"when": {"json": {"$.result.status": "online"}}, "then": "ok", "name_from": "$.result.name", "size_from": "$.result.size"},
        {"when": {"json": {"$.files[1].state": "[0-9]+"}}, "then": "ok", "name_from": "$.files[1].name", "size_from": "$.files[1].size"},
        {"when": {"json": {"$.result": ".*"}}, "then": "unknown", "reason": "temporarily"})j");
    struct Case {
        std::string body;
        LinkVerdict verdict;
        std::string reason, name;
        std::optional<std::int64_t> size;
        std::string evidence;
    };
    const std::vector<Case> cases = {
        {R"j({"result": {"status": "online", "name": "clip.mp4", "size": 1234567}})j", LinkVerdict::Ok, "",
         "clip.mp4", 1234567,
         "Test Host: file found \u2014 answer says '$.result.status = online' (rules unconfirmed)"},
        {R"j({"result": {"size": "1234567", "name": "clip.mp4", "status": "online"}})j", LinkVerdict::Ok, "",
         "clip.mp4", 1234567, ""},
        {"{ \"result\" :\n {\"size\":\"1.5 GB\" , \"status\":\"online\",\"name\":\"a \\u0026 b.zip\"} }",
         LinkVerdict::Ok, "", "a & b.zip", 1610612736, ""},
        // A name or size the answer lacks stays empty; the verdict stands.
        {R"j({"result": {"status": "online"}})j", LinkVerdict::Ok, "", "", std::nullopt, ""},
        {R"j({"result": {"status": "online", "name": 42, "size": "big"}})j", LinkVerdict::Ok, "", "42",
         std::nullopt, ""},
        {R"j({"result": {"name": "clip.mp4", "status": "OFFLINE"}})j", LinkVerdict::Dead, "deleted", "",
         std::nullopt,
         "Test Host: deleted \u2014 answer says '$.result.status = OFFLINE' (rules unconfirmed)"},
        {R"j({"result": {"premium": true, "status": "online"}})j", LinkVerdict::Unavailable, "premium-only",
         "", std::nullopt, ""},
        // The value must match as a whole: "online" is not "not online".
        {R"j({"result": {"status": "not online"}})j", LinkVerdict::UnknownStatus, "page-not-recognised", "",
         std::nullopt, ""},
        // A test on an object never holds, a path to a missing member neither.
        {R"j({"result": {"state": "online"}})j", LinkVerdict::UnknownStatus, "page-not-recognised", "",
         std::nullopt, ""},
        {R"j({"files": [{"state": 1}, {"size": 7, "name": "b.txt", "state": 2}]})j", LinkVerdict::Ok, "",
         "b.txt", 7, "Test Host: file found \u2014 answer says '$.files[1].state = 2' (rules unconfirmed)"},
        {R"j({"files": [{"state": 1}]})j", LinkVerdict::UnknownStatus, "page-not-recognised", "",
         std::nullopt, ""},
        {R"j({"result": "busy"})j", LinkVerdict::UnknownStatus, "temporarily", "", std::nullopt, ""},
        // Not JSON (or cut short by max_bytes): no JSON test holds.
        {R"j({"result": {"status": "online", "name": "clip.mp4")j", LinkVerdict::UnknownStatus,
         "page-not-recognised", "", std::nullopt, ""},
        {"<html>status: online</html>", LinkVerdict::UnknownStatus, "page-not-recognised", "", std::nullopt,
         ""},
        {"", LinkVerdict::UnknownStatus, "page-not-recognised", "", std::nullopt, ""},
        {std::string(100000, '[') + std::string(100000, ']'), LinkVerdict::UnknownStatus,
         "page-not-recognised", "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 100));
        const RuleVerdict verdict =
            evaluateHoster(hoster, PageAnswer{200, "https://t.example/api", "", c.body});
        expectJudged(verdict, c);
    }
}

// A rule may test the page's patterns and its JSON together; both must hold, and a JSON path
// finds its name before a pattern's group does.
TEST(HosterEvaluationTest, JsonTestsHoldTogetherWithTheOtherTests) {
    const Hoster hoster = hosterOf(R"j(
        {"when": {"status": 200, "body": "\"v\":(?P<name>[0-9]+)", "json": {"$.ok": "true"}}, "then": "ok", "name_from": "$.name"},
        {"when": {"status": 200, "body": "\"v\":(?P<name>[0-9]+)"}, "then": "unknown", "reason": "temporarily"})j");
    const auto judge = [&](int status, const std::string& body) {
        return evaluateHoster(hoster, PageAnswer{status, "", "", body});
    };
    EXPECT_EQ(judge(200, R"j({"ok":true,"v":1,"name":"n.zip"})j").fileName, "n.zip");
    EXPECT_EQ(judge(200, R"j({"ok":true,"v":1})j").fileName, "1");
    EXPECT_EQ(judge(200, R"j({"ok":false,"v":1})j").reason, "temporarily");
    EXPECT_EQ(judge(500, R"j({"ok":true,"v":1})j").reason, "page-not-recognised");
}

TEST(JsonPathTest, PathsAreDollarThenMembersAndIndexes) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"$", true},       {"$.a", true},   {"$.a.b[0]", true}, {"$[2].x", true},
        {"$.a-b_c", true}, {"a.b", false},  {"$a", false},      {"$.", false},
        {"$..a", false},   {"$.a[", false}, {"$.a[x]", false},  {"$.a[-1]", false},
        {"$.a[*]", false}, {"$.*", false},  {"$.a]", false},    {"$[99999999999]", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseJsonPath(text).has_value(), valid);
    }
}

TEST(HosterEvaluationTest, EvidenceIsShortAndPrintable) {
    const Hoster hoster =
        hosterOf(R"j({"when": {"body": "gone[^!]*"}, "then": "dead", "reason": "deleted"})j");
    const std::string body = "gone\r\n\x1b[31m" + std::string(100000, 'z');
    const RuleVerdict verdict = evaluateHoster(hoster, PageAnswer{200, "", "", body});
    EXPECT_LE(verdict.evidence.size(), MaxEvidenceBytes);
    EXPECT_EQ(verdict.evidence.find('\x1b'), std::string::npos);
    EXPECT_EQ(verdict.evidence.find('\n'), std::string::npos);
    EXPECT_EQ(verdict.evidence.rfind("Test Host: deleted \u2014 page says 'gone [31mzzz", 0), 0u)
        << verdict.evidence;
    // However long the match, the evidence still says whether the rules are confirmed.
    EXPECT_TRUE(verdict.evidence.ends_with(" (rules unconfirmed)")) << verdict.evidence;
    Hoster confirmed = hoster;
    confirmed.confirmed = "2026-12-15";
    EXPECT_TRUE(evaluateHoster(confirmed, PageAnswer{200, "", "", body})
                    .evidence.ends_with(" (rules confirmed 2026-12-15)"));
}

TEST(SizeTextTest, HostsSizesBecomeBytes) {
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
        {"1.5 GB", 1610612736},  {"734 MiB", 769654784},
        {"1,2 GB", 1288490189},  {"12345", 12345},
        {"200 bytes", 200},      {"1,234.5 KB", 1264128},
        {"1.234,5 KB", 1264128}, {"1,234,567 B", 1234567},
        {" 3 kb ", 3072},        {"2 TiB", 2199023255552},
        {"1.5 Gb", 1610612736},  {"", std::nullopt},
        {"GB", std::nullopt},    {"12 parsecs", std::nullopt},
        {"1e9 B", std::nullopt}, {"99999999999 TB", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseSizeText(text), bytes);
    }
}

} // namespace
} // namespace bvlc
