#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/hoster_rule_loading.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/text/text_decoding.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {
namespace {

// The minimal file of the format's documentation, which must load as it stands.
const std::string MinimalFile = R"json({
  "format": 1,
  "hosters": [
    {
      "name": "Example Files",
      "hosts": ["files.example", "*.files.example"],
      "check": { "request": "page", "max_bytes": 262144 },
      "rules": [
        { "when": { "status": [404, 410] },                       "then": "dead",        "reason": "deleted" },
        { "when": { "final_url": "/error\\?code=" },              "then": "dead",        "reason": "deleted" },
        { "when": { "body": "(?i)file (was|has been) (deleted|removed)" }, "then": "dead", "reason": "deleted" },
        { "when": { "body": "(?i)copyright|dmca" },               "then": "dead",        "reason": "abuse" },
        { "when": { "header": "(?i)^set-cookie: fnf=deleted" },    "then": "dead",        "reason": "deleted" },
        { "when": { "body": "(?i)premium users only" },           "then": "unavailable", "reason": "premium-only" },
        { "when": { "body": "(?i)maintenance" },                  "then": "try later",   "reason": "temporarily" },
        { "when": { "body": "<h1 class=\"name\">(?P<name>[^<]+)</h1>.*?Size: (?P<size>[0-9.,]+ ?[KMGT]?i?B)" }, "then": "ok" }
      ]
    }
  ]
})json";

// One hoster around the given rule (or with the given check), for the schema cases.
std::string withRule(const std::string& rule, const std::string& check = R"j({ "request": "page" })j") {
    return R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["x.example"], "check": )j" + check +
           R"j(, "rules": [)j" + rule + "]}]}";
}

TEST(HosterRuleFileTest, TheDocumentedMinimalFileLoads) {
    const RuleFileResult file = parseRuleText(MinimalFile, "example.json");
    ASSERT_FALSE(file.error) << *file.error;
    ASSERT_EQ(file.hosters.size(), 1u);
    const Hoster& hoster = file.hosters[0];
    EXPECT_EQ(hoster.name, "Example Files");
    EXPECT_EQ(hoster.request, RequestKind::Page);
    EXPECT_EQ(hoster.maxBytes, 262144u);
    EXPECT_EQ(hoster.rules.size(), 8u);
    EXPECT_EQ(hoster.rules[0].when.statuses.size(), 2u);
    EXPECT_EQ(hoster.rules[5].then, LinkVerdict::Unavailable);
    EXPECT_EQ(hoster.rules[6].then, LinkVerdict::TryLater);
    EXPECT_EQ(hoster.source, "example.json");
}

TEST(HosterRuleFileTest, TheShippedRulesLoadAndCoverTheSupportedHosts) {
    const RuleFileResult file = parseRuleText(shippedHosterRuleText(), ShippedRulesName);
    ASSERT_FALSE(file.error) << *file.error;
    HosterRuleSet rules;
    for (const Hoster& hoster : file.hosters) {
        EXPECT_FALSE(hoster.confirmed.empty()) << hoster.name;
        rules.add(hoster);
    }
    for (const char* host :
         {"rapidgator.net", "rg.to", "mega.nz", "drive.google.com", "1fichier.com", "nitroflare.com",
          "turbobit.net", "katfile.com", "ddownload.com", "filefactory.com"}) {
        SCOPED_TRACE(host);
        EXPECT_NE(rules.findForHost(host), nullptr);
    }
}

// The built-in hoster named `name`, or a test failure.
const Hoster* shippedHoster(const RuleFileResult& file, std::string_view name) {
    const auto found = std::find_if(file.hosters.begin(), file.hosters.end(),
                                    [name](const Hoster& hoster) { return hoster.name == name; });
    EXPECT_NE(found, file.hosters.end()) << name;
    return found == file.hosters.end() ? nullptr : &*found;
}

RuleVerdict judgePage(const Hoster& hoster, const std::string& content, const std::string& footer) {
    const std::string page = "<html><body>" + content + footer + "</body></html>";
    return evaluateHoster(hoster, {200, "https://h.example/f", "", page});
}

