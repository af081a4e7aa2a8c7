#include "core/check/hosters/header_rules.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "recording_observer.h"
#include "support/jumping_clock.h"
#include "support/keep_alive_server.h"
#include "support/network_isolation.h"
#include "support/raw_server.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using test::emptyAnswer;
using test::KeepAliveServer;
using test::testRow;

// Longer than the test program's own time-out: a stop that waited for it would fail the test.
constexpr auto LongerThanTheTest = 600s;

// Bounded by the test program's time-out; the condition is what the test asserts.
void waitFor(const std::function<bool()>& condition) {
    while (!condition())
        std::this_thread::sleep_for(5ms);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

class CurlEngineTest : public ::testing::Test {
protected:
    void SetUp() override { fillHeaderRules(); }

    std::vector<LinkItem> check(std::vector<LinkItem> rows, std::chrono::milliseconds timeout,
                                std::shared_ptr<ProbeEngine> engine = nullptr) {
        CheckOptions options;
        options.timeout = timeout;
        CheckRun run(std::move(rows), options, m_observer, defaultProbeServices(std::move(engine)));
        run.runToEnd();
        return run.rows();
    }

    // One link on a clock that jumps over the run's waits (a rate limit's, a retry's pause).
    LinkItem checkWithJumps(const std::string& link) {
        CheckOptions options;
        options.timeout = 5s;
        auto clock = std::make_shared<test::JumpingClock>();
        ProbeServices services = defaultProbeServices();
        services.clock = clock;
        CheckRun run({testRow(link)}, options, m_observer, std::move(services));
        test::runWithJumps(run, *clock);
        return run.rows()[0];
    }

    test::NetworkTestEnvironment m_environment;
    test::RecordingObserver m_observer;
};

TEST_F(CurlEngineTest, SequentialLinksShareOneConnectionFromRunToRun) {
    KeepAliveServer server([](const std::string&) { return KeepAliveServer::Answer{emptyAnswer("200 OK")}; });
    const auto engine = std::make_shared<CurlProbeEngine>();
    for (const std::string run : {"first", "second"}) {
        const auto rows = check({testRow(server.url("/a?" + run)), testRow(server.url("/b?" + run)),
                                 testRow(server.url("/c?" + run))},
                                5s, engine);
        for (const LinkItem& row : rows)
            EXPECT_EQ(row.result, 200) << row.link;
    }
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(engine->connectionsOpened(), 1u);
}

// The probe follows redirects itself; a HEAD redirect ends by itself, so the next request of the
// chain goes over the same connection.
TEST_F(CurlEngineTest, ARedirectChainOnOneHostKeepsItsConnection) {
    KeepAliveServer server([](const std::string& head) {
        if (startsWith(head, "HEAD /first "))
            return KeepAliveServer::Answer{emptyAnswer("301 Moved Permanently", "Location: /second\r\n")};
        if (startsWith(head, "HEAD /second "))
            return KeepAliveServer::Answer{emptyAnswer("302 Found", "Location: /final\r\n")};
        return KeepAliveServer::Answer{emptyAnswer("200 OK")};
    });
    const auto rows = check({testRow(server.url("/first"))}, 5s);
    EXPECT_EQ(rows[0].result, 200);
    EXPECT_EQ(rows[0].redirects,
              (std::vector<RedirectHop>{{301, server.url("/second")}, {302, server.url("/final")}}));
    EXPECT_EQ(rows[0].evidence, "301 \u2192 302 \u2192 200, 2 redirects");
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.connections(), 1);
}

