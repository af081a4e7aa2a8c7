#include "core/check/check_engine.h"

#include "core/check/header_rules.h"
#include "core/check/link_verdict.h"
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
using test::Row;

// Runs on a clock that jumps over every wait, so that minutes of waiting take no real time.
class HostLanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillHeaderRules();
        options.Jobs = 4;
        options.PerHost = 2;
        options.TickInterval = 20ms;
    }

    std::vector<TLinkItem> Run(std::vector<TLinkItem> rows) {
        TProbeServices services = network.Services();
        services.Clock = clock;
        TCheckRun run(std::move(rows), options, observer, std::move(services));
        const auto start = clock->now();
        test::runWithJumps(run, *clock);
        runTime = clock->now() - start;
        summary = run.Summary();
        return run.Rows();
    }

    // The first wait shown for a row: the wait the run took from its host.
    std::optional<std::string> FirstWaitOf(std::size_t row) const {
        const std::string prefix = std::to_string(row) + ":";
        for (const std::string& wait : observer.waits)
            if (wait.starts_with(prefix))
                return wait.substr(prefix.size());
        return std::nullopt;
    }

    static std::vector<TLinkItem> Rows(const std::string& host, int count) {
        std::vector<TLinkItem> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(Row("http://" + host + "/" + std::to_string(i)));
        return rows;
    }

    test::LogCapture log;
    test::FakeNetwork network;
    test::RecordingObserver observer;
    std::shared_ptr<test::JumpingClock> clock = std::make_shared<test::JumpingClock>();
    TCheckOptions options;
    TRunSummary summary;
    std::chrono::nanoseconds runTime{0};
};

TEST_F(HostLanesTest, AThrottlingHostWaitsAloneWhileTheOthersGoOn) {
    std::vector<TLinkItem> rows{Row("http://slow/a")};
    for (TLinkItem& row : Rows("fast", 8))
        rows.push_back(row);
    network.Script("http://slow/a",
                   {FakeAnswer::Throttled("30"), FakeAnswer::Throttled("30"), FakeAnswer::Status(200)});

    const auto result = Run(rows);

    const Strings probed = network.Probed();
    ASSERT_EQ(probed.size(), 11u);
    // Every link of the other host was asked before the throttled link's second try.
    const auto secondTry = std::find(probed.begin() + 1, probed.end(), "http://slow/a");
    EXPECT_EQ(secondTry - probed.begin(), 9);
    EXPECT_EQ(result[0].Result, 200);
    EXPECT_EQ(result[0].Evidence, "3 attempts, waited 60 s");
    for (std::size_t i = 1; i < result.size(); ++i)
        EXPECT_EQ(result[i].Result, 200);
    EXPECT_EQ(log.Lines()[1], "info|Link check: 200 http://slow/a [unknown] (3 attempts, waited 60 s)");
    EXPECT_EQ(log.Lines()[2], "info|Link check: 200 http://fast/0 [unknown]");
    EXPECT_EQ(FirstWaitOf(0), "30");
    EXPECT_GE(runTime, 60s);
    EXPECT_LT(runTime, 61s);
    EXPECT_EQ(observer.waitingCounts.front(), 1u);
    EXPECT_EQ(observer.waitingCounts.back(), 0u);
    EXPECT_NE(std::find(observer.events.begin(), observer.events.end(), "again 0 0/2"),
              observer.events.end());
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
        fresh.Script("http://h/x", {FakeAnswer::Throttled(c.retryAfter), FakeAnswer::Status(200)});
        TProbeServices services = fresh.Services();
        auto ownClock = std::make_shared<test::JumpingClock>(); // its wall time starts afresh
        services.Clock = ownClock;
        TCheckRun run({Row("http://h/x")}, options, seen, std::move(services));
        test::runWithJumps(run, *ownClock);
        ASSERT_FALSE(seen.waits.empty());
        EXPECT_EQ(seen.waits.front(), "0:" + c.wait);
        EXPECT_EQ(run.Rows()[0].Result, 200);
    }
}

TEST_F(HostLanesTest, TheDefaultBackoffDoublesWhileTheHostKeepsThrottling) {
    network.Script("http://h/x", {FakeAnswer::Throttled(std::nullopt), FakeAnswer::Throttled(std::nullopt),
                                  FakeAnswer::Status(200)});
    const auto result = Run({Row("http://h/x")});
    EXPECT_EQ(result[0].Result, 200);
    EXPECT_EQ(observer.waits, (Strings{"0:1", "0:2"}));
    EXPECT_GE(runTime, 3s);
}

