/*
 * Holds probe completions back until a test opens the gate, then answers them with status 200 on a
 * worker thread. start() queues a completion under a rising ticket, and loop() takes the lowest
 * ticket first. One mutex guards the queue and both flags, and one condition variable wakes the
 * worker for new work, the opening and the stop. GatedProbes shares the engine with the services
 * it hands out, so it lives until the last holder lets go.
 */
#include "gui/support/gated_probes.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bvlc::test {

// Answers on a thread of its own, as a real engine does, once the gate is open.
class GateEngine final : public ProbeEngine {
public:
    GateEngine() : m_thread([this] { loop(); }) {}
    ~GateEngine() override {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        // Completions still queued when the worker sees the stop are dropped without being called.
        m_thread.join();
    }
    GateEngine(const GateEngine&) = delete;
    GateEngine& operator=(const GateEngine&) = delete;

    Ticket start(ProbeRequest, Completion done) override {
        const std::lock_guard lock(m_mutex);
        const Ticket ticket = m_next++;
        m_pending.emplace(ticket, std::move(done));
        m_changed.notify_all();
        return ticket;
    }

    Ticket startMegaBatch(MegaBatchRequest, LinkCompletion) override {
        throw std::logic_error("the gated probes have no MEGA links");
    }

    Ticket startApiBatch(ApiBatchRequest, LinkCompletion) override {
        throw std::logic_error("the gated probes have no api hosters");
    }

    void cancel(Ticket ticket) override {
        const std::lock_guard lock(m_mutex);
        m_pending.erase(ticket);
    }

    void open() {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    void loop() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (!m_open || m_pending.empty()) {
                m_changed.wait(lock);
                continue;
            }
            auto first = m_pending.begin();
            const Ticket ticket = first->first;
            // Moved out first, because erasing the entry destroys the stored completion.
            Completion done = std::move(first->second);
            m_pending.erase(first);
            // Under the lock, as the real engine does: no completion once Cancel has returned.
            ProbeResult answer;
            answer.status = 200;
            // The mutex is not recursive, so a completion must not call start, cancel or open
            // directly.
            done(ticket, answer);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Ticket, Completion> m_pending;
    Ticket m_next = 1;
    bool m_open = false;
    bool m_stopping = false;
    // Declared last, so the mutex, queue and flags exist before loop() starts using them.
    std::thread m_thread;
};

GatedProbes::GatedProbes() : m_engine(std::make_shared<GateEngine>()) {}

GatedProbes::~GatedProbes() {
    open();
}

ProbeServices GatedProbes::services() const {
    ProbeServices services;
    services.isMegaLink = [](std::string_view) { return false; };
    services.hostKey = [](std::string_view link) { return std::string(link); };
    services.engine = m_engine;
    return services;
}

void GatedProbes::open() {
    m_engine->open();
}

} // namespace bvlc::test