// A GET after a refused HEAD, and a redirect answered to a GET, have their small bodies read to
// the end rather than cut off, which would close the connection: the next request goes over it.
TEST_F(CurlEngineTest, SmallBodiesAreReadSoThatTheConnectionServesTheNextRequest) {
    KeepAliveServer server([](const std::string& head) {
        if (startsWith(head, "HEAD "))
            return KeepAliveServer::Answer{emptyAnswer("405 Method Not Allowed")};
        if (startsWith(head, "GET /moved "))
            return KeepAliveServer::Answer{
                "HTTP/1.1 302 Found\r\nLocation: /file\r\nContent-Length: 5\r\n\r\nmoved"};
        return KeepAliveServer::Answer{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"};
    });
    const auto engine = std::make_shared<CurlProbeEngine>();
    const auto rows = check(
        {testRow(server.url("/a")), testRow(server.url("/b")), testRow(server.url("/moved"))}, 5s, engine);
    for (const LinkItem& row : rows)
        EXPECT_EQ(row.result, 200) << row.link;
    EXPECT_EQ(rows[2].redirects, (std::vector<RedirectHop>{{302, server.url("/file")}}));
    EXPECT_EQ(server.requests().size(), 7u);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(engine->connectionsOpened(), 1u);
}

// A body announced but never sent changes nothing: the headers were the answer.
TEST_F(CurlEngineTest, AnAnnouncedBodyThatNeverComesLeavesTheAnswerOfTheHeaders) {
    KeepAliveServer server([](const std::string& head) {
        if (startsWith(head, "HEAD "))
            return KeepAliveServer::Answer{emptyAnswer("405 Method Not Allowed")};
        return KeepAliveServer::Answer{"HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\n"};
    });
    const auto rows = check({testRow(server.url("/gone"))}, 500ms);
    EXPECT_EQ(rows[0].result, 404);
    EXPECT_EQ(rows[0].cause, FailureCause::None);
}

// The GET after a late refusal gets what is left of the link's deadline, not a budget of its
// own: with one, its answer (due at 1.3 s) would come in time.
TEST_F(CurlEngineTest, AGetAfterALateHeadRefusalEndsAtTheLinksDeadline) {
    KeepAliveServer server([](const std::string& head) {
        if (startsWith(head, "HEAD "))
            return KeepAliveServer::Answer{emptyAnswer("405 Method Not Allowed"), 600ms};
        return KeepAliveServer::Answer{emptyAnswer("200 OK"), 700ms};
    });
    const auto rows = check({testRow(server.url("/late"))}, 1000ms);
    EXPECT_EQ(rows[0].result, link_status::NoResponse);
    EXPECT_EQ(rows[0].cause, FailureCause::TimedOut);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(startsWith(requests[0], "HEAD /late "));
    EXPECT_TRUE(startsWith(requests[1], "GET /late "));
    EXPECT_EQ(server.maxInFlight(), 1);
}

// An abort and the run's end both cut off a transfer that would hang far beyond the test's
// time-out; the server sees the client leave.
TEST_F(CurlEngineTest, AbortAndDestructionEndAHangingTransferAtOnce) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "aborted");
        KeepAliveServer server([](const std::string&) { return KeepAliveServer::Answer{{}, {}, true}; });
        CheckOptions options;
        options.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(LongerThanTheTest);
        const LinkItem row = testRow(server.url("/hang"));
        auto run = std::make_unique<CheckRun>(std::vector<LinkItem>{row}, options, m_observer);
        run->start();
        waitFor([&] { return server.requests().size() == 1; });
        if (destroy) {
            run.reset();
        } else {
            run->requestAbort();
            while (run->poll())
                run->waitForActivity();
            EXPECT_TRUE(run->summary().aborted);
            EXPECT_EQ(run->rows()[0], row); // probed again by the next run
        }
        waitFor([&] { return server.closedByClient() == 1; });
    }
}