// Live file pages carry "Copyright", "DMCA" and "Report abuse" in their footers: only a page that
// says the file was taken down for them is dead for abuse.
TEST(HosterRuleFileTest, TheShippedRulesCallAPageDeadForAbuseOnlyWhenItSaysSo) {
    const RuleFileResult file = parseRuleText(shippedHosterRuleText(), ShippedRulesName);
    ASSERT_FALSE(file.error) << *file.error;
    const std::string footer = "<footer>&copy; 2026 &middot; <a href=\"/copyright\">Copyright policy</a> "
                               "<a href=\"/dmca\">DMCA</a> <a href=\"/report\">Report abuse</a></footer>";
    struct Case {
        const char* hoster;
        std::string livePage; // what the hoster's ok rules recognise
    };
    const std::vector<Case> cases = {
        {"1fichier", "<form method=\"post\" id=\"f1\">Download file</form>"},
        {"Turbobit", "<span class=\"file-title\">clip.mp4</span> (12 MB)"},
        {"Katfile", "<input name=\"fname\" value=\"clip.mp4\"> (12 MB)"},
        {"DDownload", "<input name=\"fname\" value=\"clip.mp4\"> [12 MB]"},
        {"FileFactory", "<div id=\"file_name\"><h2>clip.mp4</h2></div>"},
    };
    const std::vector<std::string> takenDown = {
        "<p>This file has been removed because of a copyright complaint.</p>",
        "<p>The file was deleted following a DMCA notice</p>",
        "<p>Due to a DMCA complaint the file has been disabled</p>",
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoster);
        const Hoster* hoster = shippedHoster(file, c.hoster);
        ASSERT_NE(hoster, nullptr);
        const RuleVerdict live = judgePage(*hoster, c.livePage, footer);
        EXPECT_EQ(live.verdict, LinkVerdict::Ok) << live.evidence;
        for (const std::string& notice : takenDown) {
            SCOPED_TRACE(notice);
            const RuleVerdict gone = judgePage(*hoster, notice, footer);
            EXPECT_EQ(gone.verdict, LinkVerdict::Dead) << gone.evidence;
            EXPECT_EQ(gone.reason, "abuse");
        }
    }
}

