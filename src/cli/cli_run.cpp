#include "cli/cli_run.h"

#include "cli/checked_output.h"

#include <chrono>
#include <csignal>

namespace bvlc::cli {

namespace {

constexpr std::chrono::milliseconds InterruptCheckInterval{20};

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

} // namespace

CheckOptions checkOptionsFor(const CliOptions& options) {
    CheckOptions checkOptions;
    checkOptions.jobs = options.jobs;
    checkOptions.perHost = options.perHost;
    checkOptions.timeout = options.timeout;
    checkOptions.maxWait = options.maxWait;
    checkOptions.retries = options.retries;
    checkOptions.hostInterval = options.hostInterval;
    checkOptions.tickInterval = InterruptCheckInterval;
    return checkOptions;
}

// The wait below returns every tick, so the flag is seen within one.
void runUntilDoneOrInterrupted(CheckRun& run) {
    std::signal(SIGINT, onInterrupt);
    run.start();
    while (run.isRunning()) {
        if (interrupted) {
            run.requestAbort();
            std::signal(SIGINT, SIG_DFL);
        }
        run.waitForActivity();
        run.poll();
        flushOutput();
    }
    std::signal(SIGINT, SIG_DFL);
}

bool wasInterrupted() {
    return interrupted != 0;
}

} // namespace bvlc::cli
