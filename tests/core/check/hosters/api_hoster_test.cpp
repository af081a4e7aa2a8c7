#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/link_item.h"
#include "core/check/verdict/link_verdict.h"
#include "support/expected_rows.h"
#include "support/fake_availability_api.h"
#include "support/jumping_clock.h"
#include "support/network_isolation.h"
#include "support/rule_check_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using Ids = std::vector<std::string>;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

using Expected = test::ExpectedRow;
using test::expectRows;

class ApiHosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_api.setOnline("up1", "clip.mp4", 1234567);
        m_api.setOnline("up2", "album.zip", 42);
        m_api.setOffline("gone1");
    }

    std::vector<LinkItem> check(const std::vector<std::string>& links, const std::string& ruleText,
                                std::size_t jobs = 1) {
        return test::checkWithRules(links, test::ruleSetOf(ruleText), jobs, 10s);
    }

    test::NetworkTestEnvironment m_env;
    test::FakeAvailabilityApi m_api;
};

TEST_F(ApiHosterTest, LinksOfABatchingHosterShareCallsAndEachGetsItsOwnVerdict) {
    const std::vector<std::string> links = {
        "http://batch.fake.example/f/up1",  "http://batch.fake.example/f/gone1",
        "http://batch.fake.example/f/lost", "http://batch.fake.example/f/up2",
        "http://batch.fake.example/about", // names no id: nothing is asked for it
    };
    const std::vector<Expected> expected = {
        {LinkVerdict::Ok, "", "clip.mp4", 1234567, "Batch API: file found"},
        {LinkVerdict::Dead, "deleted", "", 0,
         "Batch API: deleted \u2014 answer says '\"status\":\"offline\"' (rules unconfirmed)"},
        {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "the API answer does not name id lost"},
        {LinkVerdict::Ok, "", "album.zip", 42, "file found"},
        {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "the link holds no file id"},
    };
    for (const std::size_t jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const std::size_t before = m_api.calls().size();
        expectRows(check(links, m_api.ruleFile(), jobs), expected, "Batch API");
        std::vector<Ids> calls = m_api.calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        std::sort(calls.begin(), calls.end());
        EXPECT_EQ(calls, (std::vector<Ids>{{"lost", "up2"}, {"up1", "gone1"}}));
    }
}

TEST_F(ApiHosterTest, AHosterMayTakeOneIdPerCallOrReadALinePerIdOfAPostsAnswer) {
    const std::vector<LinkItem> single =
        check({"http://one.fake.example/d/up1", "http://one.fake.example/d/gone1",
               "http://one.fake.example/d/lost"},
              m_api.ruleFile());
    expectRows(single,
               {{LinkVerdict::Ok, "", "clip.mp4", 1234567, "Object API: file found"},
                {LinkVerdict::Dead, "deleted", "", 0, "Object API: deleted"},
                {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "does not name id lost"}},
               "Object API");
    EXPECT_EQ(m_api.calls(), (std::vector<Ids>{{"up1"}, {"gone1"}, {"lost"}}));

    const std::vector<LinkItem> lines =
        check({"http://lines.fake.example/get/gone1", "http://lines.fake.example/get/up1",
               "http://lines.fake.example/get/lost", "http://lines.fake.example/get/up2"},
              m_api.ruleFile());
    expectRows(lines,
               {{LinkVerdict::Dead, "deleted", "", 0,
                 "Lines API: deleted \u2014 answer says '|offline|' (rules unconfirmed)"},
                {LinkVerdict::Ok, "", "clip.mp4", 1234567, "file found"},
                {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "does not name id lost"},
                {LinkVerdict::Ok, "", "album.zip", 42, "file found"}},
               "Lines API");
    const std::vector<Ids> calls = m_api.calls();
    EXPECT_EQ(std::vector<Ids>(calls.begin() + 3, calls.end()),
              (std::vector<Ids>{{"gone1", "up1", "lost"}, {"up2"}}));
}