// A live page may name maintenance in a link or a notice of a later date; only a page that says
// the site is in maintenance now asks to try later.
TEST(HosterRuleFileTest, TheShippedRulesTryLaterOnlyForMaintenanceUnderWay) {
    const RuleFileResult file = parseRuleText(shippedHosterRuleText(), ShippedRulesName);
    ASSERT_FALSE(file.error) << *file.error;
    const std::string footer = "<footer><a href=\"/status\">Maintenance</a> &middot; Planned maintenance on "
                               "Sunday</footer>";
    struct Case {
        const char* hoster;
        std::string livePage;
    };
    const std::vector<Case> cases = {
        {"1fichier", "<form method=\"post\" id=\"f1\">Download file</form>"},
        {"Katfile", "<input name=\"fname\" value=\"clip.mp4\"> (12 MB)"},
        {"DDownload", "<input name=\"fname\" value=\"clip.mp4\"> [12 MB]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoster);
        const Hoster* hoster = shippedHoster(file, c.hoster);
        ASSERT_NE(hoster, nullptr);
        EXPECT_EQ(judgePage(*hoster, c.livePage, footer).verdict, LinkVerdict::Ok);
        for (const char* notice : {"The site is down for maintenance.", "We are currently in maintenance",
                                   "Maintenance mode: back soon"}) {
            SCOPED_TRACE(notice);
            const RuleVerdict verdict = judgePage(*hoster, std::string("<p>") + notice + "</p>", footer);
            EXPECT_EQ(verdict.verdict, LinkVerdict::TryLater) << verdict.evidence;
            EXPECT_EQ(verdict.reason, "maintenance");
        }
    }
}

TEST(HosterRuleFileTest, AFaultyFileIsNamedWithThePlaceAndTheFault) {
    struct Case {
        std::string text;
        std::string message; // after "bad.json: "
    };
    const std::vector<Case> cases = {
        {"{\n  \"format\": 1,\n  \"hosters\": [,]\n}", "line 3, column 15: syntax error"},
        {"", "line 1, column 1: syntax error"},
        {std::string(100, '['), "line 1, column 65: nested deeper than 64 levels"},
        {R"j({"format": 2, "hosters": []})j", "/format: must be 1"},
        {R"j({"format": 1, "hosters": [], "extra": 1})j", "/extra: unknown key"},
        {R"j({"format": 1})j", "/: missing key \"hosters\""},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": "x.example", "rules": []}]})j",
         "/hosters/0/hosts: must be a list of host names"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["a/b"], "rules": []}]})j",
         "/hosters/0/hosts/0: must be a host name"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["x.example", "*.1"], "rules": []}]})j",
         "/hosters/0/hosts/1: must be a host name, not an IP address or a number"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["127.0.0.1"], "rules": []}]})j",
         "/hosters/0/hosts/0: must be a host name, not an IP address or a number"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["[::1]"], "rules": []}]})j",
         "/hosters/0/hosts/0: must be a host name, not an IP address or a number"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["0x7f000001"], "rules": []}]})j",
         "/hosters/0/hosts/0: must be a host name, not an IP address or a number"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["*.10.0.0.1"], "rules": []}]})j",
         "/hosters/0/hosts/0: must be a host name, not an IP address or a number"},
        {R"j({"format": 1, "hosters": [{"name": "", "hosts": ["x"], "rules": []}]})j",
         "/hosters/0/name: must not be empty"},
        {withRule(R"j({"when": {}, "then": "gone"})j"), "/hosters/0/rules/0/then: must be one of ok, dead"},
        {withRule(R"j({"when": {}, "then": "dead", "reason": "vanished"})j"),
         "/hosters/0/rules/0/reason: \"vanished\" is not a known reason"},
        {withRule(R"j({"when": {"body": "(unclosed"}, "then": "dead"})j"),
         "/hosters/0/rules/0/when/body: pattern does not compile: missing )"},
        {withRule(R"j({"when": {"body": "((((((((((a{1000}){1000}){1000})))))))"}, "then": "dead"})j"),
         "/hosters/0/rules/0/when/body: pattern does not compile"},
        {withRule(R"j({"when": {"body": ")j" + std::string(5000, 'a') + R"j("}, "then": "dead"})j"),
         "/hosters/0/rules/0/when/body: pattern longer than 4096 characters"},
        {withRule(R"j({"when": {"title": "(?P<who>x)"}, "then": "ok"})j"),
         "/hosters/0/rules/0/when/title: named group \"who\": only name and size are known"},
        {withRule(R"j({"when": {"status": "5xx"}, "then": "dead"})j"),
         "/hosters/0/rules/0/when/status: a status range is written \"500-599\""},
        {withRule(R"j({"when": {"status": [200, 700]}, "then": "dead"})j"),
         "/hosters/0/rules/0/when/status/1: statuses run from 100 to 599"},
        {withRule(R"j({"when": {"colour": "red"}, "then": "dead"})j"),
         "/hosters/0/rules/0/when/colour: unknown key"},
        {withRule(R"j({"when": {"json": {"status": "online"}}, "then": "ok"})j"),
         "/hosters/0/rules/0/when/json/status: is not a JSON path such as \"$.result.status\""},
        {withRule(R"j({"when": {"json": {}}, "then": "ok"})j"),
         "/hosters/0/rules/0/when/json: must be an object of JSON paths"},
        {withRule(R"j({"when": {"json": ["$.status"]}, "then": "ok"})j"),
         "/hosters/0/rules/0/when/json: must be an object of JSON paths"},
        {withRule(R"j({"when": {"json": {"$.size": "(?P<size>[0-9]+)"}}, "then": "ok"})j"),
         "/hosters/0/rules/0/when/json/$.size: named group \"size\": a JSON test takes no groups"},
        {withRule(R"j({"when": {"json": {"$.a": "(x"}}, "then": "ok"})j"),
         "/hosters/0/rules/0/when/json/$.a: pattern does not compile"},
        {withRule(R"j({"when": {}, "then": "ok", "name_from": "$.files[x].name"})j"),
         "/hosters/0/rules/0/name_from: must be a JSON path"},
        {withRule(R"j({"when": {}, "then": "ok", "size_from": 3})j"),
         "/hosters/0/rules/0/size_from: must be a string"},
        {withRule(R"j({"when": {}, "then": "ok"})j", R"j({"request": "page", "max_bytes": 0})j"),
         "/hosters/0/check/max_bytes: must be a whole number from 1 to 16777216"},
        {withRule(R"j({"when": {}, "then": "ok"})j",
                  R"j({"request": "api", "url": "https://x/{id}", "id": "[a-z]+"})j"),
         "/hosters/0/check/id: needs a group that takes the id"},
        {withRule(R"j({"when": {}, "then": "ok"})j",
                  R"j({"request": "api", "url": "https://x/", "id": "([a-z]+)"})j"),
         "/hosters/0/check/url: must hold {id}"},
        {withRule(R"j({"when": {}, "then": "ok"})j", R"j({"request": "post"})j"),
         "/hosters/0/check/request: must be head, page or api"},
        {R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["x"], "rules": [{"when": {}, "then": "ok"}]},
                                      {"name": "X", "hosts": ["y"], "rules": [{"when": {}, "then": "ok"}]}]})j",
         "/hosters/1/name: a hoster of this name is in the file already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        const RuleFileResult file = parseRuleText(c.text, "bad.json");
        ASSERT_TRUE(file.error);
        EXPECT_TRUE(file.hosters.empty());
        EXPECT_EQ(file.error->rfind("bad.json: " + c.message, 0), 0u) << *file.error;
    }
}

