#include "core/check/check_engine.h"

#include "core/check/header_rules.h"
#include "fake_probes.h"
#include "recording_observer.h"
#include "support/log_capture.h"
#include "test_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using test::FakeAnswer;
using Strings = std::vector<std::string>;
using test::Row;

class CheckEngineTest : public ::testing::Test {
protected:
    void SetUp() override { FillHeaderRules(); }

    std::vector<TLinkItem> Run(std::vector<TLinkItem> rows, std::size_t jobs = 1) {
        TCheckOptions options;
        options.Jobs = jobs;
        options.Timeout = timeout;
        options.TickInterval = 20ms;
        TCheckRun run(std::move(rows), options, observer, network.Services());
        observer.onRowStarted = [&](std::size_t index) {
            if (abortAtRow && *abortAtRow == index)
                run.RequestAbort();
        };
        run.RunToEnd();
        summary = run.Summary();
        return run.Rows();
    }

    test::LogCapture log;
    test::FakeNetwork network;
    test::RecordingObserver observer;
    std::chrono::milliseconds timeout = 2s;
    std::optional<std::size_t> abortAtRow;
    TRunSummary summary;
};

TEST_F(CheckEngineTest, ProbesRowsInOrderAndPassesOverFinalOnes) {
    network.Set("http://h/1", FakeAnswer::Status(404));
    network.Set("http://h/3", FakeAnswer::Status(200).WithSize(1234));
    network.Set("http://h/4", FakeAnswer::Status(-1));
    std::vector<TLinkItem> rows{Row("http://h/0", 200), Row("http://h/1", -3), Row("http://h/2", 404),
                                Row("http://h/3"), Row("http://h/4")};
    rows[3].Supported = true;
    rows[4].Unsupported = true;

    const auto result = Run(rows);

    EXPECT_EQ(network.Probed(), (Strings{"http://h/1", "http://h/3", "http://h/4"}));
    EXPECT_EQ(log.Lines(),
              (Strings{"info|Start checking 5 links", "info|Link check: 404 http://h/1 [unknown]",
                       "info|Link check: 200 http://h/3 [host supported]",
                       "info|Link check: -1 http://h/4 [host unsupported]"}));
    EXPECT_EQ(observer.events, (Strings{"start 5", "row 0", "skip 0", "row 1", "done 1 404", "row 2",
                                        "skip 2", "row 3", "done 3 200", "row 4", "done 4 -1", "end"}));
    EXPECT_EQ(result[0], rows[0]);
    EXPECT_EQ(result[2], rows[2]);
    EXPECT_EQ(result[3].FileSize, 1234);
    EXPECT_TRUE(result[3].Supported);
    EXPECT_EQ(result[4].Result, -1);
}

// A rate limit is no verdict on the link: the next run asks again.
TEST_F(CheckEngineTest, RateLimitedRowsAreProbedAgain) {
    std::vector<TLinkItem> rows{Row("http://h/429", 429), Row("http://h/503", 503),
                                Row("http://h/503-limited", 503), Row("http://h/404", 404)};
    rows[2].Cause = TFailureCause::RateLimited;
    const auto result = Run(rows);
    EXPECT_EQ(network.Probed(), (Strings{"http://h/429", "http://h/503-limited"}));
    EXPECT_EQ(result[0].Result, 200);
    EXPECT_EQ(result[2].Cause, TFailureCause::None);
}

TEST_F(CheckEngineTest, AListOfFinalRowsIsSweptWithoutProbes) {
    Run({Row("http://h/0", 200), Row("http://h/1", 302), Row("http://h/2", 503)});
    EXPECT_TRUE(network.Probed().empty());
    EXPECT_EQ(log.Lines(), Strings{"info|Start checking 3 links"});
    EXPECT_EQ(observer.events,
              (Strings{"start 3", "row 0", "skip 0", "row 1", "skip 1", "row 2", "skip 2", "end"}));
}

TEST_F(CheckEngineTest, AnEmptyListOnlyLogsTheStart) {
    Run({});
    EXPECT_EQ(log.Lines(), Strings{"info|Start checking 0 links"});
    EXPECT_EQ(observer.events, (Strings{"start 0", "end"}));
}

TEST_F(CheckEngineTest, AProbeBeyondTheTimeOutLeavesItsInitialValuesAndTheRunGoesOn) {
    timeout = 150ms;
    network.Set("http://h/slow", FakeAnswer::Status(200).WithSize(9).WithDelay(400ms));
    network.Set("http://mega/slow", FakeAnswer::Status(200).WithDelay(400ms));
    network.Set("http://h/after", FakeAnswer::Status(404));

    const auto start = std::chrono::steady_clock::now();
    const auto rows = Run({Row("http://h/slow", -4), Row("http://mega/slow"), Row("http://h/after")});
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(rows[0].Result, link_status::NoResponse);
    EXPECT_EQ(rows[0].FileSize, 0);
    EXPECT_EQ(rows[1].Result, link_status::Unchecked);
    EXPECT_EQ(rows[2].Result, 404);
    EXPECT_GE(elapsed, 300ms); // waited for both slow rows, one after the other
    EXPECT_FALSE(observer.ticks.empty());
}

TEST_F(CheckEngineTest, AProbeThatThrowsLeavesItsInitialValues) {
    network.Set("http://h/1", FakeAnswer::Throwing());
    network.Set("http://mega/2", FakeAnswer::Throwing());
    const auto rows = Run({Row("http://h/1"), Row("http://mega/2"), Row("http://h/3")});
    EXPECT_EQ(rows[0].Result, link_status::NoResponse);
    EXPECT_EQ(rows[1].Result, link_status::Unchecked);
    EXPECT_EQ(rows[2].Result, 200);
    EXPECT_EQ(observer.events.back(), "end");
}

