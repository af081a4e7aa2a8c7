#pragma once

#include <chrono>
#include <ctime>
#include <memory>

namespace bvlc {

// Where a check run reads the time: steady time for its waits, retries and pauses, wall time for
// the HTTP dates of Retry-After. Tests give a clock they move on themselves, so that a wait of a
// minute takes no real time.
class RunClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~RunClock() = default;
    virtual TimePoint now() const = 0;
    virtual std::time_t wallNow() const = 0;
};

// The system's clocks.
std::shared_ptr<const RunClock> systemRunClock();

} // namespace bvlc