// Patterns whose counted repeats compile to large programs: each fits its own cap, thousands of
// them took minutes and gigabytes to load and to match.
std::string costlyRules(std::string_view name, std::string_view host, std::size_t count) {
    std::string rules;
    for (std::size_t i = 0; i < count; ++i)
        rules += std::string(i == 0 ? "" : ",") + R"j({"when": {"body": "(?:[a-z]{1,99}[0-9]{1,99}){1,9}z)j" +
                 std::to_string(i) + R"j("}, "then": "dead"})j";
    return R"j({"format": 1, "hosters": [{"name": ")j" + std::string(name) + R"j(", "hosts": [")j" +
           std::string(host) + R"j("], "rules": [)j" + rules + "]}]}";
}

std::size_t ruleIndexIn(const std::string& message) {
    const std::size_t at = message.find("/rules/");
    return at == std::string::npos ? std::string::npos : std::stoul(message.substr(at + 7));
}

TEST(HosterRuleFileTest, AHosterWhoseRulesCompileTooLargeIsRefusedAtTheRuleThatCrossesTheLimit) {
    const RuleFileResult file = parseRuleText(costlyRules("Costly", "costly.example", 5000), "costly.json");
    ASSERT_TRUE(file.error);
    EXPECT_TRUE(file.hosters.empty());
    EXPECT_NE(file.error->find("costly.json: /hosters/0/rules/"), std::string::npos) << *file.error;
    EXPECT_NE(file.error->find("the hoster's rules compile to more than 250000 instructions, the limit for "
                               "one hoster"),
              std::string::npos)
        << *file.error;
    EXPECT_LT(ruleIndexIn(*file.error), 100u) << "compiling stops where the limit is crossed";
}

TEST(HosterRuleFileTest, RulesTogetherOverTheWholeLimitRefuseTheFileThatCrossesIt) {
    test::TempEnvironment env;
    const auto folder = env.root() / "hosters";
    std::filesystem::create_directories(folder);
    // Each file's hoster stays under the limit for one; together they pass the limit for all.
    RuleFileResult one = parseRuleText(costlyRules("Probe", "probe.example", 1), "probe.json");
    ASSERT_FALSE(one.error) << *one.error;
    ASSERT_GT(one.cost, 0u);
    const std::size_t perHoster = MaxHosterRuleCost / one.cost;
    const std::size_t files = MaxTotalRuleCost / (perHoster * one.cost) + 2;
    for (std::size_t i = 0; i < files; ++i) {
        const std::string index = std::to_string(100 + i);
        std::ofstream(folder / ("f" + index + ".json"))
            << costlyRules("Costly " + index, "c" + index + ".example", perHoster);
    }
    const RuleLoadResult loaded = loadHosterRules(folder, {});
    EXPECT_LE(loaded.cost, MaxTotalRuleCost);
    ASSERT_FALSE(loaded.errors.empty());
    EXPECT_NE(loaded.errors[0].find("the limit for all rules together"), std::string::npos)
        << loaded.errors[0];
    EXPECT_NE(loaded.errors[0].find(".json: /hosters/0/rules/"), std::string::npos) << loaded.errors[0];
    EXPECT_NE(loaded.rules->findForHost("c100.example"), nullptr); // the files before it stay
    EXPECT_NE(loaded.rules->findForHost("rg.to"), nullptr);
}

TEST(HosterRuleFileTest, TheShippedRulesCostAFractionOfTheLimit) {
    const RuleLoadResult loaded = loadHosterRules({}, {});
    ASSERT_TRUE(loaded.errors.empty());
    EXPECT_GT(loaded.cost, 0u);
    EXPECT_LT(loaded.cost, MaxTotalRuleCost / 4) << loaded.cost;
    std::printf("shipped rules cost %zu of %zu\n", loaded.cost, MaxTotalRuleCost);
}

