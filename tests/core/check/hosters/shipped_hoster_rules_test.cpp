#include "core/check/hosters/api_call.h"
#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/shipped_hoster_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One answer per wording each built-in hoster knows, judged by the built-in rules as a run
// judges it.
namespace bvlc {
namespace {

const std::vector<Hoster>& shipped() {
    static const RuleFileResult file = parseRuleText(shippedHosterRuleText(), ShippedRulesName);
    return file.hosters;
}

const Hoster& shippedNamed(std::string_view name) {
    const auto& hosters = shipped();
    const auto found = std::find_if(hosters.begin(), hosters.end(),
                                    [name](const Hoster& hoster) { return hoster.name == name; });
    if (found == hosters.end())
        throw std::runtime_error("no built-in hoster " + std::string(name));
    return *found;
}

struct Expected {
    LinkVerdict verdict;
    std::string reason;
    std::string name;
    std::optional<std::int64_t> size;
};

void expectVerdict(const RuleVerdict& verdict, const Expected& expected) {
    EXPECT_EQ(verdict.verdict, expected.verdict) << verdict.evidence;
    EXPECT_EQ(verdict.reason, expected.reason) << verdict.evidence;
    EXPECT_EQ(verdict.fileName, expected.name);
    EXPECT_EQ(verdict.fileSize, expected.size);
    EXPECT_FALSE(verdict.evidence.empty());
}

// The part of an api hoster's answer about one link, judged as a run judges it.
RuleVerdict judgeApi(const Hoster& hoster, const std::string& link, int status, const std::string& body) {
    const std::optional<std::string> id = apiLinkId(hoster, link);
    EXPECT_TRUE(id) << link;
    if (!id)
        return {};
    if (status < 200 || status > 299)
        return evaluateHoster(hoster, PageAnswer{status, "", "", body});
    const ApiAnswerParts parts = splitApiAnswer(hoster.api, body, {*id});
    EXPECT_FALSE(parts.failure) << *parts.failure;
    EXPECT_TRUE(parts.parts.at(0)) << "the answer does not name " << *id;
    if (parts.failure || !parts.parts.at(0))
        return {};
    return evaluateHoster(hoster, PageAnswer{status, "", "", *parts.parts[0]});
}

TEST(ShippedHosterRulesTest, NitroflareReadsItsApiWhateverTheMembersOrder) {
    const Hoster& hoster = shippedNamed("Nitroflare");
    const std::string link = "https://nitroflare.com/view/ABC123DEF456";
    struct Case {
        int status;
        std::string body;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"status":"online","name":"clip.mp4","size":"1234567","url":"https://nitroflare.com/view/ABC123DEF456/clip.mp4"}}}})j",
         {LinkVerdict::Ok, "", "clip.mp4", 1234567}},
        {200,
         R"j({"result":{"files":{"ABC123DEF456":{"size":"1234567","url":"u","name":"clip.mp4","status":"online"}}},"type":"success"})j",
         {LinkVerdict::Ok, "", "clip.mp4", 1234567}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"name":"x.zip","size":7,"status":"online"}}}})j",
         {LinkVerdict::Ok, "", "x.zip", 7}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"status":"offline"}}}})j",
         {LinkVerdict::Dead, "deleted", "", std::nullopt}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"name":"","status":"Offline"}}}})j",
         {LinkVerdict::Dead, "deleted", "", std::nullopt}},
        {200,
         R"j({"type":"success","result":{"files":{"ABC123DEF456":{"status":"pending"}}}})j",
         {LinkVerdict::UnknownStatus, "page-not-recognised", "", std::nullopt}},
        {429, "", {LinkVerdict::TryLater, "rate-limited", "", std::nullopt}},
        {503, "<html>down</html>", {LinkVerdict::TryLater, "temporarily", "", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        expectVerdict(judgeApi(hoster, link, c.status, c.body), c.expected);
    }
}

} // namespace
} // namespace bvlc
