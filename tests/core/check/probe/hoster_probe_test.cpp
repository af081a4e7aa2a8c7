#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/verdict/link_verdict.h"
#include "support/fake_file_host.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"
#include "support/rule_check_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t GiB = 1024 * MiB;

std::vector<LinkItem> check(const std::vector<std::string>& links,
                            std::shared_ptr<const HosterRuleSet> rules) {
    return test::checkWithRules(links, std::move(rules), 4, 20s);
}

struct Case {
    const char* path;
    LinkVerdict verdict;
    const char* reason;
    std::string fileName;
    std::int64_t fileSize;
    const char* evidencePart; // the evidence holds this
};

class HosterProbeTest : public ::testing::Test {
protected:
    test::NetworkTestEnvironment m_env;
    test::FakeFileHost m_host;
};

TEST_F(HosterProbeTest, PageRulesGiveVerdictReasonNameSizeAndEvidence) {
    const std::vector<Case> cases = {
        {"/file/alive", LinkVerdict::Ok, "", "holiday-video.mkv", GiB * 3 / 2, "Fake Files: file found"},
        {"/file/deleted", LinkVerdict::Dead, "deleted", "", 0,
         "deleted \u2014 page says 'file has been deleted' (rules confirmed"},
        {"/file/abuse", LinkVerdict::Dead, "abuse", "", 0, "taken down for abuse \u2014 page says 'DMCA'"},
        {"/file/premium", LinkVerdict::Unavailable, "premium-only", "", 0, "premium users only"},
        {"/file/maintenance", LinkVerdict::TryLater, "temporarily", "", 0, "maintenance"},
        {"/file/moved", LinkVerdict::Dead, "deleted", "", 0, "/error?code=404"},
        {"/file/gone", LinkVerdict::Dead, "deleted", "", 0, "status 410"},
        {"/file/cookie", LinkVerdict::Dead, "deleted", "", 0, "Set-Cookie: fnf=deleted"},
        {"/file/challenge", LinkVerdict::Blocked, "bot-check", "", 0, "cf-mitigated: challenge"},
        {"/file/unknown", LinkVerdict::UnknownStatus, "page-not-recognised", "", 0,
         "page not recognised \u2014 status 200"},
        {"/file/latin1", LinkVerdict::Ok, "", "caf\u00E9-cr\u00E8me.zip", 734 * MiB, "file found"},
        {"/file/huge", LinkVerdict::Ok, "", "huge.iso", 50 * MiB, "file found"},
        {"/file/bomb", LinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "page not recognised"},
        {"/download/report", LinkVerdict::Ok, "", "r\u00E9sum\u00E9 2026.pdf", 4096, "Content-Disposition"},
    };
    std::vector<std::string> links;
    for (const Case& c : cases)
        links.push_back(m_host.url(c.path));
    const std::vector<LinkItem> rows = check(links, test::ruleSetOf(m_host.ruleFile()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const LinkItem& row = rows[i];
        EXPECT_EQ(linkVerdict(row), cases[i].verdict) << row.evidence;
        EXPECT_EQ(row.reason, cases[i].reason);
        EXPECT_EQ(row.fileName, cases[i].fileName);
        EXPECT_EQ(row.fileSize, cases[i].fileSize);
        EXPECT_NE(row.evidence.str().find(cases[i].evidencePart), std::string::npos) << row.evidence;
        EXPECT_EQ(row.hoster, "Fake Files");
    }
}

// A body that cannot be decoded is a bad answer from the host, not a server error.
TEST_F(HosterProbeTest, APageThatCannotBeDecodedIsABadAnswer) {
    const std::vector<LinkItem> rows =
        check({m_host.url("/file/broken-zstd")}, test::ruleSetOf(m_host.ruleFile()));
    EXPECT_EQ(rows[0].cause, FailureCause::BadAnswer) << rows[0].evidence;
    EXPECT_EQ(rows[0].result, link_status::ReadFailed);
}

TEST_F(HosterProbeTest, AnApiHosterAsksTheApiWithTheLinksId) {
    const std::vector<LinkItem> rows =
        check({"http://files.fake.example/f/alive1", "http://files.fake.example/f/old2",
               "http://files.fake.example/about"},
              test::ruleSetOf(m_host.ruleFile()));
    EXPECT_EQ(linkVerdict(rows[0]), LinkVerdict::Ok) << rows[0].evidence;
    EXPECT_EQ(rows[0].fileName, "clip.mp4");
    EXPECT_EQ(rows[0].fileSize, 1234567);
    EXPECT_EQ(rows[0].hoster, "Fake API");
    EXPECT_EQ(linkVerdict(rows[1]), LinkVerdict::Dead);
    EXPECT_EQ(rows[1].evidence,
              "Fake API: deleted \u2014 answer says '\"status\":\"offline\"' (rules unconfirmed)");
    EXPECT_EQ(linkVerdict(rows[2]), LinkVerdict::UnknownStatus); // no id: nothing is asked
    EXPECT_EQ(rows[2].evidence, "Fake API: the link holds no file id (rules unconfirmed)");
}

TEST_F(HosterProbeTest, AHugePageOrABombIsCutAtTheLimitAndAHugeNameIsShortened) {
    const std::vector<LinkItem> rows =
        check({m_host.url("/file/huge"), m_host.url("/file/bomb"), m_host.url("/file/long-name")},
              test::ruleSetOf(m_host.ruleFile(MaxPageBytes)));
    // The huge page is asked for up to the limit only; the bomb is cut there.
    EXPECT_LT(m_host.bodyBytesSent(), 40u * 1024 * 1024);
    EXPECT_EQ(linkVerdict(rows[0]), LinkVerdict::Ok);
    EXPECT_EQ(rows[1].reason, "page-not-recognised");
    EXPECT_EQ(linkVerdict(rows[2]), LinkVerdict::Ok);
    EXPECT_EQ(rows[2].fileName, std::string(MaxFileNameBytes - 3, 'n') + "\u2026");
    EXPECT_EQ(rows[2].fileSize, std::llround(1.2 * GiB));
    // A limit that ends inside the name leaves the page unrecognised rather than half read.
    const std::vector<LinkItem> cut =
        check({m_host.url("/file/long-name")}, test::ruleSetOf(m_host.ruleFile(MiB)));
    EXPECT_EQ(cut[0].reason, "page-not-recognised");
}

TEST_F(HosterProbeTest, APageCheckAsksForMaxBytesOnlyAndTakesA206AsThePages200) {
    constexpr std::size_t MaxBytes = 65536;
    const std::vector<LinkItem> rows = check({m_host.url("/file/huge"), m_host.url("/download/report")},
                                             test::ruleSetOf(m_host.ruleFile(MaxBytes)));
    EXPECT_EQ(m_host.bodyBytesSent(), MaxBytes); // not a byte more than the rules read
    EXPECT_EQ(rows[0].result, 200);
    EXPECT_EQ(linkVerdict(rows[0]), LinkVerdict::Ok) << rows[0].evidence;
    EXPECT_EQ(rows[0].fileName, "huge.iso");
    EXPECT_EQ(rows[1].result, 200);
    EXPECT_EQ(rows[1].fileSize, 4096); // the whole file's, from Content-Range
    // A server that ignores the range is cut at the limit as before.
    const std::vector<LinkItem> whole =
        check({m_host.url("/file/huge-whole")}, test::ruleSetOf(m_host.ruleFile(MaxBytes)));
    EXPECT_EQ(whole[0].result, 200);
    EXPECT_EQ(linkVerdict(whole[0]), LinkVerdict::Ok) << whole[0].evidence;
}

// A server that cannot or will not give the page's start for our range is asked once without one;
// what it answers then stands.
TEST_F(HosterProbeTest, ARangeNotAnsweredWithThePagesStartIsAskedForOnceWithout) {
    struct RangeCase {
        const char* path;
        int rangedStatus;   // the answer to a ranged request
        int plainStatus;    // and to one without a range
        std::int32_t shown; // the status the row shows
        LinkVerdict verdict;
    };
    const std::vector<RangeCase> cases = {
        {"/not-satisfiable", 416, 200, 200, LinkVerdict::Ok},
        {"/other-part", 206, 200, 200, LinkVerdict::Ok},
        {"/always-416", 416, 416, 416, LinkVerdict::UnknownStatus},
    };
    test::LoopbackServer server;
    std::map<std::string, int> requests;
    std::map<std::string, int> ranged;
    std::mutex counting;
    for (const RangeCase& c : cases) {
        server.server().Get(c.path, [&, c](const httplib::Request& request, httplib::Response& response) {
            const bool hasRange = request.has_header("Range");
            {
                const std::lock_guard lock(counting);
                ++requests[c.path];
                ranged[c.path] += hasRange ? 1 : 0;
            }
            // Answered here, not by httplib's own range handling.
            const_cast<httplib::Request&>(request).ranges.clear();
            response.status = hasRange ? c.rangedStatus : c.plainStatus;
            if (response.status == 206)
                response.set_header("Content-Range", "bytes 100-199/1000");
            if (response.status == 416)
                response.set_content("Requested range not satisfiable", "text/plain");
            else
                response.set_content("<h1 class=\"name\">part.zip</h1><p>Size: 1 KB</p>", "text/html");
        });
    }
    server.start();
    std::vector<std::string> links;
    for (const RangeCase& c : cases)
        links.push_back(server.urlWithHost("localhost", c.path));
    const std::vector<LinkItem> rows = check(links, test::ruleSetOf(m_host.ruleFile()));
    const std::lock_guard lock(counting); // the server's threads wrote the counts
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(rows[i].result, cases[i].shown);
        EXPECT_EQ(linkVerdict(rows[i]), cases[i].verdict) << rows[i].evidence;
        EXPECT_EQ(requests[cases[i].path], 2);
        EXPECT_EQ(ranged[cases[i].path], 1);
    }
}