// A message goes to a terminal, the log and a status bar: it names the place, quotes little and
// is valid UTF-8 whatever the file holds.
TEST(HosterRuleFileTest, MessagesNameThePlaceQuoteLittleAndAreValidUtf8) {
    struct Case {
        std::string text;
        std::string start; // after "bad.json: "
        std::string holds;
    };
    const std::string huge(4 * 1024 * 1024 - 100, 'a');
    const std::vector<Case> cases = {
        {"{\"format\": 1,\n \"hosters\": 1e999}", "line 2, column 13: ", "number overflow"},
        {"{\"format\": 1, \"hosters\": [{\"name\": \"b\xFF\xFEroken\"}]}", "line 1, column ", "UTF-8"},
        {"{\"format\": 1, \"hosters\": [{\"name\": \"" + huge, "line 1, column ", "last read: '\"aaaa"},
        {"{\"format\": 1, \"hosters\": [{\"n\xC3\": 1}]}", "line 1, column ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const RuleFileResult file = parseRuleText(c.text, "bad.json");
        ASSERT_TRUE(file.error);
        EXPECT_EQ(file.error->rfind("bad.json: " + c.start, 0), 0u) << *file.error;
        EXPECT_NE(file.error->find(c.holds), std::string::npos) << *file.error;
        EXPECT_TRUE(isValidUtf8(*file.error)) << *file.error;
        EXPECT_LE(file.error->size(), 300u) << file.error->substr(0, 400);
        EXPECT_EQ(file.error->find('\n'), std::string::npos);
    }
}

TEST(HosterRuleFileTest, AFileOverTheSizeLimitIsRefusedUnread) {
    test::TempEnvironment env;
    const auto path = env.root() / "huge.json";
    std::ofstream(path) << std::string(MaxRuleFileBytes + 1, ' ');
    const RuleFileResult file = readRuleFile(path);
    ASSERT_TRUE(file.error);
    EXPECT_EQ(*file.error, path.string() + ": larger than 4 MiB, not read");
    EXPECT_NE(readRuleFile(env.root() / "missing.json").error->find("cannot be read"), std::string::npos);
}

TEST(HosterRuleFileTest, UserFilesComeAfterTheShippedOnesAndABadOneIsSkipped) {
    test::TempEnvironment env;
    const auto folder = userRulesFolder(env.dataHome().string() + "/Brantevo/BvLC/");
    std::filesystem::create_directories(folder);
    const std::string replacement =
        R"j({"format": 1, "hosters": [{"name": "Turbobit", "hosts": ["mine.example"],
        "rules": [{"when": {}, "then": "ok"}]}]})j";
    std::ofstream(folder / "a-replaces.json") << replacement;
    std::ofstream(folder / "b-broken.json") << "{";
    std::ofstream(folder / "c-readme.txt") << "not a rule file";
    const auto extra = env.root() / "extra.json";
    std::ofstream(extra) << MinimalFile;

    const RuleLoadResult loaded = loadHosterRules(folder, {extra});
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0].rfind((folder / "b-broken.json").string() + ": line 1, column 2:", 0), 0u)
        << loaded.errors[0];
    const HosterRuleSet& rules = *loaded.rules;
    EXPECT_EQ(rules.findForHost("turbobit.net"), nullptr); // replaced, in its place
    ASSERT_NE(rules.findForHost("mine.example"), nullptr);
    EXPECT_EQ(rules.findForHost("mine.example")->name, "Turbobit");
    ASSERT_NE(rules.findForHost("www.files.example"), nullptr);
    EXPECT_EQ(rules.findForHost("www.files.example")->name, "Example Files");
    EXPECT_NE(rules.findForHost("rg.to"), nullptr);
    EXPECT_TRUE(loadHosterRules(env.root() / "no-such-folder", {}).errors.empty());
}

TEST(HosterRuleSetTest, HostsMatchWholeOrAsSubdomainsIgnoringCase) {
    HosterRuleSet rules;
    Hoster wide;
    wide.name = "Wide";
    wide.hosts = {"*.example"};
    Hoster exact;
    exact.name = "Exact";
    exact.hosts = {"files.example", "*.cdn.files.example"};
    rules.add(wide);
    rules.add(exact);
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"files.example", "Exact"},
        {"FILES.Example", "Exact"},
        {"a.cdn.files.example", "Exact"},
        {"www.files.example", "Wide"},
        {"example", nullptr},
        {"notexample", nullptr},
        {"cdn.files.example", "Wide"},
        {"", nullptr},
    };
    for (const auto& [host, expected] : cases) {
        SCOPED_TRACE(host);
        const Hoster* found = rules.findForHost(host);
        if (expected) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, expected);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
    EXPECT_EQ(rules.findForLink("https://www.files.example:8443/x?y")->name, "Wide");
}

} // namespace
} // namespace bvlc
