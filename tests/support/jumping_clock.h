#pragma once

#include "core/check/run/check_engine.h"
#include "core/check/run/run_clock.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace bvlc::test {

// A run clock that goes with the steady clock and jumps ahead when told, so that a run's waits
// pass without real waiting while the fake network's real delays still work.
class JumpingClock final : public RunClock {
public:
    // Sun, 06 Nov 1994 08:49:37 GMT, for HTTP dates.
    static constexpr std::time_t WallStart = 784111777;

    TimePoint now() const override { return std::chrono::steady_clock::now() + offset(); }
    std::time_t wallNow() const override {
        return WallStart + std::chrono::duration_cast<std::chrono::seconds>(offset()).count();
    }
    void jumpTo(TimePoint at) {
        const auto ahead = at - now();
        if (ahead > std::chrono::nanoseconds::zero())
            m_offset.fetch_add(ahead.count());
    }
    std::chrono::nanoseconds offset() const { return std::chrono::nanoseconds(m_offset.load()); }

private:
    std::atomic<std::chrono::nanoseconds::rep> m_offset{0};
};

// Drives the run to its end; while only waits are left the clock jumps to the next one.
inline void runWithJumps(CheckRun& run, JumpingClock& clock) {
    run.start();
    while (run.isRunning()) {
        const auto wake = run.nextWakeAt();
        if (run.inFlightCount() == 0 && wake)
            clock.jumpTo(*wake);
        else
            run.waitForActivity();
        run.poll();
    }
}

} // namespace bvlc::test
