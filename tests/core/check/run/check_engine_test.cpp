#include "core/check/run/check_engine.h"

#include "core/check/hosters/header_rules.h"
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
using test::testRow;

class CheckEngineTest : public ::testing::Test {
protected:
    void SetUp() override { fillHeaderRules(); }

    std::vector<LinkItem> Run(std::vector<LinkItem> rows, std::size_t jobs = 1) {
        CheckOptions options;
        options.jobs = jobs;
        options.timeout = m_timeout;
        options.tickInterval = 20ms;
        CheckRun run(std::move(rows), options, m_observer, m_network.services());
        m_observer.onRowStarted = [&](std::size_t index) {
            if (m_abortAtRow && *m_abortAtRow == index)
                run.requestAbort();
        };
        run.runToEnd();
        m_summary = run.summary();
        return run.rows();
    }

    test::LogCapture m_log;
    test::FakeNetwork m_network;
    test::RecordingObserver m_observer;
    std::chrono::milliseconds m_timeout = 2s;
    std::optional<std::size_t> m_abortAtRow;
    RunSummary m_summary;
};

TEST_F(CheckEngineTest, ProbesRowsInOrderAndPassesOverFinalOnes) {
    m_network.set("http://h/1", FakeAnswer::withStatus(404));
    m_network.set("http://h/3", FakeAnswer::withStatus(200).withSize(1234));
    m_network.set("http://h/4", FakeAnswer::withStatus(-1));
    std::vector<LinkItem> rows{testRow("http://h/0", 200), testRow("http://h/1", -3),
                               testRow("http://h/2", 404), testRow("http://h/3"), testRow("http://h/4")};
    rows[3].supported = true;
    rows[4].unsupported = true;

    const auto result = Run(rows);

    EXPECT_EQ(m_network.probed(), (Strings{"http://h/1", "http://h/3", "http://h/4"}));
    EXPECT_EQ(m_log.lines(),
              (Strings{"info|Start checking 5 links", "info|Link check: 404 http://h/1 [unknown]",
                       "info|Link check: 200 http://h/3 [host supported]",
                       "info|Link check: -1 http://h/4 [host unsupported]"}));
    EXPECT_EQ(m_observer.events, (Strings{"start 5", "row 0", "skip 0", "row 1", "done 1 404", "row 2",
                                          "skip 2", "row 3", "done 3 200", "row 4", "done 4 -1", "end"}));
    EXPECT_EQ(result[0], rows[0]);
    EXPECT_EQ(result[2], rows[2]);
    EXPECT_EQ(result[3].fileSize, 1234);
    EXPECT_TRUE(result[3].supported);
    EXPECT_EQ(result[4].result, -1);
}

// A rate limit is no verdict on the link: the next run asks again.
TEST_F(CheckEngineTest, RateLimitedRowsAreProbedAgain) {
    std::vector<LinkItem> rows{testRow("http://h/429", 429), testRow("http://h/503", 503),
                               testRow("http://h/503-limited", 503), testRow("http://h/404", 404)};
    rows[2].cause = FailureCause::RateLimited;
    const auto result = Run(rows);
    EXPECT_EQ(m_network.probed(), (Strings{"http://h/429", "http://h/503-limited"}));
    EXPECT_EQ(result[0].result, 200);
    EXPECT_EQ(result[2].cause, FailureCause::None);
}

TEST_F(CheckEngineTest, AListOfFinalRowsIsSweptWithoutProbes) {
    Run({testRow("http://h/0", 200), testRow("http://h/1", 302), testRow("http://h/2", 503)});
    EXPECT_TRUE(m_network.probed().empty());
    EXPECT_EQ(m_log.lines(), Strings{"info|Start checking 3 links"});
    EXPECT_EQ(m_observer.events,
              (Strings{"start 3", "row 0", "skip 0", "row 1", "skip 1", "row 2", "skip 2", "end"}));
}

