#include "core/check/worker_pool.h"

#include <utility>

namespace bvlc {

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void TWorkerPool::Submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() <= idle_) {
        jobReady_.notify_one();
        return;
    }
    try {
        threads_.emplace_back([this] { Work(); });
    } catch (...) {
        jobs_.pop_back(); // no thread for it: the caller learns so and the job never runs
        throw;
    }
}

std::size_t TWorkerPool::ThreadCount() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void TWorkerPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        jobReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty())
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job holds goes before the thread waits again
        lock.lock();
    }
}

} // namespace bvlc
