#include "core/check/check_engine.h"
#include "core/check/curl_probe_engine.h"
#include "core/check/header_rules.h"
#include "core/check/link_verdict.h"
#include "recording_observer.h"
#include "support/keep_alive_server.h"
#include "support/network_isolation.h"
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
using test::EmptyAnswer;
using test::KeepAliveServer;
using test::Row;

// Longer than the test program's own time-out: a stop that waited for it would fail the test.
constexpr auto kLongerThanTheTest = 600s;

// Bounded by the test program's time-out; the condition is what the test asserts.
void WaitFor(const std::function<bool()>& condition) {
    while (!condition())
        std::this_thread::sleep_for(5ms);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

class CurlEngineTest : public ::testing::Test {
protected:
    void SetUp() override { FillHeaderRules(); }

    std::vector<TLinkItem> Check(std::vector<TLinkItem> rows, std::chrono::milliseconds timeout,
                                 std::shared_ptr<TProbeEngine> engine = nullptr) {
        TCheckOptions options;
        options.Timeout = timeout;
        TCheckRun run(std::move(rows), options, observer, DefaultProbeServices(std::move(engine)));
        run.RunToEnd();
        return run.Rows();
    }

    test::NetworkTestEnvironment environment;
    test::RecordingObserver observer;
};

TEST_F(CurlEngineTest, SequentialLinksShareOneConnectionFromRunToRun) {
    KeepAliveServer server([](const std::string&) { return KeepAliveServer::Answer{EmptyAnswer("200 OK")}; });
    const auto engine = std::make_shared<TCurlProbeEngine>();
    for (const std::string run : {"first", "second"}) {
        const auto rows =
            Check({Row(server.url("/a?" + run)), Row(server.url("/b?" + run)), Row(server.url("/c?" + run))},
                  5s, engine);
        for (const TLinkItem& row : rows)
            EXPECT_EQ(row.Result, 200) << row.Link;
    }
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(engine->ConnectionsOpened(), 1u);
}

// The probe follows redirects itself; a HEAD redirect ends by itself, so the next request of the
// chain goes over the same connection.
TEST_F(CurlEngineTest, ARedirectChainOnOneHostKeepsItsConnection) {
    KeepAliveServer server([](const std::string& head) {
        if (StartsWith(head, "HEAD /first "))
            return KeepAliveServer::Answer{EmptyAnswer("301 Moved Permanently", "Location: /second\r\n")};
        if (StartsWith(head, "HEAD /second "))
            return KeepAliveServer::Answer{EmptyAnswer("302 Found", "Location: /final\r\n")};
        return KeepAliveServer::Answer{EmptyAnswer("200 OK")};
    });
    const auto rows = Check({Row(server.url("/first"))}, 5s);
    EXPECT_EQ(rows[0].Result, 200);
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.connections(), 1);
}

// The GET after a late refusal gets what is left of the link's deadline, not a budget of its
// own: with one, its answer (due at 1.3 s) would come in time.
TEST_F(CurlEngineTest, AGetAfterALateHeadRefusalEndsAtTheLinksDeadline) {
    KeepAliveServer server([](const std::string& head) {
        if (StartsWith(head, "HEAD "))
            return KeepAliveServer::Answer{EmptyAnswer("405 Method Not Allowed"), 600ms};
        return KeepAliveServer::Answer{EmptyAnswer("200 OK"), 700ms};
    });
    const auto rows = Check({Row(server.url("/late"))}, 1000ms);
    EXPECT_EQ(rows[0].Result, link_status::NoResponse);
    EXPECT_EQ(rows[0].Cause, TFailureCause::TimedOut);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(StartsWith(requests[0], "HEAD /late "));
    EXPECT_TRUE(StartsWith(requests[1], "GET /late "));
    EXPECT_EQ(server.maxInFlight(), 1);
}

// An abort and the run's end both cut off a transfer that would hang far beyond the test's
// time-out; the server sees the client leave.
TEST_F(CurlEngineTest, AbortAndDestructionEndAHangingTransferAtOnce) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "aborted");
        KeepAliveServer server([](const std::string&) { return KeepAliveServer::Answer{{}, {}, true}; });
        TCheckOptions options;
        options.Timeout = std::chrono::duration_cast<std::chrono::milliseconds>(kLongerThanTheTest);
        const TLinkItem row = Row(server.url("/hang"));
        auto run = std::make_unique<TCheckRun>(std::vector<TLinkItem>{row}, options, observer);
        run->Start();
        WaitFor([&] { return server.requests().size() == 1; });
        if (destroy) {
            run.reset();
        } else {
            run->RequestAbort();
            while (run->Poll())
                run->WaitForActivity();
            EXPECT_TRUE(run->Summary().Aborted);
            EXPECT_EQ(run->Rows()[0], row); // probed again by the next run
        }
        WaitFor([&] { return server.closedByClient() == 1; });
    }
}

TEST_F(CurlEngineTest, ARateLimitIsAskedAgainAfterRetryAfterWhenItFits) {
    struct Case {
        std::string first;
        std::chrono::milliseconds timeout;
        std::int32_t result;
        TFailureCause cause;
        std::size_t requests;
    };
    const Case cases[] = {
        {EmptyAnswer("429 Too Many Requests", "Retry-After: 1\r\n"), 5s, 200, TFailureCause::None, 2},
        {EmptyAnswer("503 Service Unavailable", "Retry-After: 1\r\n"), 5s, 200, TFailureCause::None, 2},
        {EmptyAnswer("429 Too Many Requests", "Retry-After: 30\r\n"), 2s, 429, TFailureCause::RateLimited, 1},
        {EmptyAnswer("429 Too Many Requests"), 2s, 429, TFailureCause::RateLimited, 1},
        {EmptyAnswer("503 Service Unavailable"), 2s, 503, TFailureCause::None, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::atomic<int> asked = 0;
        KeepAliveServer server([&](const std::string&) {
            return KeepAliveServer::Answer{++asked == 1 ? c.first : EmptyAnswer("200 OK")};
        });
        const auto rows = Check({Row(server.url("/busy"))}, c.timeout);
        EXPECT_EQ(rows[0].Result, c.result);
        EXPECT_EQ(rows[0].Cause, c.cause);
        EXPECT_EQ(server.requests().size(), c.requests);
        if (c.cause == TFailureCause::RateLimited) {
            EXPECT_EQ(LinkVerdict(rows[0]), TLinkVerdict::TryLater);
        }
    }
}

TEST_F(CurlEngineTest, BlanksAreEncodedAndControlCharactersAreNeverSent) {
    KeepAliveServer server([](const std::string&) { return KeepAliveServer::Answer{EmptyAnswer("200 OK")}; });
    const auto rows = Check(
        {Row(server.url("/my file.zip?name=a b")), Row(server.url("/a\nb")), Row(server.url("/tab\there"))},
        5s);
    EXPECT_EQ(rows[0].Result, 200);
    for (const std::size_t refused : {1u, 2u}) {
        EXPECT_EQ(rows[refused].Result, link_status::NoUsableHost);
        EXPECT_EQ(rows[refused].Cause, TFailureCause::InvalidLink);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(StartsWith(requests[0], "HEAD /my%20file.zip?name=a%20b HTTP/1.1\r\n")) << requests[0];
}

} // namespace
} // namespace bvlc
