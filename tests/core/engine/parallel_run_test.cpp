/*
 * Tests that probing in parallel changes the speed and not the outcome: rows, log and ordered
 * reports must match those of a serial run, whatever order the answers come in. Delays set on a
 * fake network decide which probe ends first. A TCheckRun is driven to its end in one call, or
 * step by step with Start, Poll and WaitForActivity when a test has to look at it midway. Aborts
 * come from the observer's row-started callback or between polls, so they hit at a known point.
 */
#include "core/check/check_engine.h"

#include "core/check/header_rules.h"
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
using test::Row;

// Twelve rows on three hosts with answers that arrive out of row order.
struct Scenario {
    std::vector<TLinkItem> rows;
    test::FakeNetwork network;

    Scenario() {
        // Used twice over, so rows 4 and 10 both get the negative status.
        const std::int32_t statuses[] = {200, 404, 204, 500, -3, 200};
        for (int i = 0; i < 12; ++i) {
            rows.push_back(Row("http://host" + std::to_string(i % 3) + "/" + std::to_string(i),
                               i == 5 ? 200 : 0)); // one final row in the middle
            // Delays fall from 60ms for row 0 to 5ms for row 11, so among probes started together
            // the later rows answer first.
            network.Set(rows.back().Link,
                        FakeAnswer::Status(statuses[i % 6]).WithDelay(std::chrono::milliseconds(60 - 5 * i)));
        }
    }
};

// What is left of a run once its scenario is gone, in a form that two runs can be compared by.
struct Outcome {
    std::vector<TLinkItem> rows;
    Strings log;
    Strings finished;
    TRunSummary summary;
    int maxInFlight = 0;
    int maxPerHost = 0;
};

// An empty abortAtRow equals no index, so the run then goes to its end. Each call builds its own
// scenario, which keeps the peaks of two runs apart.
Outcome RunScenario(std::size_t jobs, std::size_t perHost, std::optional<std::size_t> abortAtRow = {}) {
    FillHeaderRules();
    Scenario scenario;
    test::LogCapture log;
    test::RecordingObserver observer;
    TCheckOptions options;
    options.Jobs = jobs;
    options.PerHost = perHost;
    // Takes a copy of the rows, while the network stays in the scenario, which therefore has to
    // outlive the run.
    TCheckRun run(scenario.rows, options, observer, scenario.network.Services());
    observer.onRowStarted = [&](std::size_t index) {
        if (abortAtRow == index)
            run.RequestAbort();
    };
    run.RunToEnd();

    Outcome outcome{run.Rows(),
                    log.Lines(),
                    {},
                    run.Summary(),
                    scenario.network.MaxInFlight(),
                    scenario.network.MaxInFlightPerHost()};
    // Keeps the done events alone. Start events mix with them differently once several rows run at
    // a time, so the full lists would not match.
    for (const std::string& event : observer.events) {
        if (event.starts_with("done"))
            outcome.finished.push_back(event);
    }
    return outcome;
}

TEST(ParallelRun, GivesTheSameRowsAndLogAsTheSequentialRun) {
    const Outcome sequential = RunScenario(1, 4);
    const Outcome parallel = RunScenario(4, 4);
    EXPECT_EQ(parallel.rows, sequential.rows);
    EXPECT_EQ(parallel.log, sequential.log);
    EXPECT_EQ(parallel.finished, sequential.finished);
    EXPECT_EQ(sequential.maxInFlight, 1);
    // Without this the comparisons above would also pass if the second run had been serial.
    EXPECT_GT(parallel.maxInFlight, 1);
    EXPECT_LE(parallel.maxInFlight, 4);
}

// Eight jobs would fit most of the list at once; with one probe per host and three hosts, no more
// than three can run.
TEST(ParallelRun, KeepsToTheLimitPerHost) {
    const Outcome sequential = RunScenario(1, 1);
    const Outcome limited = RunScenario(8, 1);
    EXPECT_EQ(limited.maxPerHost, 1);
    EXPECT_LE(limited.maxInFlight, 3); // three hosts
    EXPECT_EQ(limited.rows, sequential.rows);
    EXPECT_EQ(limited.log, sequential.log);
}

