#include "core/check/run/host_lane.h"

#include <algorithm>

namespace bvlc {

HostLane::HostLane(std::size_t concurrency, std::chrono::milliseconds pause)
    : m_concurrency(std::max<std::size_t>(concurrency, 1)),
      m_pause(std::max(pause, std::chrono::milliseconds::zero())) {}

void HostLane::enqueue(std::size_t row, TimePoint notBefore) {
    const auto place =
        std::upper_bound(m_queue.begin(), m_queue.end(), row,
                         [](std::size_t wanted, const Queued& entry) { return wanted < entry.row; });
    m_queue.insert(place, Queued{row, notBefore});
}

HostLane::TimePoint HostLane::startOf(const Queued& entry) const {
    return std::max(entry.notBefore, m_notBefore);
}

std::optional<std::size_t> HostLane::startable(TimePoint now) const {
    if (m_inFlight >= m_concurrency)
        return std::nullopt;
    for (const Queued& entry : m_queue) {
        if (startOf(entry) <= now)
            return entry.row;
    }
    return std::nullopt;
}

std::vector<std::size_t> HostLane::readyRows(TimePoint now) const {
    std::vector<std::size_t> rows;
    for (const Queued& entry : m_queue) {
        if (startOf(entry) <= now)
            rows.push_back(entry.row);
    }
    return rows;
}

void HostLane::remove(std::size_t row) {
    std::erase_if(m_queue, [row](const Queued& entry) { return entry.row == row; });
}

void HostLane::started(std::size_t row, TimePoint now) {
    remove(row);
    ++m_inFlight;
    if (m_pause > std::chrono::milliseconds::zero())
        m_notBefore = std::max(m_notBefore, now + m_pause);
}

void HostLane::finished() {
    if (m_inFlight > 0)
        --m_inFlight;
}

void HostLane::throttle(TimePoint now, TimePoint until) {
    if (m_throttledUntil <= now)
        m_concurrency = std::max<std::size_t>(m_concurrency / 2, 1);
    ++m_throttlesInARow;
    if (!m_firstThrottledAt)
        m_firstThrottledAt = now;
    m_throttledUntil = std::max(m_throttledUntil, until);
    m_notBefore = std::max(m_notBefore, until);
}

std::optional<HostLane::TimePoint> HostLane::nextStartAt() const {
    std::optional<TimePoint> earliest;
    for (const Queued& entry : m_queue) {
        const TimePoint at = startOf(entry);
        if (!earliest || at < *earliest)
            earliest = at;
    }
    return earliest;
}

std::vector<std::pair<std::size_t, HostLane::TimePoint>> HostLane::heldRows(TimePoint now) const {
    std::vector<std::pair<std::size_t, TimePoint>> held;
    for (const Queued& entry : m_queue) {
        const TimePoint at = startOf(entry);
        if (at > now)
            held.emplace_back(entry.row, at);
    }
    return held;
}

std::vector<std::size_t> HostLane::clear() {
    std::vector<std::size_t> rows;
    rows.reserve(m_queue.size());
    for (const Queued& entry : m_queue)
        rows.push_back(entry.row);
    m_queue.clear();
    return rows;
}

} // namespace bvlc
