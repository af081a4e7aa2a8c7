#pragma once

#include "core/check/probe_engine.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace bvlc {

// Where the engine's thread leaves a run's results, and how it wakes whoever drives the run.
class TRunInbox {
public:
    // position: the link's place in its batch; 0 for a single link.
    struct Delivery {
        TProbeEngine::Ticket ticket = 0;
        std::size_t position = 0;
        TProbeResult result;
    };

    // Called on the engine's thread.
    void Deliver(TProbeEngine::Ticket ticket, TProbeResult result) { Deliver(ticket, 0, std::move(result)); }
    void Deliver(TProbeEngine::Ticket ticket, std::size_t position, TProbeResult result);
    // Wakes a wait without a result (an abort asked for).
    void Notify();
    std::vector<Delivery> TakeAll();
    // Returns when something arrived since the previous wait, or at the deadline.
    void WaitUntil(std::chrono::steady_clock::time_point deadline);
    // handler runs on the engine's thread; it must only post work elsewhere.
    void SetWakeHandler(std::function<void()> handler);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;
    std::vector<Delivery> deliveries_;
    std::function<void()> wake_;
};

} // namespace bvlc
