#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/link_item.h"
#include "core/check/verdict/link_verdict.h"
#include "support/expected_rows.h"
#include "support/fake_xfilesharing_host.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/rule_check_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using Codes = std::vector<std::string>;

using Expected = test::ExpectedRow;
using test::expectRows;

class XFileSharingFamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.setFound("aaaaaaaaaaa1", "clip.mp4", "1.5 MB");
        m_host.setFound("aaaaaaaaaaa2", "notes.txt", "734 KB");
        m_host.setRemoved("bbbbbbbbbbb1");
        m_host.setSkipped("ccccccccccc1");
        m_host.setPremiumOnly("ddddddddddd1", "big.iso");
    }

    std::vector<LinkItem> check(const std::vector<std::string>& links, const std::string& ruleText,
                                std::size_t jobs = 1) {
        return test::checkWithRules(links, test::ruleSetOf(ruleText), jobs, 10s);
    }

    test::NetworkTestEnvironment m_env;
    test::FakeXFileSharingHost m_host;
};

TEST_F(XFileSharingFamilyTest, AMembersLinksGoToTheMassCheckerInBatchesAndEachRowDecidesItsLink) {
    const std::vector<std::string> links = {
        m_host.link("aaaaaaaaaaa1"),           m_host.link("bbbbbbbbbbb1/old.zip.html"),
        m_host.link("eeeeeeeeeee1"),           m_host.link("ccccccccccc1"),
        m_host.link("aaaaaaaaaaa2.html"),      m_host.link("eeeeeeeeeee2"),
        m_host.origin() + "/?op=registration",
    };
    const std::vector<Expected> expected = {
        {LinkVerdict::Ok, "", "", 1572864, "Fake XFS: file found"},
        {LinkVerdict::Dead, "not-found", "", 0,
         "Fake XFS: not found \u2014 answer says '<td style=\"color:red;\">Not found!</td>' (rules "
         "unconfirmed)"},
        {LinkVerdict::Dead, "not-found", "", 0, "Not found!"},
        {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "does not name id ccccccccccc1"},
        {LinkVerdict::Ok, "", "", 751616, "file found"},
        {LinkVerdict::Dead, "not-found", "", 0, "Not found!"},
        {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "the link holds no file id"},
    };
    for (const std::size_t jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const std::size_t before = m_host.checks().size();
        expectRows(check(links, test::FakeXFileSharingHost::ruleFile(3), jobs), expected);
        std::vector<Codes> checks = m_host.checks();
        checks.erase(checks.begin(), checks.begin() + static_cast<std::ptrdiff_t>(before));
        std::sort(checks.begin(), checks.end());
        // Six links name a code: two full calls of three.
        EXPECT_EQ(checks, (std::vector<Codes>{{"aaaaaaaaaaa1", "bbbbbbbbbbb1", "eeeeeeeeeee1"},
                                              {"ccccccccccc1", "aaaaaaaaaaa2", "eeeeeeeeeee2"}}));
    }
    EXPECT_EQ(m_host.pageRequests(), 0u);
}

TEST_F(XFileSharingFamilyTest, ManyLinksOfAHostGoOutInAsFewCallsAsItsLimitAllows) {
    // More links than the run keeps waiting at once: short batches must not go out between.
    std::vector<std::string> links;
    for (int i = 0; i < 1000; ++i) {
        const std::string number = std::to_string(i);
        links.push_back(m_host.link(std::string(12 - number.size(), 'f') + number));
    }
    for (const std::size_t jobs : {1u, 8u}) {
        SCOPED_TRACE(jobs);
        const std::size_t before = m_host.checks().size();
        const std::vector<LinkItem> rows = check(links, test::FakeXFileSharingHost::ruleFile(100), jobs);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [](const LinkItem& row) { return linkVerdict(row) == LinkVerdict::Dead; }),
                  1000);
        const std::vector<Codes> checks = m_host.checks();
        ASSERT_EQ(checks.size() - before, 10u);
        for (std::size_t call = before; call < checks.size(); ++call)
            EXPECT_EQ(checks[call].size(), 100u);
    }
}