TEST_F(ApiHosterTest, ACallThatFailsGivesEveryRowOfItsBatchTheCallsCause) {
    const std::vector<std::string> links = {"http://batch.fake.example/f/up1",
                                            "http://batch.fake.example/f/gone1"};
    struct Case {
        const char* name;
        std::string address; // replaces the API's address
        std::int32_t status;
        FailureCause cause;
        std::optional<LinkVerdict> decided; // none: the failure stands, as for any link not reached
        const char* reason;
        const char* evidencePart;
    };
    const std::vector<Case> cases = {
        {"no answer", "http://127.0.0.1:1/json", link_status::NoResponse, FailureCause::ConnectionRefused,
         std::nullopt, "", "Batch API: the API call failed"},
        {"a server error, judged by the rules", m_api.url("/busy"), 500, FailureCause::None,
         LinkVerdict::TryLater, "temporarily", "status 500"},
        {"an answer that is not JSON", m_api.url("/garbled"), 200, FailureCause::None,
         LinkVerdict::UnknownStatus, "page-not-recognised", "API answer unreadable: the answer is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LinkItem> rows =
            check(links, replaced(m_api.ruleFile(), m_api.url("/json"), c.address));
        ASSERT_EQ(rows.size(), 2u);
        for (const LinkItem& row : rows) {
            EXPECT_EQ(row.result, c.status);
            EXPECT_EQ(row.cause, c.cause);
            EXPECT_EQ(row.decidedVerdict, c.decided) << row.evidence;
            EXPECT_EQ(row.reason, c.reason);
            EXPECT_NE(row.evidence.str().find(c.evidencePart), std::string::npos) << row.evidence;
            EXPECT_EQ(row.hoster, "Batch API");
        }
    }
    // Both ids went out in one call each time the API was reached.
    EXPECT_EQ(m_api.calls(), (std::vector<Ids>{{"up1", "gone1"}, {"up1", "gone1"}}));
}

// A throttled call slows its host's lane once for the whole batch, which then goes out whole
// again; a host that keeps throttling ends the batch's rows as "try later" with the wait asked.
TEST_F(ApiHosterTest, AThrottledCallIsAskedAgainWholeAfterTheWaitTheHostAskedFor) {
    const std::vector<std::string> links = {"http://batch.fake.example/f/up1",
                                            "http://batch.fake.example/f/gone1"};
    struct Case {
        const char* name;
        int throttledCalls;
        std::vector<LinkVerdict> verdicts;
        std::size_t calls;
        const char* evidencePart;
    };
    const std::vector<Case> cases = {
        {"once", 1, {LinkVerdict::Ok, LinkVerdict::Dead}, 2, "2 attempts, waited 1 s"},
        {"every time",
         100,
         {LinkVerdict::TryLater, LinkVerdict::TryLater},
         3,
         "host asked to wait 1 s; 3 attempts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_api.throttleNextCalls(c.throttledCalls);
        const std::size_t before = m_api.calls().size();
        const auto clock = std::make_shared<test::JumpingClock>();
        const std::vector<LinkItem> rows =
            test::checkWithRules(links, test::ruleSetOf(m_api.ruleFile()), 1, 10s, clock);
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].link);
            EXPECT_EQ(linkVerdict(rows[i]), c.verdicts[i]) << rows[i].evidence;
            EXPECT_NE(rows[i].evidence.str().find(c.evidencePart), std::string::npos) << rows[i].evidence;
        }
        const std::vector<Ids> calls = m_api.calls();
        ASSERT_EQ(calls.size() - before, c.calls);
        for (std::size_t call = before; call < calls.size(); ++call)
            EXPECT_EQ(calls[call], (Ids{"up1", "gone1"})) << "each call asks for the whole batch";
        EXPECT_GT(clock->offset(), 500ms) << "the waits passed on the run's clock, not in real time";
        m_api.throttleNextCalls(0);
    }
}

} // namespace
} // namespace bvlc

