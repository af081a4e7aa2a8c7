#include "core/check/run/run_inbox.h"

namespace bvlc {

void RunInbox::deliver(ProbeEngine::Ticket ticket, std::size_t position, ProbeResult result) {
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_deliveries.push_back(Delivery{ticket, position, std::move(result)});
        m_pending = true;
        wake = m_wake;
    }
    m_changed.notify_all();
    if (wake)
        wake();
}

void RunInbox::notify() {
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_changed.notify_all();
}

std::vector<RunInbox::Delivery> RunInbox::takeAll() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_deliveries, {});
}

void RunInbox::waitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [this] { return m_pending; });
    m_pending = false;
}

void RunInbox::setWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(m_mutex);
    m_wake = std::move(handler);
}

} // namespace bvlc
