#include "core/check/run/check_engine.h"

#include "core/check/hosters/header_rules.h"
#include "core/check/verdict/link_verdict.h"
#include "fake_probes.h"
#include "recording_observer.h"
#include "support/jumping_clock.h"
#include "support/log_capture.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;
using Strings = std::vector<std::string>;
using test::testRow;

// Runs on a clock that jumps over every wait, so that minutes of waiting take no real time.
class HostLanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillHeaderRules();
        m_options.jobs = 4;
        m_options.perHost = 2;
        m_options.tickInterval = 20ms;
    }

    std::vector<LinkItem> Run(std::vector<LinkItem> rows) {
        ProbeServices services = m_network.services();
        services.clock = m_clock;
        CheckRun run(std::move(rows), m_options, m_observer, std::move(services));
        const auto start = m_clock->now();
        test::runWithJumps(run, *m_clock);
        m_runTime = m_clock->now() - start;
        m_summary = run.summary();
        return run.rows();
    }

    // The first wait shown for a row: the wait the run took from its host.
    std::optional<std::string> firstWaitOf(std::size_t row) const {
        const std::string prefix = std::to_string(row) + ":";
        for (const std::string& wait : m_observer.waits)
            if (wait.starts_with(prefix))
                return wait.substr(prefix.size());
        return std::nullopt;
    }

    static std::vector<LinkItem> hostRows(const std::string& host, int count) {
        std::vector<LinkItem> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(testRow("http://" + host + "/" + std::to_string(i)));
        return rows;
    }

    test::LogCapture m_log;
    test::FakeNetwork m_network;
    test::RecordingObserver m_observer;
    std::shared_ptr<test::JumpingClock> m_clock = std::make_shared<test::JumpingClock>();
    CheckOptions m_options;
    RunSummary m_summary;
    std::chrono::nanoseconds m_runTime{0};
};

TEST_F(HostLanesTest, AThrottlingHostWaitsAloneWhileTheOthersGoOn) {
    std::vector<LinkItem> rows{testRow("http://slow/a")};
    for (LinkItem& row : hostRows("fast", 8))
        rows.push_back(row);
    m_network.script("http://slow/a",
                     {FakeAnswer::throttled("30"), FakeAnswer::throttled("30"), FakeAnswer::withStatus(200)});

    const auto result = Run(rows);

    const Strings probed = m_network.probed();
    ASSERT_EQ(probed.size(), 11u);
    // Every link of the other host was asked before the throttled link's second try.
    const auto secondTry = std::find(probed.begin() + 1, probed.end(), "http://slow/a");
    EXPECT_EQ(secondTry - probed.begin(), 9);
    EXPECT_EQ(result[0].result, 200);
    EXPECT_EQ(result[0].evidence, "HTTP 200 OK; 3 attempts, waited 60 s");
    for (std::size_t i = 1; i < result.size(); ++i)
        EXPECT_EQ(result[i].result, 200);
    EXPECT_EQ(m_log.lines()[1], "info|Link check: 200 http://slow/a [unknown] (3 attempts, waited 60 s)");
    EXPECT_EQ(m_log.lines()[2], "info|Link check: 200 http://fast/0 [unknown]");
    EXPECT_EQ(firstWaitOf(0), "30");
    EXPECT_GE(m_runTime, 60s);
    EXPECT_LT(m_runTime, 61s);
    EXPECT_EQ(m_observer.waitingCounts.front(), 1u);
    EXPECT_EQ(m_observer.waitingCounts.back(), 0u);
    EXPECT_NE(std::find(m_observer.events.begin(), m_observer.events.end(), "again 0 0/2"),
              m_observer.events.end());
}