TEST_F(XFileSharingFamilyTest, AHostWithoutItsMassCheckerLeavesEveryLinkUnknownNeverDead) {
    m_host.switchCheckerOff();
    const std::vector<LinkItem> rows = check({m_host.link("aaaaaaaaaaa1"), m_host.link("bbbbbbbbbbb1")},
                                             test::FakeXFileSharingHost::ruleFile(50));
    expectRows(rows, {{LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "status 404"},
                      {LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "status 404"}});
    EXPECT_EQ(m_host.checks().size(), 1u);
}

TEST_F(XFileSharingFamilyTest, AMemberThatReadsFilePagesKnowsTheScriptsWordings) {
    const std::vector<LinkItem> rows = check({m_host.link("aaaaaaaaaaa1"), m_host.link("bbbbbbbbbbb1"),
                                              m_host.link("eeeeeeeeeee1"), m_host.link("ddddddddddd1")},
                                             test::FakeXFileSharingHost::pageRuleFile());
    expectRows(rows, {{LinkVerdict::Ok, "", "clip.mp4", 1572864, "Fake XFS pages: file found"},
                      {LinkVerdict::Dead, "deleted", "", 0, "The file was removed by administrator"},
                      {LinkVerdict::Dead, "not-found", "", 0, "File Not Found"},
                      {LinkVerdict::Unavailable, "premium-only", "", 0, "Premium Users only"}});
    EXPECT_EQ(m_host.pageRequests(), 4u);
    EXPECT_TRUE(m_host.checks().empty());
}

TEST(HosterFamilyFormatTest, AMemberTakesTheFamilysCheckAndRulesAfterItsOwn) {
    const RuleFileResult file = parseRuleText(R"j({
      "format": 1,
      "families": [{"name": "Script", "check": {"request": "page", "max_bytes": 1000},
                    "rules": [{"when": {"body": "gone"}, "then": "dead", "reason": "deleted"}]}],
      "hosters": [
        {"name": "Plain", "family": "Script", "hosts": ["plain.example"]},
        {"name": "Own", "family": "Script", "hosts": ["own.example"], "check": {"max_bytes": 50},
         "rules": [{"when": {"body": "gone for good"}, "then": "dead", "reason": "abuse"}]},
        {"name": "Xfs", "family": "XFileSharing", "hosts": ["xfs.example"], "check": {"max_batch": 10}}
      ]})j",
                                              "family.json");
    ASSERT_FALSE(file.error) << *file.error;
    ASSERT_EQ(file.hosters.size(), 3u);
    EXPECT_EQ(file.families.size(), 1u);
    const Hoster& plain = file.hosters[0];
    EXPECT_EQ(plain.family, "Script");
    EXPECT_EQ(plain.request, RequestKind::Page);
    EXPECT_EQ(plain.maxBytes, 1000u);
    EXPECT_EQ(plain.rules.size(), 1u);
    const Hoster& own = file.hosters[1];
    EXPECT_EQ(own.maxBytes, 50u);
    ASSERT_EQ(own.rules.size(), 2u);
    EXPECT_EQ(own.rules[0].reason, "abuse"); // its own rule first
    EXPECT_EQ(own.rules[1].reason, "deleted");
    const Hoster& xfs = file.hosters[2];
    EXPECT_EQ(xfs.request, RequestKind::Api);
    EXPECT_EQ(xfs.api.maxBatch, 10u);
    EXPECT_EQ(xfs.api.split, AnswerSplit::Rows);
    EXPECT_EQ(xfs.api.item, "{origin}/{id}");
}

