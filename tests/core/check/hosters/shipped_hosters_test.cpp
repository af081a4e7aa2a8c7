#include "core/check/hosters/api_call.h"
#include "core/check/hosters/closed_service.h"
#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/hoster_rule_loading.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/check/http/url_parts.h"
#include "core/text/ascii_case.h"
#include "support/file_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The built-in hosters beyond the supported-hosts table, checked against answers of their hosts:
// every reason a hoster's own rules can give has an answer here, a family member is asked through
// its family's check, and a closed service answers without a request.
namespace bvlc {
namespace {

using Json = nlohmann::json;

constexpr std::size_t LeastBuiltInHosters = 60;

const HosterRuleSet& builtInRules() {
    static const RuleLoadResult Loaded = loadHosterRules({}, {});
    return *Loaded.rules;
}

// The hosters of check/hosters/shipped/*.json.
std::vector<const Hoster*> furtherHosters() {
    std::vector<const Hoster*> result;
    for (const Hoster& hoster : builtInRules().hosters())
        if (hoster.source != ShippedRulesName && isBuiltInRuleSource(hoster.source))
            result.push_back(&hoster);
    return result;
}

const Hoster* builtInHoster(const std::string& name) {
    for (const Hoster& hoster : builtInRules().hosters())
        if (hoster.name == name)
            return &hoster;
    return nullptr;
}

std::string verdictKey(LinkVerdict verdict, const std::string& reason) {
    return std::to_string(static_cast<int>(verdict)) + "/" + reason;
}

struct Answer {
    std::string hoster;
    std::string link;
    PageAnswer page;
    std::string finalUrl;
    std::string body;
    std::string then;
    std::string reason;
    std::string name;
    std::int64_t size = 0;
};

std::vector<Answer> answers() {
    const Json list = Json::parse(test::readWholeFile(BVLC_SHIPPED_HOSTER_ANSWERS));
    std::vector<Answer> result;
    for (const Json& entry : list) {
        Answer answer;
        answer.hoster = entry.at("hoster");
        answer.link = entry.at("link");
        answer.page.status = entry.at("status");
        answer.finalUrl = entry.value("final_url", answer.link);
        answer.body = entry.at("body");
        answer.then = entry.at("then");
        answer.reason = entry.at("reason");
        answer.name = entry.value("name", "");
        answer.size = entry.value("size", 0);
        result.push_back(std::move(answer));
    }
    return result;
}

TEST(ShippedHostersTest, SixtyHostersAndMoreLoadFromTheBuiltInRulesWithoutAFault) {
    const RuleLoadResult loaded = loadHosterRules({}, {});
    EXPECT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    EXPECT_GE(loaded.rules->hosters().size(), LeastBuiltInHosters);
    for (const ShippedRuleFile& file : shippedHosterRuleFiles())
        EXPECT_FALSE(parseRuleText(file.text, file.name).error) << file.name;
}

TEST(ShippedHostersTest, EverySampleBelongsToItsHosterAndEveryFurtherHosterHasOne) {
    for (const Hoster* hoster : furtherHosters())
        EXPECT_FALSE(hoster->samples.empty()) << hoster->name;
    for (const Hoster& hoster : builtInRules().hosters()) {
        SCOPED_TRACE(hoster.name);
        for (const HosterSample& sample : hoster.samples) {
            const Hoster* found = builtInRules().findForLink(sample.link);
            ASSERT_NE(found, nullptr) << sample.link;
            EXPECT_EQ(found->name, hoster.name) << sample.link;
            if (hoster.request == RequestKind::Api) {
                EXPECT_TRUE(apiLinkId(hoster, sample.link)) << sample.link;
            }
        }
    }
}

TEST(ShippedHostersTest, EachAnswerOfAHostGivesItsVerdictReasonNameAndSize) {
    for (const Answer& answer : answers()) {
        SCOPED_TRACE(answer.hoster + ": " + answer.body.substr(0, 80));
        const Hoster* hoster = builtInHoster(answer.hoster);
        ASSERT_NE(hoster, nullptr);
        EXPECT_EQ(builtInRules().findForLink(answer.link), hoster) << answer.link;
        if (hoster->request == RequestKind::Api) {
            EXPECT_TRUE(apiLinkId(*hoster, answer.link)) << answer.link;
        }
        PageAnswer page = answer.page;
        page.finalUrl = answer.finalUrl;
        page.body = answer.body;
        const RuleVerdict verdict = evaluateHoster(*hoster, page);
        EXPECT_EQ(verdict.verdict, verdictOfWord(answer.then)) << verdict.evidence;
        EXPECT_EQ(verdict.reason, answer.reason) << verdict.evidence;
        EXPECT_EQ(verdict.fileName, answer.name);
        EXPECT_EQ(verdict.fileSize.value_or(0), answer.size);
        EXPECT_TRUE(verdict.evidence.starts_with(answer.hoster + ": ")) << verdict.evidence;
    }
}

TEST(ShippedHostersTest, EveryVerdictAHostersOwnRulesCanGiveHasAnAnswer) {
    std::map<std::string, std::set<std::string>> answered;
    for (const Answer& answer : answers())
        answered[answer.hoster].insert(verdictKey(*verdictOfWord(answer.then), answer.reason));
    for (const Hoster* hoster : furtherHosters()) {
        if (hoster->request == RequestKind::Closed || !hoster->family.empty())
            continue;
        SCOPED_TRACE(hoster->name);
        for (const HosterRule& rule : hoster->rules)
            EXPECT_TRUE(answered[hoster->name].contains(verdictKey(rule.then, rule.reason)))
                << "no answer gives " << rule.reason;
    }
}

TEST(ShippedHostersTest, APageNoRuleKnowsIsNotRecognisedByAnyHosterThatReadsPages) {
    const std::string bland = "<html><head><title>Welcome</title></head><body><p>Share your files. "
                              "Copyright 2026. Report abuse / DMCA.</p></body></html>";
    for (const Hoster& hoster : builtInRules().hosters()) {
        if (hoster.request != RequestKind::Page && hoster.request != RequestKind::Api)
            continue;
        SCOPED_TRACE(hoster.name);
        const RuleVerdict verdict = evaluateHoster(hoster, PageAnswer{200, "https://x.example/", {}, bland});
        // Rapidgator's last word is the header rule kept from of old: a page no other rule knows
        // is dead unless it sets the download cookie.
        const bool lastWordIsTheHeaderRule = hoster.name == "Rapidgator";
        EXPECT_EQ(verdict.verdict, lastWordIsTheHeaderRule ? LinkVerdict::Dead : LinkVerdict::UnknownStatus)
            << verdict.evidence;
        EXPECT_EQ(verdict.reason, lastWordIsTheHeaderRule ? "not-found" : "page-not-recognised");
    }
}

// A mass checker's table as the script answers it.
std::string checkerTable(const std::vector<std::pair<std::string, const char*>>& rows) {
    std::string table =
        "<html><body><table class=\"tbl1\"><tr><th>Link</th><th>Status</th><th>Size</th></tr>";
    for (const auto& [link, size] : rows)
        table += "<tr><td>" + link + "</td>" +
                 (size != nullptr ? "<td style=\"color:green;\">Found</td><td>" + std::string(size) + "</td>"
                                  : std::string("<td style=\"color:red;\">Not found!</td><td></td>")) +
                 "</tr>";
    return table + "</table></body></html>";
}

TEST(ShippedHostersTest, AFamilyMemberAsksItsOwnHostsMassCheckerAndReadsItsRows) {
    std::size_t members = 0;
    for (const Hoster* hoster : furtherHosters()) {
        if (hoster->family != "XFileSharing")
            continue;
        ++members;
        SCOPED_TRACE(hoster->name);
        ASSERT_EQ(hoster->request, RequestKind::Api);
        const std::string host = hoster->hosts.front();
        const std::string live = "https://" + host + "/abc123def456/holiday.zip.html";
        const std::string gone = "https://" + host + "/zzz999yyy888";
        const std::vector<std::string> ids = {*apiLinkId(*hoster, live), *apiLinkId(*hoster, gone)};
        EXPECT_EQ(ids, (std::vector<std::string>{"abc123def456", "zzz999yyy888"}));
        const ApiRequest request = apiRequest(*hoster, ids, linkOrigin(live));
        EXPECT_EQ(request.url, "https://" + host + "/?op=checkfiles");
        EXPECT_EQ(request.body, "op=checkfiles&process=Check+URLs&list=https%3A%2F%2F" + host +
                                    "%2Fabc123def456%0Ahttps%3A%2F%2F" + host + "%2Fzzz999yyy888");
        const std::string table = checkerTable({{"https://" + host + "/abc123def456", "12.5 MB"},
                                                {"https://" + host + "/zzz999yyy888", nullptr}});
        const ApiAnswerParts parts = splitApiAnswer(hoster->api, table, ids);
        ASSERT_FALSE(parts.failure);
        ASSERT_EQ(parts.parts.size(), 2u);
        ASSERT_TRUE(parts.parts[0] && parts.parts[1]);
        const RuleVerdict found = evaluateHoster(*hoster, PageAnswer{200, {}, {}, *parts.parts[0]});
        EXPECT_EQ(found.verdict, LinkVerdict::Ok) << found.evidence;
        EXPECT_EQ(found.fileSize, 13107200);
        const RuleVerdict notFound = evaluateHoster(*hoster, PageAnswer{200, {}, {}, *parts.parts[1]});
        EXPECT_EQ(notFound.verdict, LinkVerdict::Dead) << notFound.evidence;
        EXPECT_EQ(notFound.reason, "not-found");
        const RuleVerdict busy =
            evaluateHoster(*hoster, PageAnswer{503, {}, {}, "<h1>Service Unavailable</h1>"});
        EXPECT_EQ(busy.verdict, LinkVerdict::TryLater);
    }
    EXPECT_GE(members, 20u);
}

TEST(ShippedHostersTest, EachWordingOfTheXFileSharingScriptsPagesGivesItsReason) {
    const Hoster* member = builtInHoster("Clicknupload");
    ASSERT_NE(member, nullptr);
    struct Case {
        const char* page;
        LinkVerdict verdict;
        const char* reason;
        const char* name;
        std::int64_t size;
    };
    const std::vector<Case> cases = {
        {"<div class=\"err\">The file was removed by administrator</div>", LinkVerdict::Dead, "deleted", "",
         0},
        {"<div>The file has been removed because of a copyright violation.</div>", LinkVerdict::Dead, "abuse",
         "", 0},
        {"<div>The file was deleted by its owner</div>", LinkVerdict::Dead, "deleted", "", 0},
        {"<div>The file expired</div>", LinkVerdict::Dead, "expired", "", 0},
        {"<h2>File Not Found</h2><p>The file you were looking for could not be found</p>", LinkVerdict::Dead,
         "not-found", "", 0},
        {"<div>This file is available for Premium Users only</div>", LinkVerdict::Unavailable, "premium-only",
         "", 0},
        {"<form><input type=\"password\" name=\"password\" class=\"myForm\"></form>",
         LinkVerdict::Unavailable, "password", "", 0},
        {"<h1>Site is under maintenance</h1>", LinkVerdict::TryLater, "maintenance", "", 0},
        {"<input type=\"hidden\" name=\"fname\" value=\"holiday.zip\"><h2>Download File</h2><span>(1.5 "
         "GB)</span>",
         LinkVerdict::Ok, "", "holiday.zip", 1610612736},
        {"<input type=\"hidden\" name=\"fname\" value=\"notes.txt\">", LinkVerdict::Ok, "", "notes.txt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string body =
            std::string("<html><body>") + c.page + "<a>Report abuse / DMCA</a></body></html>";
        const RuleVerdict verdict = evaluateHoster(*member, PageAnswer{200, {}, {}, body});
        EXPECT_EQ(verdict.verdict, c.verdict) << verdict.evidence;
        EXPECT_EQ(verdict.reason, c.reason);
        EXPECT_EQ(verdict.fileName, c.name);
        EXPECT_EQ(verdict.fileSize.value_or(0), c.size);
    }
}

TEST(ShippedHostersTest, AClosedServicesLinksAreDeadNamingTheHostAndWhenItClosed) {
    std::size_t closed = 0;
    for (const Hoster* hoster : furtherHosters()) {
        if (hoster->request != RequestKind::Closed)
            continue;
        ++closed;
        SCOPED_TRACE(hoster->name);
        EXPECT_FALSE(hoster->closed.empty());
        for (const HosterSample& sample : hoster->samples) {
            const RuleVerdict verdict = closedServiceVerdict(*hoster, sample.link);
            EXPECT_EQ(verdict.verdict, LinkVerdict::Dead);
            EXPECT_EQ(verdict.reason, "service-closed");
            EXPECT_EQ(verdict.evidence, hoster->name +
                                            ": service closed: " + asciiLower(getUrlHost(sample.link)) +
                                            " closed " + hoster->closed);
        }
    }
    EXPECT_GE(closed, 10u);
}

} // namespace
} // namespace bvlc