TEST_F(HostLanesTest, RetryAfterFormsSetTheWait) {
    struct Case {
        const char* name;
        std::optional<std::string> retryAfter;
        std::string wait;
    };
    // The fake clock's wall time is Sun, 06 Nov 1994 08:49:37 GMT.
    const Case cases[] = {
        {"seconds", "5", "5"},
        {"HTTP date", "Sun, 06 Nov 1994 08:49:47 GMT", "10"},
        {"missing: the default backoff", std::nullopt, "1"},
        {"junk: the default backoff", "soon", "1"},
        {"negative: the default backoff", "-3", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeNetwork fresh;
        test::RecordingObserver seen;
        fresh.script("http://h/x", {FakeAnswer::throttled(c.retryAfter), FakeAnswer::withStatus(200)});
        ProbeServices services = fresh.services();
        auto ownClock = std::make_shared<test::JumpingClock>(); // its wall time starts afresh
        services.clock = ownClock;
        CheckRun run({testRow("http://h/x")}, m_options, seen, std::move(services));
        test::runWithJumps(run, *ownClock);
        ASSERT_FALSE(seen.waits.empty());
        EXPECT_EQ(seen.waits.front(), "0:" + c.wait);
        EXPECT_EQ(run.rows()[0].result, 200);
    }
}

TEST_F(HostLanesTest, TheDefaultBackoffDoublesWhileTheHostKeepsThrottling) {
    m_network.script("http://h/x", {FakeAnswer::throttled(std::nullopt), FakeAnswer::throttled(std::nullopt),
                                    FakeAnswer::withStatus(200)});
    const auto result = Run({testRow("http://h/x")});
    EXPECT_EQ(result[0].result, 200);
    EXPECT_EQ(m_observer.waits, (Strings{"0:1", "0:2"}));
    EXPECT_GE(m_runTime, 3s);
}

TEST_F(HostLanesTest, AWaitPastTheLongestWaitEndsAsTryLaterAtOnce) {
    m_options.maxWait = 2min;
    m_network.set("http://h/x", FakeAnswer::throttled("300"));
    m_network.set("http://h/huge", FakeAnswer::throttled("1000000000000"));
    const auto result = Run({testRow("http://h/x"), testRow("http://h/huge")});
    EXPECT_EQ(m_network.probed().size(), 2u);
    EXPECT_EQ(linkVerdict(result[0]), LinkVerdict::TryLater);
    EXPECT_EQ(result[0].reason, "rate-limited");
    EXPECT_EQ(result[0].evidence, "host asked to wait 300 s");
    EXPECT_EQ(result[1].evidence, "host asked to wait 86400 s");
    EXPECT_FALSE(hasFinalStatus(result[0])); // the next run asks again
}

// When one answer asks the whole host for longer than the longest wait, its other links are not
// held for it: those waiting, and those that come later, keep "try later" without a request.
TEST_F(HostLanesTest, AHostAskingForTooLongEndsItsQueueAtOnce) {
    m_options.jobs = 1;
    m_network.script("http://h/0", {FakeAnswer::throttled("0"), FakeAnswer::withStatus(200)});
    m_network.set("http://h/1", FakeAnswer::throttled("600"));
    const auto result =
        Run({testRow("http://h/0"), testRow("http://h/1"), testRow("http://h/2"), testRow("http://other/3")});
    EXPECT_EQ(m_network.probed(), (Strings{"http://h/0", "http://h/0", "http://h/1", "http://other/3"}));
    EXPECT_EQ(result[0].result, 200);
    for (const std::size_t row : {1u, 2u}) {
        EXPECT_EQ(linkVerdict(result[row]), LinkVerdict::TryLater);
        EXPECT_EQ(result[row].evidence, "host asked to wait 600 s");
    }
    EXPECT_EQ(result[3].result, 200);
    EXPECT_LT(m_runTime, 1s);
}

TEST_F(HostLanesTest, AHostThatThrottlesForeverEndsWithinTheLongestWait) {
    m_options.maxWait = 2min;
    m_network.set("http://a/x", FakeAnswer::throttled("50"));
    m_network.set("http://b/y", FakeAnswer::throttled(std::nullopt));
    m_network.set("http://c/z", FakeAnswer::throttled("soon\x01"));
    const auto result = Run({testRow("http://a/x"), testRow("http://b/y"), testRow("http://c/z")});
    for (const LinkItem& row : result) {
        EXPECT_EQ(linkVerdict(row), LinkVerdict::TryLater);
        EXPECT_EQ(row.reason, "rate-limited");
    }
    EXPECT_EQ(result[0].evidence, "host asked to wait 50 s; 3 attempts, waited 100 s");
    // Without a wait the host named, the run's own backoff waited: the evidence says so.
    EXPECT_EQ(result[1].evidence, "rate limited without a Retry-After; 3 attempts, waited 3 s");
    // (how long it waited depends on the order the three lanes come due in, which is not the point)
    EXPECT_EQ(
        result[2].evidence.str().rfind(
            "rate limited with a Retry-After that cannot be read (\"soon\\x01\"); 3 attempts, waited ", 0),
        0u)
        << result[2].evidence;
    EXPECT_EQ(m_network.probed().size(), 9u);
    EXPECT_LE(m_runTime, 2min);
}

// The longest wait bounds the whole wait for a host's links, counted from the host's first rate
// limit: neither a host that always throttles nor one that lets each link through after one wait
// holds the run past it, however many links it has, while another host's links go on.
TEST_F(HostLanesTest, TheLongestWaitBoundsTheWholeWaitForAHostsLinks) {
    struct Case {
        const char* name;
        std::vector<FakeAnswer> answers;
        int links;
    };
    const Case cases[] = {
        {"throttles always", {FakeAnswer::throttled("2")}, 10},
        {"throttles once per link", {FakeAnswer::throttled("2"), FakeAnswer::withStatus(200)}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeNetwork fresh;
        test::RecordingObserver seen;
        std::vector<LinkItem> rows = hostRows("h", c.links);
        for (const LinkItem& row : rows)
            fresh.script(row.link, c.answers);
        rows.push_back(testRow("http://other/x"));
        ProbeServices services = fresh.services();
        services.clock = m_clock;
        CheckOptions options = m_options;
        options.maxWait = 20s;
        CheckRun run(std::move(rows), options, seen, std::move(services));
        const auto start = m_clock->now();
        test::runWithJumps(run, *m_clock);
        EXPECT_LE(m_clock->now() - start, 21s);
        const std::vector<LinkItem>& result = run.rows();
        for (int i = 0; i < c.links; ++i) {
            const LinkItem& row = result[static_cast<std::size_t>(i)];
            EXPECT_TRUE(row.result == 200 || linkVerdict(row) == LinkVerdict::TryLater) << row.link;
        }
        EXPECT_EQ(result.back().result, 200);
        EXPECT_NE(
            std::count_if(result.begin(), result.end(),
                          [](const LinkItem& row) { return linkVerdict(row) == LinkVerdict::TryLater; }),
            0);
    }
}

TEST_F(HostLanesTest, AThrottledHostWithAQueueGetsNoBurstWhenTheWaitEnds) {
    m_options.jobs = 16;
    m_options.perHost = 8;
    std::vector<LinkItem> rows = hostRows("h", 50);
    for (const LinkItem& row : rows) {
        m_network.script(row.link, {FakeAnswer::throttled("2").withDelay(10ms),
                                    FakeAnswer::withStatus(200).withDelay(10ms)});
    }
    const auto result = Run(rows);
    for (const LinkItem& row : result)
        EXPECT_EQ(row.result, 200) << row.link;
    const std::vector<int> load = m_network.hostLoadAtStart();
    ASSERT_GT(load.size(), 8u);
    EXPECT_EQ(*std::max_element(load.begin(), load.begin() + 8), 8);
    // After the first answers the host had half its concurrency, or less with later throttles.
    EXPECT_LE(*std::max_element(load.begin() + 8, load.end()), 4);
}

TEST_F(HostLanesTest, TransientFailuresAreAskedAgainAndFinalAnswersAreNot) {
    struct Case {
        const char* name;
        std::vector<FakeAnswer> answers;
        int retries;
        std::int32_t result;
        std::size_t probes;
        std::string evidence;
    };
    const Case cases[] = {
        {"502 once",
         {FakeAnswer::transient(502), FakeAnswer::withStatus(200)},
         2,
         200,
         2,
         "HTTP 200 OK; 2 attempts, waited 1 s"},
        {"reset twice",
         {FakeAnswer::transient(-3, FailureCause::ConnectionClosed),
          FakeAnswer::transient(-3, FailureCause::ConnectionClosed), FakeAnswer::withStatus(200)},
         2,
         200,
         3,
         "HTTP 200 OK; 3 attempts, waited 3 s"},
        {"504 always",
         {FakeAnswer::transient(504)},
         2,
         504,
         3,
         "HTTP 504 Gateway Timeout; 3 attempts, waited 3 s"},
        {"503 always, no retries", {FakeAnswer::transient(503)}, 0, 503, 1, "HTTP 503 Service Unavailable"},
        {"404", {FakeAnswer::withStatus(404), FakeAnswer::withStatus(200)}, 2, 404, 1, "HTTP 404 Not Found"},
        {"500",
         {FakeAnswer::withStatus(500), FakeAnswer::withStatus(200)},
         2,
         500,
         1,
         "HTTP 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeNetwork fresh;
        test::RecordingObserver seen;
        fresh.script("http://h/x", c.answers);
        ProbeServices services = fresh.services();
        services.clock = m_clock;
        CheckOptions withRetries = m_options;
        withRetries.retries = c.retries;
        CheckRun run({testRow("http://h/x")}, withRetries, seen, std::move(services));
        test::runWithJumps(run, *m_clock);
        EXPECT_EQ(run.rows()[0].result, c.result);
        EXPECT_EQ(fresh.probed().size(), c.probes);
        EXPECT_EQ(run.rows()[0].evidence, c.evidence);
    }
}

TEST_F(HostLanesTest, TheRowShowsWhichRetryRuns) {
    m_network.script("http://h/x", {FakeAnswer::transient(502)});
    Run({testRow("http://h/x")});
    EXPECT_EQ(m_observer.events,
              (Strings{"start 1", "row 0", "again 0 1/2", "again 0 2/2", "done 0 502", "end"}));
    EXPECT_EQ(m_observer.waits, (Strings{"0:1", "0:2"}));
}

TEST_F(HostLanesTest, APausePerHostSpacesItsRequests) {
    m_options.hostInterval = 3s;
    m_options.perHost = 4;
    std::vector<LinkItem> rows = hostRows("h", 3);
    rows.push_back(testRow("http://other/0"));
    const auto result = Run(rows);
    EXPECT_EQ(m_network.probed(), (Strings{"http://h/0", "http://other/0", "http://h/1", "http://h/2"}));
    EXPECT_GE(m_runTime, 6s);
    EXPECT_LT(m_runTime, 7s);
}

// A MEGA batch is one request of its host: when MEGA throttles it, the lane waits once (not once
// per row, which would double the backoff fifty times over) and the rows go out together again,
// while the other hosts go on.
TEST_F(HostLanesTest, AThrottledMegaBatchSlowsItsLaneOnce) {
    std::vector<LinkItem> rows;
    Strings megaLinks;
    for (int i = 0; i < 10; ++i) {
        megaLinks.push_back("http://mega/file/" + std::to_string(i));
        rows.push_back(testRow(megaLinks.back()));
        m_network.script(megaLinks.back(),
                         {FakeAnswer::throttled(std::nullopt), FakeAnswer::withStatus(200)});
    }
    for (LinkItem& row : hostRows("fast", 4))
        rows.push_back(row);
    const auto result = Run(rows);
    const std::vector<Strings> requests = m_network.requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests.front(), megaLinks);
    EXPECT_EQ(requests.back(), megaLinks); // after the fast host's links
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(result[i].result, 200);
        EXPECT_EQ(result[i].evidence, "HTTP 200 OK; 2 attempts, waited 1 s");
        EXPECT_EQ(firstWaitOf(i), "1");
    }
    EXPECT_GE(m_runTime, 1s);
    EXPECT_LT(m_runTime, 2s);
}

// Rows that wait only for room in their lane give the driver no time to wake at: a probe's end
// wakes it (a time already past would make waitForActivity return at once, again and again).
TEST_F(HostLanesTest, RowsWaitingForRoomSetNoWakeTime) {
    m_options.perHost = 1;
    std::vector<LinkItem> rows = hostRows("h", 3);
    for (const LinkItem& row : rows)
        m_network.set(row.link, FakeAnswer::withStatus(200).withDelay(50ms));
    ProbeServices services = m_network.services();
    services.clock = m_clock;
    CheckRun run(std::move(rows), m_options, m_observer, std::move(services));
    run.start();
    EXPECT_EQ(run.inFlightCount(), 1u);
    EXPECT_EQ(run.nextWakeAt(), std::nullopt);
    run.runToEnd();
    for (const LinkItem& row : run.rows())
        EXPECT_EQ(row.result, 200);
}

// Stop ends a wait of minutes at once, on a clock that does not jump.
TEST_F(HostLanesTest, StopEndsAWaitAtOnce) {
    m_network.set("http://h/x", FakeAnswer::throttled("100"));
    m_network.set("http://h/y", FakeAnswer::withStatus(404));
    ProbeServices services = m_network.services();
    services.clock = m_clock;
    CheckRun run({testRow("http://h/x"), testRow("http://h/y")}, m_options, m_observer, std::move(services));
    m_observer.onRowWaiting = [&](std::size_t) { run.requestAbort(); };
    const auto start = std::chrono::steady_clock::now();
    run.runToEnd();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(run.summary().aborted);
    EXPECT_EQ(run.rows()[0], testRow("http://h/x")); // left as it was: the next run asks again
}

} // namespace
} // namespace bvlc
