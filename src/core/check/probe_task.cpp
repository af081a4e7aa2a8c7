#include "core/check/probe_task.h"

#include <utility>

namespace bvlc {

void TProbeSignal::Notify() {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
        wake = wake_;
    }
    changed_.notify_all();
    if (wake)
        wake();
}

void TProbeSignal::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return pending_; });
    pending_ = false;
}

void TProbeSignal::SetWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(handler);
}

namespace {

TProbeRecord InitialRecordFor(const TLinkItem& item, bool isMega) {
    TProbeRecord record{item, {}};
    record.LItem.Result = isMega ? link_status::Unchecked : link_status::NoResponse;
    if (!isMega)
        record.LItem.FileSize = 0;
    return record;
}

// Runs the probe into a local record; a probe that throws leaves the initial values.
TProbeRecord RunProbe(TProbeRecord record, bool isMega, const TProbeServices& services,
                      std::chrono::milliseconds timeout) {
    try {
        TLinkItem& item = record.LItem;
        if (isMega) {
            services.Mega(item.Link, item.Result, timeout);
        } else {
            record.LRawHeader = services.Http(item.Link, item.Result, item.FileSize, timeout);
        }
    } catch (...) {
    }
    return record;
}

} // namespace

TProbeTask::TProbeTask(const TLinkItem& item, const TProbeServices& services,
                       std::chrono::milliseconds timeout, std::shared_ptr<TProbeSignal> signal,
                       TWorkerPool& pool)
    : shared_(std::make_shared<Shared>()), startedAt_(std::chrono::steady_clock::now()) {
    const bool isMega = services.IsMegaLink(item.Link);
    initial_ = InitialRecordFor(item, isMega);
    pool.Submit([shared = shared_, start = initial_, isMega, services, timeout, signal = std::move(signal)] {
        TProbeRecord found = RunProbe(start, isMega, services, timeout);
        shared->record = std::move(found);
        shared->done.store(true, std::memory_order_release);
        signal->Notify();
    });
}

TProbeRecord TProbeTask::TakeRecord() {
    return std::move(shared_->record);
}

} // namespace bvlc
