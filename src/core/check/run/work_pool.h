#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace bvlc {

// A few threads for work that must not hold up the engine's thread, started when work first
// comes (most runs never need one). Each job runs once with a stop token: a stop through the
// source post returned, or the pool's end, asks it to end early. The destructor waits for the
// jobs that run and drops those that have not started.
class WorkPool {
public:
    using Job = std::function<void(const std::stop_token& stop)>;

    explicit WorkPool(std::size_t mostThreads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Throws std::system_error when no thread can be started to run it.
    std::stop_source post(Job job);

private:
    void work(const std::stop_token& poolStop);

    std::size_t m_mostThreads;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<std::pair<Job, std::stop_source>> m_jobs;
    std::size_t m_idle = 0;
    std::vector<std::jthread> m_threads; // last, so that they end before what they use
};

} // namespace bvlc