// Rows 0 to 2 hang; row 3 answers at once, which frees the slot for row 4, and the abort comes as
// row 4 starts. The hanging probes are cut off and stay unchecked, row 3's answer is kept.
TEST(ParallelRun, AnAbortCutsOffTheProbesInFlightAndKeepsTheAnswersIn) {
    FillHeaderRules();
    test::FakeNetwork network;
    std::vector<TLinkItem> rows;
    for (int i = 0; i < 8; ++i) {
        rows.push_back(Row("http://host" + std::to_string(i) + "/x"));
        // Each row has a host of its own, so the limit per host plays no part and the four jobs
        // alone decide what starts.
        network.Set(rows.back().Link, FakeAnswer::Status(404).WithDelay(i < 3 ? 60s : 0s));
    }
    test::LogCapture log;
    test::RecordingObserver observer;
    TCheckOptions options;
    options.Jobs = 4;
    options.Timeout = 60s; // the test's own time-out guards that the abort does not wait for it
    TCheckRun run(rows, options, observer, network.Services());
    observer.onRowStarted = [&](std::size_t index) {
        // Three of the four slots hang, so row 4 can start only after row 3 has been answered.
        if (index == 4)
            run.RequestAbort();
    };
    run.RunToEnd();

    EXPECT_TRUE(run.Summary().Aborted);
    EXPECT_EQ(run.Summary().AbortedAt, 3u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(run.Rows()[i].Result, i == 3 ? 404 : 0) << i;
    EXPECT_EQ(network.Cancelled(), (Strings{"http://host0/x", "http://host1/x", "http://host2/x"}));
    // Rows 0 to 3 were probed. Row 4 was started, but the abort came before its probe went out.
    EXPECT_EQ(network.Probed().size(), 4u);
    // The unchecked rows leave no line, and row 3's line is still written though the rows before
    // it never finished.
    EXPECT_EQ(log.Lines(),
              (Strings{"info|Start checking 8 links", "info|Link check: 404 http://host3/x [unknown]",
                       "warning|Aborted at 3"}));
}

// Row 0 hangs; rows 1 to 5 answer at once. Each is reported the moment it is answered, while the
// log and the ordered report wait for row 0 and then follow the list's order.
TEST(ParallelRun, ReportsEachRowWhenAnsweredWhileTheLogKeepsListOrder) {
    FillHeaderRules();
    test::FakeNetwork network;
    std::vector<TLinkItem> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(Row("http://host" + std::to_string(i) + "/x"));
        network.Set(rows.back().Link,
                    FakeAnswer::Status(i == 0 ? 200 : 400 + i).WithDelay(i == 0 ? 60s : 0s));
    }
    test::LogCapture log;
    test::RecordingObserver observer;
    TCheckOptions options;
    // More jobs than rows, so row 0 holds no slot that another row needs.
    options.Jobs = 8;
    options.Timeout = 60s;
    TCheckRun run(rows, options, observer, network.Services());
    run.Start();
    // Driven by hand to stop while row 0 still hangs. The check on IsRunning ends the loop if the
    // run finishes early with fewer than five answers.
    while (observer.answered.size() < 5 && run.IsRunning()) {
        run.WaitForActivity();
        run.Poll();
    }
    std::vector<std::string> answered = observer.answered;
    // Rows 1 to 5 answer without delay, so their order of arrival is not fixed.
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (Strings{"1 401", "2 402", "3 403", "4 404", "5 405"}));
    EXPECT_EQ(std::count_if(observer.events.begin(), observer.events.end(),
                            [](const std::string& event) { return event.starts_with("done"); }),
              0);
    EXPECT_EQ(log.Lines(), Strings{"info|Start checking 6 links"});

    // Giving up row 0 removes what the ordered report waits for; the polls that follow then
    // release rows 1 to 5.
    run.RequestAbort();
    while (run.Poll())
        run.WaitForActivity();
    Strings finished;
    for (const std::string& event : observer.events) {
        if (event.starts_with("done"))
            finished.push_back(event);
    }
    EXPECT_EQ(finished, (Strings{"done 1 401", "done 2 402", "done 3 403", "done 4 404", "done 5 405"}));
    // One start line, five link lines at index 1 to 5 and one closing line. It also guards the
    // index accesses below.
    ASSERT_EQ(log.Lines().size(), 7u);
    EXPECT_EQ(log.Lines()[1], "info|Link check: 401 http://host1/x [unknown]");
    EXPECT_EQ(log.Lines()[5], "info|Link check: 405 http://host5/x [unknown]");
}

// Dropping a run with a hanging probe in flight cuts it off; nothing waits for its time-out.
TEST(ParallelRun, DroppingARunCutsOffItsProbes) {
    // Declared outside the inner block, so the network is still there to be asked after the run is
    // destroyed.
    test::FakeNetwork network;
    network.Set("http://h/hang", FakeAnswer::Status(200).WithDelay(60s));
    test::RecordingObserver observer;
    TCheckOptions options;
    options.Timeout = 60s;
    {
        TCheckRun run({Row("http://h/hang")}, options, observer, network.Services());
        run.Start();
        run.Poll();
        // The run must still be going when the block ends, or its destruction would have no probe
        // to cut off.
        ASSERT_TRUE(run.IsRunning());
    }
    EXPECT_EQ(network.Cancelled(), Strings{"http://h/hang"});
}

} // namespace
} // namespace bvlc
