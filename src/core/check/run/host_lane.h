#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace bvlc {

// One host's share of a check run: the rows that wait for it, in row order, how many of its
// probes may run at once, and the time before which none may start (a rate limit's wait, the
// pause between two requests). A host that throttles gets half its concurrency (at least one)
// for the rest of the run, so that its queue does not hit it in a burst when the wait ends.
class HostLane {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    HostLane(std::size_t concurrency, std::chrono::milliseconds pause);

    // A row joins the queue at its place in row order; it starts no earlier than notBefore.
    void enqueue(std::size_t row, TimePoint notBefore = {});
    // The first queued row that may start at `now`, if the lane has room and is not paused.
    std::optional<std::size_t> startable(TimePoint now) const;
    // Every queued row that may start at `now` once there is room, in row order (the company of
    // a batch).
    std::vector<std::size_t> readyRows(TimePoint now) const;
    // The row taken off the queue has started.
    void started(std::size_t row, TimePoint now);
    void finished();

    // The host asked to wait until `until`. The first rate limit of a burst halves the
    // concurrency; answers of probes that were already out when it came only lengthen the wait.
    void throttle(TimePoint now, TimePoint until);
    // Rate limits in a row without an answer between them, for the default backoff.
    int throttlesInARow() const { return m_throttlesInARow; }
    // An answer that was not a rate limit.
    void answered() { m_throttlesInARow = 0; }

    // When a queued row could start next, once there is room; nothing for an empty queue.
    std::optional<TimePoint> nextStartAt() const;
    // The queued rows that cannot start before a time still to come, and until when each waits.
    std::vector<std::pair<std::size_t, TimePoint>> heldRows(TimePoint now) const;
    // Takes a row off the queue without starting it.
    void remove(std::size_t row);
    // Empties the queue (a stop); returns the rows that were in it.
    std::vector<std::size_t> clear();

    bool idle() const { return m_queue.empty() && m_inFlight == 0; }
    std::size_t queued() const { return m_queue.size(); }
    std::size_t inFlight() const { return m_inFlight; }
    std::size_t concurrency() const { return m_concurrency; }
    TimePoint notBefore() const { return m_notBefore; }
    // The end of the host's latest rate-limit wait (not its pause between requests).
    TimePoint throttledUntil() const { return m_throttledUntil; }
    // The host's first rate limit in the run: its links' waits together are counted from here.
    std::optional<TimePoint> firstThrottledAt() const { return m_firstThrottledAt; }

private:
    struct Queued {
        std::size_t row;
        TimePoint notBefore;
    };

    TimePoint startOf(const Queued& entry) const;

    std::deque<Queued> m_queue;
    std::size_t m_concurrency;
    std::chrono::milliseconds m_pause;
    std::size_t m_inFlight = 0;
    TimePoint m_notBefore{};
    TimePoint m_throttledUntil{};
    std::optional<TimePoint> m_firstThrottledAt;
    int m_throttlesInARow = 0;
};

} // namespace bvlc