TEST_F(CheckEngineTest, AnEmptyListOnlyLogsTheStart) {
    Run({});
    EXPECT_EQ(m_log.lines(), Strings{"info|Start checking 0 links"});
    EXPECT_EQ(m_observer.events, (Strings{"start 0", "end"}));
}

TEST_F(CheckEngineTest, AProbeBeyondTheTimeOutLeavesItsInitialValuesAndTheRunGoesOn) {
    m_timeout = 150ms;
    m_network.set("http://h/slow", FakeAnswer::withStatus(200).withSize(9).withDelay(400ms));
    m_network.set("http://mega/slow", FakeAnswer::withStatus(200).withDelay(400ms));
    m_network.set("http://h/after", FakeAnswer::withStatus(404));

    const auto start = std::chrono::steady_clock::now();
    const auto rows =
        Run({testRow("http://h/slow", -4), testRow("http://mega/slow"), testRow("http://h/after")});
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(rows[0].result, link_status::NoResponse);
    EXPECT_EQ(rows[0].fileSize, 0);
    EXPECT_EQ(rows[1].result, link_status::Unchecked);
    EXPECT_EQ(rows[2].result, 404);
    EXPECT_GE(elapsed, 300ms); // waited for both slow rows, one after the other
    EXPECT_FALSE(m_observer.ticks.empty());
}

TEST_F(CheckEngineTest, AProbeThatThrowsLeavesItsInitialValues) {
    m_network.set("http://h/1", FakeAnswer::throwing());
    m_network.set("http://mega/2", FakeAnswer::throwing());
    const auto rows = Run({testRow("http://h/1"), testRow("http://mega/2"), testRow("http://h/3")});
    EXPECT_EQ(rows[0].result, link_status::NoResponse);
    EXPECT_EQ(rows[1].result, link_status::Unchecked);
    EXPECT_EQ(rows[2].result, 200);
    EXPECT_EQ(m_observer.events.back(), "end");
}

TEST_F(CheckEngineTest, AnAbortWhenRowThreeStartsLeavesItAndTheRestUnchecked) {
    m_abortAtRow = 3;
    for (int i = 0; i < 6; ++i)
        m_network.set("http://h/" + std::to_string(i), FakeAnswer::withStatus(404));

    std::vector<LinkItem> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(testRow("http://h/" + std::to_string(i)));
    const auto result = Run(rows);

    EXPECT_EQ(result[2].result, 404);
    EXPECT_EQ(result[3], rows[3]);
    EXPECT_EQ(result[4], rows[4]);
    EXPECT_EQ(result[5], rows[5]);
    EXPECT_EQ(m_network.probed().size(), 3u);
    const Strings lines = m_log.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "info|Link check: 404 http://h/2 [unknown]");
    EXPECT_EQ(lines[4], "warning|Aborted at 2");
    EXPECT_TRUE(m_summary.aborted);
    EXPECT_EQ(m_summary.abortedAt, 2u);
    EXPECT_EQ(m_observer.events.back(), "end aborted");
}

TEST_F(CheckEngineTest, AFailureOfTheRunIsLoggedAndEndsItInAnOrderlyWay) {
    m_observer.onRowFinished = [](std::size_t index) {
        if (index == 1)
            throw std::runtime_error("list changed under the run");
    };
    const auto rows = Run({testRow("http://h/0"), testRow("http://h/1"), testRow("http://h/2")});
    EXPECT_EQ(m_log.lines().back(), "error|list changed under the run");
    ASSERT_TRUE(m_summary.error);
    EXPECT_EQ(*m_summary.error, "list changed under the run");
    EXPECT_EQ(rows[2].result, 0);
    EXPECT_EQ(m_observer.finishedCount, 1);
    EXPECT_EQ(m_observer.events.back(), "end error");
}

