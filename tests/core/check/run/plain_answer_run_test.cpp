#include "core/check/hosters/header_rules.h"
#include "core/check/run/check_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "recording_observer.h"
#include "support/jumping_clock.h"
#include "support/keep_alive_server.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"
#include "support/rule_check_run.h"
#include "support/unused_port.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a plain HTTP answer of a host without rules comes to: its verdict, reason, stored status,
// the status the server really sent and the evidence that says so.
namespace bvlc {
namespace {

using namespace std::chrono_literals;
using test::emptyAnswer;

class PlainAnswerRunTest : public ::testing::Test {
protected:
    void SetUp() override { fillHeaderRules(); }

    LinkItem check(const std::string& link) {
        CheckOptions options;
        options.timeout = 5s;
        options.maxWait = 10s;
        auto clock = std::make_shared<test::JumpingClock>();
        ProbeServices services = defaultProbeServices();
        services.clock = clock;
        CheckRun run({test::testRow(link)}, options, m_observer, std::move(services));
        test::runWithJumps(run, *clock);
        return run.rows()[0];
    }

    test::NetworkTestEnvironment m_environment;
    test::RecordingObserver m_observer;
};

TEST_F(PlainAnswerRunTest, EachStatusGetsItsOwnVerdictAndSaysWhatTheServerAnswered) {
    struct Case {
        std::string head; // the answer to HEAD; GET gets `get` (the same when empty)
        std::string get;
        LinkVerdict verdict;
        std::string reason;
        std::int32_t status;
        std::int32_t httpStatus;
        std::string evidence; // the start of it
    };
    const std::string bareCloudflare = "Server: cloudflare\r\n";
    const std::vector<Case> cases = {
        {emptyAnswer("200 OK"), "", LinkVerdict::Ok, "", 200, 200, "HTTP 200 OK"},
        {emptyAnswer("204 No Content"), "", LinkVerdict::Dead, "", 404, 204,
         "HTTP 204 No Content \u2014 an empty answer counts as dead"},
        {emptyAnswer("200 OK", bareCloudflare), "", LinkVerdict::Dead, "", 404, 200,
         "HTTP 200 OK \u2014 a Cloudflare answer without any of its usual headers counts as dead"},
        {emptyAnswer("200 OK", bareCloudflare + "Set-Cookie: a=b\r\n"), "", LinkVerdict::Ok, "", 200, 200,
         "HTTP 200 OK"},
        {emptyAnswer("401 Unauthorized"), "", LinkVerdict::Unavailable, "login-required", 401, 401,
         "HTTP 401 Unauthorized"},
        {emptyAnswer("403 Forbidden"), "", LinkVerdict::Blocked, "access-refused", 403, 403,
         "HTTP 403 Forbidden"},
        {emptyAnswer("403 Forbidden", "cf-mitigated: challenge\r\n"), "", LinkVerdict::Blocked, "bot-check",
         403, 403, ""},
        {emptyAnswer("404 Not Found"), "", LinkVerdict::Dead, "", 404, 404, "HTTP 404 Not Found"},
        {emptyAnswer("405 Method Not Allowed"), "", LinkVerdict::UnknownStatus, "", 405, 405,
         "HTTP 405 Method Not Allowed"},
        {emptyAnswer("501 Not Implemented"), "", LinkVerdict::UnknownStatus, "", 501, 501,
         "HTTP 501 Not Implemented"},
        {emptyAnswer("405 Method Not Allowed"), emptyAnswer("200 OK"), LinkVerdict::Ok, "", 200, 200,
         "HTTP 200 OK"},
        {emptyAnswer("410 Gone"), "", LinkVerdict::Dead, "", 410, 410, "HTTP 410 Gone"},
        {emptyAnswer("418 I'm a teapot"), "", LinkVerdict::UnknownStatus, "", 418, 418,
         "HTTP 418 I'm a teapot"},
        {emptyAnswer("429 Too Many Requests", "Retry-After: 3600\r\n"), "", LinkVerdict::TryLater,
         "rate-limited", 429, 429, "host asked to wait"},
        {emptyAnswer("451 Unavailable For Legal Reasons"), "", LinkVerdict::Unavailable, "legal-reasons", 451,
         451, "HTTP 451 Unavailable For Legal Reasons"},
        {emptyAnswer("500 Internal Server Error"), "", LinkVerdict::ServerError, "", 500, 500,
         "HTTP 500 Internal Server Error"},
        {emptyAnswer("503 Service Unavailable"), "", LinkVerdict::ServerError, "", 503, 503,
         "HTTP 503 Service Unavailable"},
        {emptyAnswer("503 Service Unavailable", "Retry-After: 3600\r\n"), "", LinkVerdict::TryLater,
         "rate-limited", 503, 503, "host asked to wait"},
        {emptyAnswer("999 Request Denied"), "", LinkVerdict::UnknownStatus, "", 999, 999, "HTTP 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.substr(0, c.head.find("\r\n")) + " / " + c.get.substr(0, c.get.find("\r\n")));
        test::RawServer server([&c](const std::string& request) {
            const bool head = request.starts_with("HEAD ");
            return test::RawServer::Behaviour{head || c.get.empty() ? c.head : c.get};
        });
        const LinkItem row = check(server.url("/file.zip"));
        EXPECT_EQ(linkVerdict(row), c.verdict);
        EXPECT_EQ(row.reason, c.reason);
        EXPECT_EQ(row.result, c.status);
        EXPECT_EQ(row.httpStatus, c.httpStatus);
        EXPECT_FALSE(row.evidence.empty());
        EXPECT_TRUE(row.evidence.str().starts_with(c.evidence)) << row.evidence;
    }
}

// The words a user reads: a status answered plainly shows its code, the reason follows.
TEST_F(PlainAnswerRunTest, TheWordsOfAPlainAnswerCarryItsReason) {
    LinkItem row = test::testRow("https://a.example/f", 401);
    row.reason = "login-required";
    EXPECT_EQ(rowStatusText(rowStatus(row), 10), "401 unavailable \u2014 login required");
    row.result = 999;
    row.reason.clear();
    EXPECT_EQ(rowStatusText(rowStatus(row), 10), "999 unknown status");
}

TEST_F(PlainAnswerRunTest, AFailureSaysWhereItHappened) {
    const std::string where = "127.0.0.1:" + std::to_string(test::unusedPort());
    const LinkItem refused = check("http://" + where + "/x");
    EXPECT_EQ(refused.cause, FailureCause::ConnectionRefused);
    EXPECT_EQ(refused.httpStatus, 0);
    EXPECT_EQ(refused.evidence, "connection refused by " + where);

    test::RawServer garbage("this is not HTTP\r\n\r\n");
    const LinkItem bad = check(garbage.url("/x"));
    EXPECT_EQ(bad.httpStatus, 0);
    EXPECT_FALSE(bad.evidence.empty());
    EXPECT_NE(bad.evidence.str().find("127.0.0.1:" + std::to_string(garbage.port())), std::string::npos)
        << bad.evidence;
}

// The header rules of old stand for "dead": where a hoster's rules found the file otherwise, the
// stored status does not contradict them; where the rules found it dead, the 404 stays.
TEST_F(PlainAnswerRunTest, AHeaderRuleDoesNotOverruleAHostersVerdict) {
    test::RawServer server([](const std::string& request) {
        const bool gone = request.find("/gone") != std::string::npos;
        return test::RawServer::Behaviour{
            emptyAnswer("200 OK", std::string("Server: cloudflare\r\n") + (gone ? "X-State: gone\r\n" : ""))};
    });
    const std::string local = "http://localhost:" + std::to_string(server.port());
    const auto rules = test::ruleSetOf(R"j({"format": 1, "hosters": [{"name": "Loop", "hosts": ["localhost"],
        "rules": [{"when": {"header": "(?i)^x-state: gone"}, "then": "dead", "reason": "deleted"},
                  {"when": {"status": 200}, "then": "ok"}]}]})j");
    const std::vector<LinkItem> rows =
        test::checkWithRules({local + "/alive", local + "/gone"}, rules, 1, 5s);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(linkVerdict(rows[0]), LinkVerdict::Ok);
    EXPECT_EQ(rows[0].result, 200);
    EXPECT_EQ(linkVerdict(rows[1]), LinkVerdict::Dead);
    EXPECT_EQ(rows[1].result, 404);
    EXPECT_EQ(rows[1].httpStatus, 200);
    EXPECT_TRUE(rows[1].evidence.str().starts_with("Loop: deleted")) << rows[1].evidence;
}

} // namespace
} // namespace bvlc
