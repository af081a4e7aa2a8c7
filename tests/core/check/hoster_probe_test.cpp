#include "core/check/hoster_evaluation.h"
#include "core/check/hoster_rule_file.h"
#include "core/check/link_verdict.h"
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

std::vector<TLinkItem> Check(const std::vector<std::string>& links,
                             std::shared_ptr<const HosterRuleSet> rules) {
    return test::checkWithRules(links, std::move(rules), 4, 20s);
}

struct Case {
    const char* path;
    TLinkVerdict verdict;
    const char* reason;
    std::string fileName;
    std::int64_t fileSize;
    const char* evidencePart; // the evidence holds this
};

class HosterProbeTest : public ::testing::Test {
protected:
    test::NetworkTestEnvironment env;
    test::FakeFileHost host;
};

TEST_F(HosterProbeTest, PageRulesGiveVerdictReasonNameSizeAndEvidence) {
    const std::vector<Case> cases = {
        {"/file/alive", TLinkVerdict::Ok, "", "holiday-video.mkv", GiB * 3 / 2, "Fake Files: file found"},
        {"/file/deleted", TLinkVerdict::Dead, "deleted", "", 0, "\"file has been deleted\""},
        {"/file/abuse", TLinkVerdict::Dead, "abuse", "", 0, "taken down for abuse: \"DMCA\""},
        {"/file/premium", TLinkVerdict::Unavailable, "premium-only", "", 0, "premium users only"},
        {"/file/maintenance", TLinkVerdict::TryLater, "temporarily", "", 0, "maintenance"},
        {"/file/moved", TLinkVerdict::Dead, "deleted", "", 0, "/error?code=404"},
        {"/file/gone", TLinkVerdict::Dead, "deleted", "", 0, "status 410"},
        {"/file/cookie", TLinkVerdict::Dead, "deleted", "", 0, "Set-Cookie: fnf=deleted"},
        {"/file/challenge", TLinkVerdict::Blocked, "bot-check", "", 0, "cf-mitigated: challenge"},
        {"/file/unknown", TLinkVerdict::UnknownStatus, "page-not-recognised", "", 0,
         "page not recognised: status 200"},
        {"/file/latin1", TLinkVerdict::Ok, "", "caf\u00E9-cr\u00E8me.zip", 734 * MiB, "file found"},
        {"/file/huge", TLinkVerdict::Ok, "", "huge.iso", 50 * MiB, "file found"},
        {"/file/bomb", TLinkVerdict::UnknownStatus, "page-not-recognised", "", 0, "page not recognised"},
        {"/download/report", TLinkVerdict::Ok, "", "r\u00E9sum\u00E9 2026.pdf", 4096, "Content-Disposition"},
    };
    std::vector<std::string> links;
    for (const Case& c : cases)
        links.push_back(host.url(c.path));
    const std::vector<TLinkItem> rows = Check(links, test::ruleSetOf(host.ruleFile()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const TLinkItem& row = rows[i];
        EXPECT_EQ(LinkVerdict(row), cases[i].verdict) << row.Evidence;
        EXPECT_EQ(row.Reason, cases[i].reason);
        EXPECT_EQ(row.FileName, cases[i].fileName);
        EXPECT_EQ(row.FileSize, cases[i].fileSize);
        EXPECT_NE(row.Evidence.find(cases[i].evidencePart), std::string::npos) << row.Evidence;
        EXPECT_EQ(row.Hoster, "Fake Files");
    }
}

TEST_F(HosterProbeTest, AnApiHosterAsksTheApiWithTheLinksId) {
    const std::vector<TLinkItem> rows =
        Check({"http://files.fake.example/f/alive1", "http://files.fake.example/f/old2",
               "http://files.fake.example/about"},
              test::ruleSetOf(host.ruleFile()));
    EXPECT_EQ(LinkVerdict(rows[0]), TLinkVerdict::Ok) << rows[0].Evidence;
    EXPECT_EQ(rows[0].FileName, "clip.mp4");
    EXPECT_EQ(rows[0].FileSize, 1234567);
    EXPECT_EQ(rows[0].Hoster, "Fake API");
    EXPECT_EQ(LinkVerdict(rows[1]), TLinkVerdict::Dead);
    EXPECT_EQ(rows[1].Evidence, "Fake API: deleted: \"\"status\":\"offline\"\"");
    EXPECT_EQ(LinkVerdict(rows[2]), TLinkVerdict::UnknownStatus); // no id: nothing is asked
    EXPECT_EQ(rows[2].Evidence, "Fake API: the link holds no file id");
}

TEST_F(HosterProbeTest, AHugePageOrABombIsCutAtTheLimitAndAHugeNameIsShortened) {
    const std::vector<TLinkItem> rows =
        Check({host.url("/file/huge"), host.url("/file/bomb"), host.url("/file/long-name")},
              test::ruleSetOf(host.ruleFile(MaxPageBytes)));
    // The huge page is asked for up to the limit only; the bomb is cut there.
    EXPECT_LT(host.bodyBytesSent(), 40u * 1024 * 1024);
    EXPECT_EQ(LinkVerdict(rows[0]), TLinkVerdict::Ok);
    EXPECT_EQ(rows[1].Reason, "page-not-recognised");
    EXPECT_EQ(LinkVerdict(rows[2]), TLinkVerdict::Ok);
    EXPECT_EQ(rows[2].FileName, std::string(MaxFileNameBytes - 3, 'n') + "\u2026");
    EXPECT_EQ(rows[2].FileSize, std::llround(1.2 * GiB));
    // A limit that ends inside the name leaves the page unrecognised rather than half read.
    const std::vector<TLinkItem> cut =
        Check({host.url("/file/long-name")}, test::ruleSetOf(host.ruleFile(MiB)));
    EXPECT_EQ(cut[0].Reason, "page-not-recognised");
}

TEST_F(HosterProbeTest, APageCheckAsksForMaxBytesOnlyAndTakesA206AsThePages200) {
    constexpr std::size_t MaxBytes = 65536;
    const std::vector<TLinkItem> rows = Check({host.url("/file/huge"), host.url("/download/report")},
                                              test::ruleSetOf(host.ruleFile(MaxBytes)));
    EXPECT_EQ(host.bodyBytesSent(), MaxBytes); // not a byte more than the rules read
    EXPECT_EQ(rows[0].Result, 200);
    EXPECT_EQ(LinkVerdict(rows[0]), TLinkVerdict::Ok) << rows[0].Evidence;
    EXPECT_EQ(rows[0].FileName, "huge.iso");
    EXPECT_EQ(rows[1].Result, 200);
    EXPECT_EQ(rows[1].FileSize, 4096); // the whole file's, from Content-Range
    // A server that ignores the range is cut at the limit as before.
    const std::vector<TLinkItem> whole =
        Check({host.url("/file/huge-whole")}, test::ruleSetOf(host.ruleFile(MaxBytes)));
    EXPECT_EQ(whole[0].Result, 200);
    EXPECT_EQ(LinkVerdict(whole[0]), TLinkVerdict::Ok) << whole[0].Evidence;
}

// A server that cannot or will not give the page's start for our range is asked once without one;
// what it answers then stands.
TEST_F(HosterProbeTest, ARangeNotAnsweredWithThePagesStartIsAskedForOnceWithout) {
    struct RangeCase {
        const char* path;
        int rangedStatus;   // the answer to a ranged request
        int plainStatus;    // and to one without a range
        std::int32_t shown; // the status the row shows
        TLinkVerdict verdict;
    };
    const std::vector<RangeCase> cases = {
        {"/not-satisfiable", 416, 200, 200, TLinkVerdict::Ok},
        {"/other-part", 206, 200, 200, TLinkVerdict::Ok},
        {"/always-416", 416, 416, 416, TLinkVerdict::UnknownStatus},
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
        links.push_back(server.url(c.path));
    const std::vector<TLinkItem> rows = Check(links, test::ruleSetOf(host.ruleFile()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(rows[i].Result, cases[i].shown);
        EXPECT_EQ(LinkVerdict(rows[i]), cases[i].verdict) << rows[i].Evidence;
        EXPECT_EQ(requests[cases[i].path], 2);
        EXPECT_EQ(ranged[cases[i].path], 1);
    }
}

TEST_F(HosterProbeTest, OnAHostWithoutRulesAFilePageThatSaysGoneIsSuspect) {
    const std::vector<TLinkItem> rows = Check({host.url("/files/movie.mkv"), host.url("/files/setup.zip"),
                                               host.url("/file/challenge"), host.url("/download/report")},
                                              std::make_shared<HosterRuleSet>());
    EXPECT_EQ(LinkVerdict(rows[0]), TLinkVerdict::Suspect);
    EXPECT_EQ(rows[0].Reason, "page-says-gone");
    EXPECT_NE(rows[0].Evidence.find("File not found - Plain Host"), std::string::npos) << rows[0].Evidence;
    EXPECT_EQ(rows[0].Result, 200);
    EXPECT_EQ(LinkVerdict(rows[1]), TLinkVerdict::Ok); // a landing page alone is not suspect
    EXPECT_EQ(rows[1].FileName, "setup.zip");
    EXPECT_EQ(LinkVerdict(rows[2]), TLinkVerdict::Blocked);
    EXPECT_EQ(rows[2].Reason, "bot-check");
    EXPECT_EQ(rows[3].FileName, "r\u00E9sum\u00E9 2026.pdf");
    EXPECT_EQ(rows[3].FileSize, 4096);
    EXPECT_TRUE(rows[3].Hoster.empty());
}

} // namespace
} // namespace bvlc
