#include "gui/support/gated_probes.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace bvlc::test {

// Answers on a thread of its own, as a real engine does, once the gate is open.
class GateEngine final : public TProbeEngine {
public:
    GateEngine() : thread_([this] { Loop(); }) {}
    ~GateEngine() override {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    GateEngine(const GateEngine&) = delete;
    GateEngine& operator=(const GateEngine&) = delete;

    Ticket Start(TProbeRequest, Completion done) override {
        const std::lock_guard lock(mutex_);
        const Ticket ticket = next_++;
        pending_.emplace(ticket, std::move(done));
        changed_.notify_all();
        return ticket;
    }

    Ticket StartMegaBatch(MegaBatchRequest, LinkCompletion) override {
        throw std::logic_error("the gated probes have no MEGA links");
    }

    Ticket StartApiBatch(ApiBatchRequest, LinkCompletion) override {
        throw std::logic_error("the gated probes have no api hosters");
    }

    void Cancel(Ticket ticket) override {
        const std::lock_guard lock(mutex_);
        pending_.erase(ticket);
    }

    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!open_ || pending_.empty()) {
                changed_.wait(lock);
                continue;
            }
            auto first = pending_.begin();
            const Ticket ticket = first->first;
            Completion done = std::move(first->second);
            pending_.erase(first);
            // Under the lock, as the real engine does: no completion once Cancel has returned.
            TProbeResult answer;
            answer.Status = 200;
            done(ticket, answer);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Ticket, Completion> pending_;
    Ticket next_ = 1;
    bool open_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

GatedProbes::GatedProbes() : engine_(std::make_shared<GateEngine>()) {}

GatedProbes::~GatedProbes() {
    Open();
}

TProbeServices GatedProbes::Services() const {
    TProbeServices services;
    services.IsMegaLink = [](std::string_view) { return false; };
    services.HostKey = [](std::string_view link) { return std::string(link); };
    services.Engine = engine_;
    return services;
}

void GatedProbes::Open() {
    engine_->Open();
}

} // namespace bvlc::test