// Over real transfers, the run waits for a throttling host and asks a transient failure again;
// its clock jumps over the waits.
TEST_F(CurlEngineTest, RateLimitsAndTransientFailuresAreAskedAgainAfterTheirWait) {
    struct Case {
        std::string first;
        std::int32_t result;
        FailureCause cause;
        std::size_t requests;
    };
    const Case cases[] = {
        {emptyAnswer("429 Too Many Requests", "Retry-After: 1\r\n"), 200, FailureCause::None, 2},
        {emptyAnswer("503 Service Unavailable", "Retry-After: 1\r\n"), 200, FailureCause::None, 2},
        {emptyAnswer("429 Too Many Requests", "Retry-After: 300\r\n"), 429, FailureCause::RateLimited, 1},
        {emptyAnswer("429 Too Many Requests"), 200, FailureCause::None, 2},
        {emptyAnswer("503 Service Unavailable"), 200, FailureCause::None, 2},
        {emptyAnswer("502 Bad Gateway"), 200, FailureCause::None, 2},
        {"", 200, FailureCause::None, 2}, // the connection closes without an answer
        {emptyAnswer("404 Not Found"), 404, FailureCause::None, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::atomic<int> asked = 0;
        test::RawServer server([&](const std::string&) {
            return test::RawServer::Behaviour{++asked == 1 ? c.first : emptyAnswer("200 OK")};
        });
        const LinkItem row = checkWithJumps(server.url("/busy"));
        EXPECT_EQ(row.result, c.result);
        EXPECT_EQ(row.cause, c.cause);
        EXPECT_EQ(server.requests().size(), c.requests);
        if (c.cause == FailureCause::RateLimited) {
            EXPECT_EQ(linkVerdict(row), LinkVerdict::TryLater);
            EXPECT_EQ(row.evidence, "host asked to wait 300 s");
        }
    }
}

// The probe follows redirects hop by hop; a link asked again starts over at its first address,
// so a throttle or a transient failure met at the end of a redirect is waited for and retried too.
TEST_F(CurlEngineTest, ARedirectedLinkIsAskedAgainFromItsFirstAddress) {
    struct Case {
        const char* name;
        std::string targetFirst; // the target's first answer; 200 after it
        std::string evidence;
    };
    const Case cases[] = {
        {"502 at the target", emptyAnswer("502 Bad Gateway"),
         "302 \u2192 200, 1 redirect; 2 attempts, waited 1 s"},
        {"429 at the target", emptyAnswer("429 Too Many Requests", "Retry-After: 3\r\n"),
         "302 \u2192 200, 1 redirect; 2 attempts, waited 3 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> targetAsked = 0;
        test::RawServer server([&](const std::string& request) {
            if (request.starts_with("HEAD /start "))
                return test::RawServer::Behaviour{emptyAnswer("302 Found", "Location: /target\r\n")};
            return test::RawServer::Behaviour{++targetAsked == 1 ? c.targetFirst : emptyAnswer("200 OK")};
        });
        const LinkItem row = checkWithJumps(server.url("/start"));
        EXPECT_EQ(row.result, 200);
        EXPECT_EQ(row.evidence, c.evidence);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 4u);
        for (std::size_t i = 0; i < requests.size(); ++i)
            EXPECT_TRUE(startsWith(requests[i], i % 2 == 0 ? "HEAD /start " : "HEAD /target "))
                << requests[i];
    }
}

TEST_F(CurlEngineTest, BlanksAreEncodedAndControlCharactersAreNeverSent) {
    KeepAliveServer server([](const std::string&) { return KeepAliveServer::Answer{emptyAnswer("200 OK")}; });
    const auto rows = check({testRow(server.url("/my file.zip?name=a b")), testRow(server.url("/a\nb")),
                             testRow(server.url("/tab\there"))},
                            5s);
    EXPECT_EQ(rows[0].result, 200);
    for (const std::size_t refused : {1u, 2u}) {
        EXPECT_EQ(rows[refused].result, link_status::NoUsableHost);
        EXPECT_EQ(rows[refused].cause, FailureCause::InvalidLink);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(startsWith(requests[0], "HEAD /my%20file.zip?name=a%20b HTTP/1.1\r\n")) << requests[0];
}

} // namespace
} // namespace bvlc