TEST_F(HostLanesTest, AWaitPastTheLongestWaitEndsAsTryLaterAtOnce) {
    options.MaxWait = 2min;
    network.Set("http://h/x", FakeAnswer::Throttled("300"));
    network.Set("http://h/huge", FakeAnswer::Throttled("1000000000000"));
    const auto result = Run({Row("http://h/x"), Row("http://h/huge")});
    EXPECT_EQ(network.Probed().size(), 2u);
    EXPECT_EQ(LinkVerdict(result[0]), TLinkVerdict::TryLater);
    EXPECT_EQ(result[0].Reason, "rate-limited");
    EXPECT_EQ(result[0].Evidence, "host asked to wait 300 s");
    EXPECT_EQ(result[1].Evidence, "host asked to wait 86400 s");
    EXPECT_FALSE(HasFinalStatus(result[0])); // the next run asks again
}

// When one answer asks the whole host for longer than the longest wait, its other links are not
// held for it: those waiting, and those that come later, keep "try later" without a request.
TEST_F(HostLanesTest, AHostAskingForTooLongEndsItsQueueAtOnce) {
    options.Jobs = 1;
    network.Script("http://h/0", {FakeAnswer::Throttled("0"), FakeAnswer::Status(200)});
    network.Set("http://h/1", FakeAnswer::Throttled("600"));
    const auto result = Run({Row("http://h/0"), Row("http://h/1"), Row("http://h/2"), Row("http://other/3")});
    EXPECT_EQ(network.Probed(), (Strings{"http://h/0", "http://h/0", "http://h/1", "http://other/3"}));
    EXPECT_EQ(result[0].Result, 200);
    for (const std::size_t row : {1u, 2u}) {
        EXPECT_EQ(LinkVerdict(result[row]), TLinkVerdict::TryLater);
        EXPECT_EQ(result[row].Evidence, "host asked to wait 600 s");
    }
    EXPECT_EQ(result[3].Result, 200);
    EXPECT_LT(runTime, 1s);
}

TEST_F(HostLanesTest, AHostThatThrottlesForeverEndsWithinTheLongestWait) {
    options.MaxWait = 2min;
    network.Set("http://a/x", FakeAnswer::Throttled("50"));
    network.Set("http://b/y", FakeAnswer::Throttled(std::nullopt));
    const auto result = Run({Row("http://a/x"), Row("http://b/y")});
    for (const TLinkItem& row : result) {
        EXPECT_EQ(LinkVerdict(row), TLinkVerdict::TryLater);
        EXPECT_EQ(row.Reason, "rate-limited");
    }
    EXPECT_EQ(result[0].Evidence, "host asked to wait 50 s; 3 attempts, waited 100 s");
    EXPECT_EQ(result[1].Evidence, "host asked to wait 4 s; 3 attempts, waited 3 s");
    EXPECT_EQ(network.Probed().size(), 6u);
    EXPECT_LE(runTime, 2min);
}

TEST_F(HostLanesTest, AThrottledHostWithAQueueGetsNoBurstWhenTheWaitEnds) {
    options.Jobs = 16;
    options.PerHost = 8;
    std::vector<TLinkItem> rows = Rows("h", 50);
    for (const TLinkItem& row : rows) {
        network.Script(row.Link,
                       {FakeAnswer::Throttled("2").WithDelay(10ms), FakeAnswer::Status(200).WithDelay(10ms)});
    }
    const auto result = Run(rows);
    for (const TLinkItem& row : result)
        EXPECT_EQ(row.Result, 200) << row.Link;
    const std::vector<int> load = network.HostLoadAtStart();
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
         {FakeAnswer::Transient(502), FakeAnswer::Status(200)},
         2,
         200,
         2,
         "2 attempts, waited 1 s"},
        {"reset twice",
         {FakeAnswer::Transient(-3, TFailureCause::ConnectionClosed),
          FakeAnswer::Transient(-3, TFailureCause::ConnectionClosed), FakeAnswer::Status(200)},
         2,
         200,
         3,
         "3 attempts, waited 3 s"},
        {"504 always", {FakeAnswer::Transient(504)}, 2, 504, 3, "3 attempts, waited 3 s"},
        {"503 always, no retries", {FakeAnswer::Transient(503)}, 0, 503, 1, ""},
        {"404", {FakeAnswer::Status(404), FakeAnswer::Status(200)}, 2, 404, 1, ""},
        {"500", {FakeAnswer::Status(500), FakeAnswer::Status(200)}, 2, 500, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeNetwork fresh;
        test::RecordingObserver seen;
        fresh.Script("http://h/x", c.answers);
        TProbeServices services = fresh.Services();
        services.Clock = clock;
        TCheckOptions withRetries = options;
        withRetries.Retries = c.retries;
        TCheckRun run({Row("http://h/x")}, withRetries, seen, std::move(services));
        test::runWithJumps(run, *clock);
        EXPECT_EQ(run.Rows()[0].Result, c.result);
        EXPECT_EQ(fresh.Probed().size(), c.probes);
        EXPECT_EQ(run.Rows()[0].Evidence, c.evidence);
    }
}

