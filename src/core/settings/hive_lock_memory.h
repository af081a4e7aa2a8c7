#pragma once

#include <atomic>
#include <chrono>
#include <limits>

namespace bvlc::hive {

// Remembers when a call last found the hive locked by another process, so that while a lock
// holds only the first call waits for it and the calls of the next moments give up at once.
class LockMemory {
public:
    explicit LockMemory(std::chrono::steady_clock::duration quiet) : m_quiet(quiet) {}

    // How long the next call may wait: the full time, or nothing shortly after a lock was found.
    int waitMilliseconds(int fullWait) const {
        const Ticks foundAt = m_foundAt.load();
        if (foundAt == Never) {
            return fullWait;
        }
        const auto since = Clock::now().time_since_epoch() - Clock::duration(foundAt);
        return since < m_quiet ? 0 : fullWait;
    }

    void note(bool foundLock) { m_foundAt = foundLock ? Clock::now().time_since_epoch().count() : Never; }

private:
    using Clock = std::chrono::steady_clock;
    using Ticks = Clock::duration::rep;
    static constexpr Ticks Never = std::numeric_limits<Ticks>::min();

    Clock::duration m_quiet;
    std::atomic<Ticks> m_foundAt{Never};
};

} // namespace bvlc::hive
