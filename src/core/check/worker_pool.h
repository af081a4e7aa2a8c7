#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bvlc {

// Runs jobs on threads that it keeps for the next job. A job never waits for a free thread: when
// none is idle, a new one starts, so a job that hangs holds up nothing but its own thread.
class TWorkerPool {
public:
    TWorkerPool() = default;
    // Waits for every job handed in, the ones not yet started included.
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    // The job must not throw. Throws, and drops the job, only when no thread can be started.
    void Submit(std::function<void()> job);
    std::size_t ThreadCount() const;

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable jobReady_;
    std::deque<std::function<void()>> jobs_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace bvlc