TEST_F(CheckEngineTest, AnAbortWhenRowThreeStartsLeavesItAndTheRestUnchecked) {
    abortAtRow = 3;
    for (int i = 0; i < 6; ++i)
        network.Set("http://h/" + std::to_string(i), FakeAnswer::Status(404));

    std::vector<TLinkItem> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(Row("http://h/" + std::to_string(i)));
    const auto result = Run(rows);

    EXPECT_EQ(result[2].Result, 404);
    EXPECT_EQ(result[3], rows[3]);
    EXPECT_EQ(result[4], rows[4]);
    EXPECT_EQ(result[5], rows[5]);
    EXPECT_EQ(network.Probed().size(), 3u);
    const Strings lines = log.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "info|Link check: 404 http://h/2 [unknown]");
    EXPECT_EQ(lines[4], "warning|Aborted at 2");
    EXPECT_TRUE(summary.Aborted);
    EXPECT_EQ(summary.AbortedAt, 2u);
    EXPECT_EQ(observer.events.back(), "end aborted");
}

TEST_F(CheckEngineTest, AFailureOfTheRunIsLoggedAndEndsItInAnOrderlyWay) {
    observer.onRowFinished = [](std::size_t index) {
        if (index == 1)
            throw std::runtime_error("list changed under the run");
    };
    const auto rows = Run({Row("http://h/0"), Row("http://h/1"), Row("http://h/2")});
    EXPECT_EQ(log.Lines().back(), "error|list changed under the run");
    ASSERT_TRUE(summary.Error);
    EXPECT_EQ(*summary.Error, "list changed under the run");
    EXPECT_EQ(rows[2].Result, 0);
    EXPECT_EQ(observer.finishedCount, 1);
    EXPECT_EQ(observer.events.back(), "end error");
}

TEST_F(CheckEngineTest, PostRulesUseEachProbesOwnHeaderText) {
    const std::string bareCloudflare = "HTTP/1.1 200 OK\r\nServer: cloudflare\r\nContent-Type: text/html\r\n";
    network.Set("http://h/cf", FakeAnswer::Status(200).WithHeader(bareCloudflare));
    network.Set("http://h/cf-ok", FakeAnswer::Status(200).WithHeader(bareCloudflare + "Set-Cookie: a=b\r\n"));
    network.Set("http://mega/file", FakeAnswer::Status(200));
    network.Set("http://h/empty", FakeAnswer::Status(204));
    network.Set("http://h/plain", FakeAnswer::Status(200).WithHeader("HTTP/1.1 200 OK\r\n"));

    const auto rows = Run({Row("http://h/cf"), Row("http://mega/file"), Row("http://h/cf-ok"),
                           Row("http://h/empty"), Row("http://h/plain")});

    EXPECT_EQ(rows[0].Result, 404);
    EXPECT_EQ(rows[1].Result, 200); // MEGA has no header text: the Cloudflare answer before it does not count
    EXPECT_EQ(rows[2].Result, 200);
    EXPECT_EQ(rows[3].Result, 404);
    EXPECT_EQ(rows[4].Result, 200);
    EXPECT_EQ(log.Lines()[4], "info|Link check: 404 http://h/empty [unknown]");
}

TEST_F(CheckEngineTest, TicksCountFramesWhileARowIsProbed) {
    network.Set("http://h/0", FakeAnswer::Status(200));
    network.Set("http://h/1", FakeAnswer::Status(200).WithDelay(300ms));
    TCheckOptions options;
    options.TickInterval = 50ms;
    TCheckRun run({Row("http://h/0"), Row("http://h/1")}, options, observer, network.Services());
    run.RunToEnd();
    // Only the probed row ticks; its frame moves on with every tick (one frame per 50 ms here).
    ASSERT_GE(observer.ticks.size(), 2u);
    for (std::size_t i = 0; i < observer.ticks.size(); ++i) {
        EXPECT_TRUE(observer.ticks[i] >= "1:0" && observer.ticks[i] <= "1:4") << observer.ticks[i];
        if (i > 0) {
            EXPECT_NE(observer.ticks[i], observer.ticks[i - 1]);
        }
    }
}

// The way a window drives a run: poll when a worker's wake-up arrives or a timer fires.
TEST_F(CheckEngineTest, AnEventLoopCanDriveTheRunThroughWakeUps) {
    network.Set("http://h/1", FakeAnswer::Status(404).WithDelay(30ms));
    std::mutex mutex;
    std::condition_variable woken;
    int wakeUps = 0;
    TCheckRun run({Row("http://h/0"), Row("http://h/1"), Row("http://h/2", 200)}, {}, observer,
                  network.Services());
    run.SetWakeHandler([&] {
        std::lock_guard lock(mutex);
        ++wakeUps;
        woken.notify_all();
    });
    run.Start();
    int handled = 0;
    while (run.IsRunning()) {
        std::unique_lock lock(mutex);
        woken.wait_for(lock, 100ms, [&] { return wakeUps > handled; }); // the timer's interval
        handled = wakeUps;
        lock.unlock();
        run.Poll();
    }
    EXPECT_EQ(wakeUps, 2);
    EXPECT_EQ(run.Rows()[1].Result, 404);
    EXPECT_EQ(observer.events.back(), "end");
}

TEST_F(CheckEngineTest, StartTwiceRunsOnce) {
    TCheckRun run({Row("http://h/1")}, {}, observer, network.Services());
    run.Start();
    run.Start();
    while (run.Poll())
        run.WaitForActivity();
    EXPECT_EQ(network.Probed().size(), 1u);
    EXPECT_EQ(observer.finishedCount, 1);
    EXPECT_FALSE(run.Poll());
}

} // namespace
} // namespace bvlc
