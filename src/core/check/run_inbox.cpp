#include "core/check/run_inbox.h"

namespace bvlc {

void TRunInbox::Deliver(TProbeEngine::Ticket ticket, std::size_t position, TProbeResult result) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        deliveries_.push_back(Delivery{ticket, position, std::move(result)});
        pending_ = true;
        wake = wake_;
    }
    changed_.notify_all();
    if (wake)
        wake();
}

void TRunInbox::Notify() {
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    changed_.notify_all();
}

std::vector<TRunInbox::Delivery> TRunInbox::TakeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(deliveries_, {});
}

void TRunInbox::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return pending_; });
    pending_ = false;
}

void TRunInbox::SetWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(handler);
}

} // namespace bvlc
