#include "core/check/check_engine.h"

#include "core/check/header_rules.h"
#include "fake_probes.h"
#include "recording_observer.h"
#include "support/log_capture.h"
#include "test_rows.h"

#include <gtest/gtest.h>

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
        const std::int32_t statuses[] = {200, 404, 204, 500, -3, 200};
        for (int i = 0; i < 12; ++i) {
            rows.push_back(Row("http://host" + std::to_string(i % 3) + "/" + std::to_string(i),
                               i == 5 ? 200 : 0)); // one final row in the middle
            network.Set(rows.back().Link,
                        FakeAnswer::Status(statuses[i % 6]).WithDelay(std::chrono::milliseconds(60 - 5 * i)));
        }
    }
};

struct Outcome {
    std::vector<TLinkItem> rows;
    Strings log;
    Strings finished;
    TRunSummary summary;
    int maxInFlight = 0;
    int maxPerHost = 0;
};

Outcome RunScenario(std::size_t jobs, std::size_t perHost, std::optional<std::size_t> abortAtRow = {}) {
    FillHeaderRules();
    Scenario scenario;
    test::LogCapture log;
    test::RecordingObserver observer;
    TCheckOptions options;
    options.Jobs = jobs;
    options.PerHost = perHost;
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
    EXPECT_GT(parallel.maxInFlight, 1);
    EXPECT_LE(parallel.maxInFlight, 4);
}

TEST(ParallelRun, KeepsToTheLimitPerHost) {
    const Outcome sequential = RunScenario(1, 1);
    const Outcome limited = RunScenario(8, 1);
    EXPECT_EQ(limited.maxPerHost, 1);
    EXPECT_LE(limited.maxInFlight, 3); // three hosts
    EXPECT_EQ(limited.rows, sequential.rows);
    EXPECT_EQ(limited.log, sequential.log);
}

TEST(ParallelRun, AnAbortStartsNoNewProbesAndStoresTheOnesInFlightInOrder) {
    const Outcome aborted = RunScenario(4, 4, 2);
    EXPECT_TRUE(aborted.summary.Aborted);
    ASSERT_TRUE(aborted.summary.AbortedAt);
    // Rows 0 to 2 were in flight when the abort came; nothing after them starts.
    EXPECT_EQ(*aborted.summary.AbortedAt, 2u);
    for (std::size_t i = *aborted.summary.AbortedAt + 1; i < aborted.rows.size(); ++i) {
        if (i != 5) {
            EXPECT_EQ(aborted.rows[i].Result, 0) << i;
        }
    }
    EXPECT_EQ(aborted.log.back(), "warning|Aborted at " + std::to_string(*aborted.summary.AbortedAt));
    // The link lines before it are in row order.
    const Outcome sequential = RunScenario(1, 4);
    const Strings expected(sequential.log.begin(), sequential.log.begin() + (aborted.log.size() - 1));
    EXPECT_EQ(Strings(aborted.log.begin(), aborted.log.end() - 1), expected);
}

} // namespace
} // namespace bvlc