TEST_F(HostLanesTest, TheRowShowsWhichRetryRuns) {
    network.Script("http://h/x", {FakeAnswer::Transient(502)});
    Run({Row("http://h/x")});
    EXPECT_EQ(observer.events,
              (Strings{"start 1", "row 0", "again 0 1/2", "again 0 2/2", "done 0 502", "end"}));
    EXPECT_EQ(observer.waits, (Strings{"0:1", "0:2"}));
}

TEST_F(HostLanesTest, APausePerHostSpacesItsRequests) {
    options.HostInterval = 3s;
    options.PerHost = 4;
    std::vector<TLinkItem> rows = Rows("h", 3);
    rows.push_back(Row("http://other/0"));
    const auto result = Run(rows);
    EXPECT_EQ(network.Probed(), (Strings{"http://h/0", "http://other/0", "http://h/1", "http://h/2"}));
    EXPECT_GE(runTime, 6s);
    EXPECT_LT(runTime, 7s);
}

// A MEGA batch is one request of its host: when MEGA throttles it, the lane waits once (not once
// per row, which would double the backoff fifty times over) and the rows go out together again,
// while the other hosts go on.
TEST_F(HostLanesTest, AThrottledMegaBatchSlowsItsLaneOnce) {
    std::vector<TLinkItem> rows;
    Strings megaLinks;
    for (int i = 0; i < 10; ++i) {
        megaLinks.push_back("http://mega/file/" + std::to_string(i));
        rows.push_back(Row(megaLinks.back()));
        network.Script(megaLinks.back(), {FakeAnswer::Throttled(std::nullopt), FakeAnswer::Status(200)});
    }
    for (TLinkItem& row : Rows("fast", 4))
        rows.push_back(row);
    const auto result = Run(rows);
    const std::vector<Strings> requests = network.Requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests.front(), megaLinks);
    EXPECT_EQ(requests.back(), megaLinks); // after the fast host's links
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(result[i].Result, 200);
        EXPECT_EQ(result[i].Evidence, "2 attempts, waited 1 s");
        EXPECT_EQ(FirstWaitOf(i), "1");
    }
    EXPECT_GE(runTime, 1s);
    EXPECT_LT(runTime, 2s);
}

// Rows that wait only for room in their lane give the driver no time to wake at: a probe's end
// wakes it (a time already past would make WaitForActivity return at once, again and again).
TEST_F(HostLanesTest, RowsWaitingForRoomSetNoWakeTime) {
    options.PerHost = 1;
    std::vector<TLinkItem> rows = Rows("h", 3);
    for (const TLinkItem& row : rows)
        network.Set(row.Link, FakeAnswer::Status(200).WithDelay(50ms));
    TProbeServices services = network.Services();
    services.Clock = clock;
    TCheckRun run(std::move(rows), options, observer, std::move(services));
    run.Start();
    EXPECT_EQ(run.InFlightCount(), 1u);
    EXPECT_EQ(run.NextWakeAt(), std::nullopt);
    run.RunToEnd();
    for (const TLinkItem& row : run.Rows())
        EXPECT_EQ(row.Result, 200);
}

// Stop ends a wait of minutes at once, on a clock that does not jump.
TEST_F(HostLanesTest, StopEndsAWaitAtOnce) {
    network.Set("http://h/x", FakeAnswer::Throttled("100"));
    network.Set("http://h/y", FakeAnswer::Status(404));
    TProbeServices services = network.Services();
    services.Clock = clock;
    TCheckRun run({Row("http://h/x"), Row("http://h/y")}, options, observer, std::move(services));
    observer.onRowWaiting = [&](std::size_t) { run.RequestAbort(); };
    const auto start = std::chrono::steady_clock::now();
    run.RunToEnd();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(run.Summary().Aborted);
    EXPECT_EQ(run.Rows()[0], Row("http://h/x")); // left as it was: the next run asks again
}

} // namespace
} // namespace bvlc
