#include "core/check/run/work_pool.h"

#include <system_error>

namespace bvlc {

WorkPool::WorkPool(std::size_t mostThreads) : m_mostThreads(mostThreads == 0 ? 1 : mostThreads) {}

WorkPool::~WorkPool() {
    for (std::jthread& thread : m_threads)
        thread.request_stop();
    m_threads.clear();
}

std::stop_source WorkPool::post(Job job) {
    std::stop_source stop;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back(std::move(job), stop);
        if (m_idle < m_jobs.size() && m_threads.size() < m_mostThreads) {
            try {
                m_threads.emplace_back([this](const std::stop_token& poolStop) { work(poolStop); });
            } catch (const std::system_error&) {
                if (m_threads.empty()) {
                    m_jobs.pop_back();
                    throw;
                }
            }
        }
    }
    m_changed.notify_one();
    return stop;
}

void WorkPool::work(const std::stop_token& poolStop) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        const bool any = m_changed.wait(lock, poolStop, [this] { return !m_jobs.empty(); });
        --m_idle;
        if (!any || poolStop.stop_requested())
            return;
        Job job = std::move(m_jobs.front().first);
        std::stop_source stop = m_jobs.front().second;
        m_jobs.pop_front();
        lock.unlock();
        {
            const std::stop_callback ending(poolStop, [&stop] { stop.request_stop(); });
            job(stop.get_token());
        }
        lock.lock();
    }
}

} // namespace bvlc