TEST_F(HosterProbeTest, OnAHostWithoutRulesAFilePageThatSaysGoneIsSuspect) {
    const std::vector<LinkItem> rows = check({m_host.url("/files/movie.mkv"), m_host.url("/files/setup.zip"),
                                              m_host.url("/file/challenge"), m_host.url("/download/report")},
                                             std::make_shared<HosterRuleSet>());
    EXPECT_EQ(linkVerdict(rows[0]), LinkVerdict::Suspect);
    EXPECT_EQ(rows[0].reason, "page-says-gone");
    EXPECT_NE(rows[0].evidence.str().find("File not found - Plain Host"), std::string::npos)
        << rows[0].evidence;
    EXPECT_EQ(rows[0].result, 200);
    EXPECT_EQ(linkVerdict(rows[1]), LinkVerdict::Ok); // a landing page alone is not suspect
    EXPECT_EQ(rows[1].fileName, "setup.zip");
    EXPECT_EQ(linkVerdict(rows[2]), LinkVerdict::Blocked);
    EXPECT_EQ(rows[2].reason, "bot-check");
    EXPECT_EQ(rows[3].fileName, "r\u00E9sum\u00E9 2026.pdf");
    EXPECT_EQ(rows[3].fileSize, 4096);
    EXPECT_TRUE(rows[3].hoster.empty());
}

} // namespace
} // namespace bvlc
