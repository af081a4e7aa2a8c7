#include "core/check/run/check_engine.h"

#include "core/check/hosters/header_rules.h"
#include "fake_probes.h"
#include "recording_observer.h"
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

// Twelve rows on three hosts with answers that arrive out of row order.
struct Scenario {
    std::vector<LinkItem> rows;
    test::FakeNetwork network;

    Scenario() {
        const std::int32_t statuses[] = {200, 404, 204, 500, -3, 200};
        for (int i = 0; i < 12; ++i) {
            rows.push_back(testRow("http://host" + std::to_string(i % 3) + "/" + std::to_string(i),
                                   i == 5 ? 200 : 0)); // one final row in the middle
            network.set(
                rows.back().link,
                FakeAnswer::withStatus(statuses[i % 6]).withDelay(std::chrono::milliseconds(60 - 5 * i)));
        }
    }
};

struct Outcome {
    std::vector<LinkItem> rows;
    Strings log;
    Strings finished;
    RunSummary summary;
    int maxInFlight = 0;
    int maxPerHost = 0;
};

Outcome runScenario(std::size_t jobs, std::size_t perHost, std::optional<std::size_t> abortAtRow = {}) {
    fillHeaderRules();
    Scenario scenario;
    test::LogCapture log;
    test::RecordingObserver observer;
    CheckOptions options;
    options.jobs = jobs;
    options.perHost = perHost;
    CheckRun run(scenario.rows, options, observer, scenario.network.services());
    observer.onRowStarted = [&](std::size_t index) {
        if (abortAtRow == index)
            run.requestAbort();
    };
    run.runToEnd();

    Outcome outcome{run.rows(),
                    log.lines(),
                    {},
                    run.summary(),
                    scenario.network.maxInFlight(),
                    scenario.network.maxInFlightPerHost()};
    for (const std::string& event : observer.events) {
        if (event.starts_with("done"))
            outcome.finished.push_back(event);
    }
    return outcome;
}

TEST(ParallelRun, GivesTheSameRowsAndLogAsTheSequentialRun) {
    const Outcome sequential = runScenario(1, 4);
    const Outcome parallel = runScenario(4, 4);
    EXPECT_EQ(parallel.rows, sequential.rows);
    EXPECT_EQ(parallel.log, sequential.log);
    EXPECT_EQ(parallel.finished, sequential.finished);
    EXPECT_EQ(sequential.maxInFlight, 1);
    EXPECT_GT(parallel.maxInFlight, 1);
    EXPECT_LE(parallel.maxInFlight, 4);
}

TEST(ParallelRun, KeepsToTheLimitPerHost) {
    const Outcome sequential = runScenario(1, 1);
    const Outcome limited = runScenario(8, 1);
    EXPECT_EQ(limited.maxPerHost, 1);
    EXPECT_LE(limited.maxInFlight, 3); // three hosts
    EXPECT_EQ(limited.rows, sequential.rows);
    EXPECT_EQ(limited.log, sequential.log);
}

// Rows 0 to 2 hang; row 3 answers at once, which frees the slot for row 4, and the abort comes as
// row 4 starts. The hanging probes are cut off and stay unchecked, row 3's answer is kept.
TEST(ParallelRun, AnAbortCutsOffTheProbesInFlightAndKeepsTheAnswersIn) {
    fillHeaderRules();
    test::FakeNetwork network;
    std::vector<LinkItem> rows;
    for (int i = 0; i < 8; ++i) {
        rows.push_back(testRow("http://host" + std::to_string(i) + "/x"));
        network.set(rows.back().link, FakeAnswer::withStatus(404).withDelay(i < 3 ? 60s : 0s));
    }
    test::LogCapture log;
    test::RecordingObserver observer;
    CheckOptions options;
    options.jobs = 4;
    options.timeout = 60s; // the test's own time-out guards that the abort does not wait for it
    CheckRun run(rows, options, observer, network.services());
    observer.onRowStarted = [&](std::size_t index) {
        if (index == 4)
            run.requestAbort();
    };
    run.runToEnd();

    EXPECT_TRUE(run.summary().aborted);
    EXPECT_EQ(run.summary().abortedAt, 3u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(run.rows()[i].result, i == 3 ? 404 : 0) << i;
    EXPECT_EQ(network.cancelled(), (Strings{"http://host0/x", "http://host1/x", "http://host2/x"}));
    EXPECT_EQ(network.probed().size(), 4u);
    EXPECT_EQ(log.lines(),
              (Strings{"info|Start checking 8 links", "info|Link check: 404 http://host3/x [unknown]",
                       "warning|Aborted at 3"}));
}

// Row 0 hangs; rows 1 to 5 answer at once. Each is reported the moment it is answered, while the
// log and the ordered report wait for row 0 and then follow the list's order.
TEST(ParallelRun, ReportsEachRowWhenAnsweredWhileTheLogKeepsListOrder) {
    fillHeaderRules();
    test::FakeNetwork network;
    std::vector<LinkItem> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(testRow("http://host" + std::to_string(i) + "/x"));
        network.set(rows.back().link,
                    FakeAnswer::withStatus(i == 0 ? 200 : 400 + i).withDelay(i == 0 ? 60s : 0s));
    }
    test::LogCapture log;
    test::RecordingObserver observer;
    CheckOptions options;
    options.jobs = 8;
    options.timeout = 60s;
    CheckRun run(rows, options, observer, network.services());
    run.start();
    while (observer.answered.size() < 5 && run.isRunning()) {
        run.waitForActivity();
        run.poll();
    }
    std::vector<std::string> answered = observer.answered;
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (Strings{"1 401", "2 402", "3 403", "4 404", "5 405"}));
    EXPECT_EQ(std::count_if(observer.events.begin(), observer.events.end(),
                            [](const std::string& event) { return event.starts_with("done"); }),
              0);
    EXPECT_EQ(log.lines(), Strings{"info|Start checking 6 links"});

    run.requestAbort();
    while (run.poll())
        run.waitForActivity();
    Strings finished;
    for (const std::string& event : observer.events) {
        if (event.starts_with("done"))
            finished.push_back(event);
    }
    EXPECT_EQ(finished, (Strings{"done 1 401", "done 2 402", "done 3 403", "done 4 404", "done 5 405"}));
    ASSERT_EQ(log.lines().size(), 7u);
    EXPECT_EQ(log.lines()[1], "info|Link check: 401 http://host1/x [unknown]");
    EXPECT_EQ(log.lines()[5], "info|Link check: 405 http://host5/x [unknown]");
}

// Dropping a run with a hanging probe in flight cuts it off; nothing waits for its time-out.
TEST(ParallelRun, DroppingARunCutsOffItsProbes) {
    test::FakeNetwork network;
    network.set("http://h/hang", FakeAnswer::withStatus(200).withDelay(60s));
    test::RecordingObserver observer;
    CheckOptions options;
    options.timeout = 60s;
    {
        CheckRun run({testRow("http://h/hang")}, options, observer, network.services());
        run.start();
        run.poll();
        ASSERT_TRUE(run.isRunning());
    }
    EXPECT_EQ(network.cancelled(), Strings{"http://h/hang"});
}

} // namespace
} // namespace bvlc