TEST_F(CheckEngineTest, PostRulesUseEachProbesOwnHeaderText) {
    const std::string bareCloudflare = "HTTP/1.1 200 OK\r\nServer: cloudflare\r\nContent-Type: text/html\r\n";
    m_network.set("http://h/cf", FakeAnswer::withStatus(200).withHeader(bareCloudflare));
    m_network.set("http://h/cf-ok",
                  FakeAnswer::withStatus(200).withHeader(bareCloudflare + "Set-Cookie: a=b\r\n"));
    m_network.set("http://mega/file", FakeAnswer::withStatus(200));
    m_network.set("http://h/empty", FakeAnswer::withStatus(204));
    m_network.set("http://h/plain", FakeAnswer::withStatus(200).withHeader("HTTP/1.1 200 OK\r\n"));

    const auto rows = Run({testRow("http://h/cf"), testRow("http://mega/file"), testRow("http://h/cf-ok"),
                           testRow("http://h/empty"), testRow("http://h/plain")});

    EXPECT_EQ(rows[0].result, 404);
    EXPECT_EQ(rows[1].result, 200); // MEGA has no header text: the Cloudflare answer before it does not count
    EXPECT_EQ(rows[2].result, 200);
    EXPECT_EQ(rows[3].result, 404);
    EXPECT_EQ(rows[4].result, 200);
    EXPECT_EQ(m_log.lines()[4], "info|Link check: 404 http://h/empty [unknown]");
}

TEST_F(CheckEngineTest, TicksCountFramesWhileARowIsProbed) {
    m_network.set("http://h/0", FakeAnswer::withStatus(200));
    m_network.set("http://h/1", FakeAnswer::withStatus(200).withDelay(300ms));
    CheckOptions options;
    options.tickInterval = 50ms;
    CheckRun run({testRow("http://h/0"), testRow("http://h/1")}, options, m_observer, m_network.services());
    run.runToEnd();
    // Only the probed row ticks; its frame moves on with every tick (one frame per 50 ms here).
    ASSERT_GE(m_observer.ticks.size(), 2u);
    for (std::size_t i = 0; i < m_observer.ticks.size(); ++i) {
        EXPECT_TRUE(m_observer.ticks[i] >= "1:0" && m_observer.ticks[i] <= "1:4") << m_observer.ticks[i];
        if (i > 0) {
            EXPECT_NE(m_observer.ticks[i], m_observer.ticks[i - 1]);
        }
    }
}

// The way a window drives a run: poll when a worker's wake-up arrives or a timer fires.
TEST_F(CheckEngineTest, AnEventLoopCanDriveTheRunThroughWakeUps) {
    m_network.set("http://h/1", FakeAnswer::withStatus(404).withDelay(30ms));
    std::mutex mutex;
    std::condition_variable woken;
    int wakeUps = 0;
    CheckRun run({testRow("http://h/0"), testRow("http://h/1"), testRow("http://h/2", 200)}, {}, m_observer,
                 m_network.services());
    run.setWakeHandler([&] {
        std::lock_guard lock(mutex);
        ++wakeUps;
        woken.notify_all();
    });
    run.start();
    int handled = 0;
    while (run.isRunning()) {
        std::unique_lock lock(mutex);
        woken.wait_for(lock, 100ms, [&] { return wakeUps > handled; }); // the timer's interval
        handled = wakeUps;
        lock.unlock();
        run.poll();
    }
    EXPECT_EQ(wakeUps, 2);
    EXPECT_EQ(run.rows()[1].result, 404);
    EXPECT_EQ(m_observer.events.back(), "end");
}

TEST_F(CheckEngineTest, StartTwiceRunsOnce) {
    CheckRun run({testRow("http://h/1")}, {}, m_observer, m_network.services());
    run.start();
    run.start();
    while (run.poll())
        run.waitForActivity();
    EXPECT_EQ(m_network.probed().size(), 1u);
    EXPECT_EQ(m_observer.finishedCount, 1);
    EXPECT_FALSE(run.poll());
}

} // namespace
} // namespace bvlc