TEST(HosterFamilyFormatTest, AFaultInAFamilyOrAMemberIsNamedWithItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"j({"format": 1, "hosters": [{"name": "A", "family": "Nobody", "hosts": ["a.example"]}]})j",
         "/hosters/0/family: no family \"Nobody\" is known"},
        {R"j({"format": 1, "families": [{"name": "F", "rules": [{"when": {}, "then": "gone"}]}], "hosters": []})j",
         "/families/0/rules/0/then: must be one of"},
        {R"j({"format": 1, "families": [{"name": "F", "hosts": ["x"], "rules": []}], "hosters": []})j",
         "/families/0/hosts: unknown key"},
        {R"j({"format": 1, "families": [{"name": "F", "rules": [{"when": {}, "then": "ok"}]},
                                        {"name": "F", "rules": [{"when": {}, "then": "ok"}]}], "hosters": []})j",
         "/families/1/name: a family of this name is in the file already"},
        {R"j({"format": 1, "hosters": [{"name": "A", "family": "XFileSharing", "hosts": ["a.example"],
              "check": {"max_batch": 5000}}]})j",
         "/hosters/0/check/max_batch: must be a whole number from 1 to 1000"},
        {R"j({"format": 1, "hosters": [{"name": "A", "hosts": ["a.example"], "closed": "2020",
              "rules": [{"when": {}, "then": "ok"}]}]})j",
         "/hosters/0/rules: a closed service is asked nothing"},
        {R"j({"format": 1, "hosters": [{"name": "A", "hosts": ["a.example"], "check": {"request": "api",
              "url": "https://x/{ids}", "id": "(x)", "max_batch": 2, "per_id": {"rows": "<tr>"}}, "rules": [{"when": {}, "then": "ok"}]}]})j",
         "/hosters/0/check/per_id/rows: needs a group that takes the id"},
        {R"j({"format": 1, "hosters": [{"name": "A", "hosts": ["a.example"], "check": {"request": "api",
              "url": "https://x/{id}", "id": "(x)", "item": "{origin}/{id}"}, "rules": [{"when": {}, "then": "ok"}]}]})j",
         "/hosters/0/check/item: belongs to a request with {ids}"},
        {R"j({"format": 1, "hosters": [{"name": "A", "hosts": ["a.example"], "check": {"request": "api",
              "url": "https://x/{ids}", "id": "(x)", "max_batch": 2, "item": "{origin}", "per_id": {"rows": "(x)"}},
              "rules": [{"when": {}, "then": "ok"}]}]})j",
         "/hosters/0/check/item: must hold {id}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RuleFileResult file = parseRuleText(c.text, "bad.json");
        ASSERT_TRUE(file.error);
        EXPECT_TRUE(file.hosters.empty());
        EXPECT_EQ(file.error->rfind(std::string("bad.json: ") + c.message, 0), 0u) << *file.error;
    }
}

TEST(ClosedServiceTest, ALinkOfAClosedServiceIsDeadAtOnceWithoutARequest) {
    test::NetworkTestEnvironment env;
    test::LoopbackServer server;
    std::atomic<int> requests{0};
    server.server().Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        response.set_content("parked domain", "text/html");
    });
    server.start();
    const std::vector<LinkItem> rows = test::checkWithRules(
        {server.urlWithHost("localhost", "/file/abc"), server.urlWithHost("localhost", "/?d=XYZ")},
        test::ruleSetOf(R"({"format": 1, "hosters": [{"name": "Gone Files", "hosts": ["localhost"],
                             "closed": "on 2023-03-31"}]})"),
        1, 10s);
    ASSERT_EQ(rows.size(), 2u);
    for (const LinkItem& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(linkVerdict(row), LinkVerdict::Dead);
        EXPECT_EQ(row.reason, "service-closed");
        EXPECT_EQ(row.evidence, "Gone Files: service closed: localhost closed on 2023-03-31");
        EXPECT_EQ(row.hoster, "Gone Files");
    }
    EXPECT_EQ(requests.load(), 0);
}

} // namespace
} // namespace bvlc
