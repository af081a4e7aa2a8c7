#pragma once

#include "core/check/link_item.h"
#include "core/check/probe_services.h"
#include "core/check/worker_pool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace bvlc {

// Wakes whoever drives a run when one of its probes ends.
class TProbeSignal {
public:
    // Called on a worker thread.
    void Notify();
    // Returns when Notify was called since the previous wait, or at the deadline.
    void WaitUntil(std::chrono::steady_clock::time_point deadline);
    // handler runs on the worker thread that ended a probe; it must only post work elsewhere.
    void SetWakeHandler(std::function<void()> handler);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;
    std::function<void()> wake_;
};

// What one probe found: the row's working copy and the header text of an HTTP answer.
struct TProbeRecord {
    TLinkItem LItem;
    std::string LRawHeader;
};

// One probe on a thread of the pool. The worker writes only into a record it shares with this
// object; the record is read once, after the worker ended. A task dropped before its probe ended
// leaves the probe to finish into that record, which nobody reads; the pool waits for it.
class TProbeTask {
public:
    TProbeTask(const TLinkItem& item, const TProbeServices& services, std::chrono::milliseconds timeout,
               std::shared_ptr<TProbeSignal> signal, TWorkerPool& pool);

    bool Finished() const { return shared_->done.load(std::memory_order_acquire); }
    std::chrono::steady_clock::time_point StartedAt() const { return startedAt_; }
    // The probe's findings; only once Finished().
    TProbeRecord TakeRecord();
    // What the row keeps when the run stops waiting: the values a probe writes first.
    const TProbeRecord& InitialRecord() const { return initial_; }

private:
    struct Shared {
        TProbeRecord record;
        std::atomic<bool> done{false};
    };
    TProbeRecord initial_;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point startedAt_;
};

} // namespace bvlc
