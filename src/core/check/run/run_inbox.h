#pragma once

#include "core/check/probe/probe_engine.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace bvlc {

// Where the engine's thread leaves a run's results, and how it wakes whoever drives the run.
class RunInbox {
public:
    // position: the link's place in its batch; 0 for a single link.
    struct Delivery {
        ProbeEngine::Ticket ticket = 0;
        std::size_t position = 0;
        ProbeResult result;
    };

    // Called on the engine's thread.
    void deliver(ProbeEngine::Ticket ticket, ProbeResult result) { deliver(ticket, 0, std::move(result)); }
    void deliver(ProbeEngine::Ticket ticket, std::size_t position, ProbeResult result);
    // Wakes a wait without a result (an abort asked for).
    void notify();
    std::vector<Delivery> takeAll();
    // Returns when something arrived since the previous wait, or at the deadline.
    void waitUntil(std::chrono::steady_clock::time_point deadline);
    // handler runs on the engine's thread; it must only post work elsewhere.
    void setWakeHandler(std::function<void()> handler);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_pending = false;
    std::vector<Delivery> m_deliveries;
    std::function<void()> m_wake;
};

} // namespace bvlc