namespace bvlc {
namespace {

std::string withApiCheck(const std::string& check) {
    return R"j({"format": 1, "hosters": [{"name": "X", "hosts": ["x.example"], "check": )j" + check +
           R"j(, "rules": [{"when": {}, "then": "ok"}]}]})j";
}

TEST(ApiHosterRuleFileTest, AMalformedApiBlockIsNamedWithThePlaceAndTheFault) {
    struct Case {
        std::string check;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"j({"request": "api", "url": "https://x/?f={id}&g={ids}", "id": "(x)"})j",
         "/hosters/0/check/url: {id} (one id per call) and {ids} (a batch) do not mix"},
        {R"j({"request": "api", "url": "https://x/?f={id}", "id": "(x)", "max_batch": 5})j",
         "/hosters/0/check/max_batch: more than one id per call needs {ids} in the url or the body"},
        {R"j({"request": "api", "url": "https://x/?f={ids}", "id": "(x)", "max_batch": 0,
              "per_id": {"lines": "^(?P<id>x)"}})j",
         "/hosters/0/check/max_batch: must be a whole number from 1 to 1000"},
        {R"j({"request": "api", "url": "https://x/?f={ids}", "id": "(x)", "max_batch": 5})j",
         "/hosters/0/check: missing key \"per_id\""},
        {R"j({"request": "api", "url": "https://x/?f={id}", "id": "(x)", "separator": ";"})j",
         "/hosters/0/check/separator: belongs to a request with {ids}"},
        {R"j({"request": "api", "url": "https://x/?f={id}", "id": "(?P<file>x)"})j",
         "/hosters/0/check/id: named group \"file\": only id is known"},
        {R"j({"request": "api", "url": "https://x/?f={id}", "id": "(x)", "method": "PUT"})j",
         "/hosters/0/check/method: must be GET or POST"},
        {R"j({"request": "api", "url": "https://x/", "id": "(x)", "method": "POST"})j",
         "/hosters/0/check: missing key \"body\""},
        {R"j({"request": "api", "url": "https://x/?f={id}", "id": "(x)", "body": "f={id}"})j",
         "/hosters/0/check: \"body\" and \"content_type\" belong to the POST method"},
        {R"j({"request": "api", "url": "https://x/", "id": "(x)", "method": "POST", "body": "f=all"})j",
         "/hosters/0/check/url: must hold {id} or {ids} (or the POST body must)"},
        {R"j({"request": "api", "url": "https://x/{ids}", "id": "(x)", "max_batch": 2,
              "per_id": {"json": "$.files[*]"}})j",
         "/hosters/0/check/per_id/json: a list of entries needs \"id_field\""},
        {R"j({"request": "api", "url": "https://x/{ids}", "id": "(x)", "max_batch": 2,
              "per_id": {"json": "files.*"}})j",
         "/hosters/0/check/per_id/json: must be a path such as \"$.files[*]\" or \"$.result.files.*\""},
        {R"j({"request": "api", "url": "https://x/{ids}", "id": "(x)", "max_batch": 2,
              "per_id": {"json": "$.files[*].data[*]", "id_field": "id"}})j",
         "/hosters/0/check/per_id/json: only member names may lead to the last step"},
        {R"j({"request": "api", "url": "https://x/{ids}", "id": "(x)", "max_batch": 2,
              "per_id": {"json": "$.*", "lines": "(x)"}})j",
         "/hosters/0/check/per_id: needs one of \"json\", \"lines\" and \"rows\""},
        {R"j({"request": "api", "url": "https://x/{ids}", "id": "(x)", "max_batch": 2,
              "per_id": {"lines": "^x"}})j",
         "/hosters/0/check/per_id/lines: needs a group that takes the id"},
        {R"j({"request": "api", "url": "https://x/{ids}", "id": "(x)", "max_batch": 2,
              "per_id": {"lines": "(x)", "id_field": "id"}})j",
         "/hosters/0/check/per_id/id_field: belongs to \"json\""},
        {R"j({"request": "page", "max_batch": 2})j",
         "/hosters/0/check/max_batch: belongs to the api request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        const RuleFileResult file = parseRuleText(withApiCheck(c.check), "bad.json");
        ASSERT_TRUE(file.error);
        EXPECT_TRUE(file.hosters.empty());
        EXPECT_EQ(file.error->rfind("bad.json: " + c.message, 0), 0u) << *file.error;
    }
}

TEST(ApiHosterRuleFileTest, AWellFormedApiBlockIsReadWithItsDefaults) {
    const RuleFileResult file = parseRuleText(
        withApiCheck(R"j({"request": "api", "method": "POST", "url": "https://x/check", "body": "files={ids}",
                          "id": "/f/(?P<id>[a-z]+)", "max_batch": 50,
                          "per_id": {"json": "$.result.files.*"}})j"),
        "good.json");
    ASSERT_FALSE(file.error) << *file.error;
    const ApiCall& api = file.hosters.at(0).api;
    EXPECT_TRUE(api.post);
    EXPECT_TRUE(api.batched);
    EXPECT_EQ(api.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(api.separator, ",");
    EXPECT_EQ(api.maxBatch, 50u);
    EXPECT_EQ(api.split, AnswerSplit::Json);
    EXPECT_EQ(api.jsonPath, (std::vector<std::string>{"result", "files"}));
    EXPECT_TRUE(api.idField.empty());
}

} // namespace
} // namespace bvlc
