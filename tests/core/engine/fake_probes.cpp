#include "fake_probes.h"

#include <algorithm>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace bvlc::test {

std::string FakeHost(std::string_view link) {
    const auto start = link.find("://");
    if (start == std::string_view::npos)
        return {};
    const auto hostStart = start + 3;
    return std::string(link.substr(hostStart, link.find('/', hostStart) - hostStart));
}

// One thread that delivers each answer when it is due.
class FakeEngine final : public TProbeEngine {
public:
    explicit FakeEngine(FakeNetwork& network) : network_(network), thread_([this] { Loop(); }) {}
    ~FakeEngine() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    Ticket Start(TProbeRequest request, Completion done) override {
        return Enqueue({request.Link}, request.Mega, request.Deadline,
                       [single = std::move(done)](Ticket ticket, std::size_t, TProbeResult result) {
                           single(ticket, std::move(result));
                       });
    }

    // The batch answers when its slowest link does.
    Ticket StartMegaBatch(MegaBatchRequest request, LinkCompletion done) override {
        return Enqueue(request.links, true, request.deadline, std::move(done));
    }

    Ticket StartApiBatch(ApiBatchRequest request, LinkCompletion done) override {
        return Enqueue(request.links, false, request.deadline, std::move(done));
    }

    void Cancel(Ticket ticket) override {
        std::lock_guard lock(mutex_);
        const auto found = pending_.find(ticket);
        if (found == pending_.end())
            return;
        network_.Leave(found->second.link, true);
        pending_.erase(found);
    }

private:
    struct Pending {
        std::string link; // the first of the batch
        std::chrono::steady_clock::time_point dueAt;
        std::vector<TProbeResult> results;
        LinkCompletion done;
    };

    Ticket Enqueue(const std::vector<std::string>& links, bool mega,
                   std::chrono::steady_clock::time_point deadline, LinkCompletion done) {
        Pending pending{links.front(), std::chrono::steady_clock::now(), {}, std::move(done)};
        for (const std::string& link : links) {
            const FakeAnswer answer = network_.Answer(link);
            if (answer.fail)
                throw std::runtime_error("probe failed");
            TProbeResult result;
            result.Status = answer.status;
            result.FileSize = answer.fileSize;
            result.Header = answer.header;
            result.FileName = answer.fileName;
            result.Retry = answer.retry;
            result.Cause = answer.cause;
            pending.results.push_back(std::move(result));
            pending.dueAt = std::max(pending.dueAt, std::chrono::steady_clock::now() + answer.delay);
        }
        if (pending.dueAt > deadline) {
            pending.dueAt = deadline;
            for (TProbeResult& result : pending.results) {
                result = TProbeResult{};
                result.Status = mega ? 0 : -3;
                result.Cause = TFailureCause::TimedOut;
            }
        }
        network_.Enter(links);
        std::lock_guard lock(mutex_);
        const Ticket ticket = next_++;
        pending_.emplace(ticket, std::move(pending));
        changed_.notify_all();
        return ticket;
    }

    void Loop() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            auto due = std::min_element(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
                return a.second.dueAt < b.second.dueAt;
            });
            if (due == pending_.end()) {
                changed_.wait(lock);
                continue;
            }
            if (due->second.dueAt > std::chrono::steady_clock::now()) {
                // A copy: Cancel may erase the entry while the wait has the lock released.
                const auto dueAt = due->second.dueAt;
                changed_.wait_until(lock, dueAt);
                continue;
            }
            const Ticket ticket = due->first;
            Pending done = std::move(due->second);
            pending_.erase(due);
            network_.Leave(done.link, false);
            // Under the lock, as the real engine does: no completion once Cancel has returned.
            for (std::size_t position = 0; position < done.results.size(); ++position)
                done.done(ticket, position, std::move(done.results[position]));
        }
    }

    FakeNetwork& network_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Ticket, Pending> pending_;
    Ticket next_ = 1;
    bool stopping_ = false;
    std::thread thread_;
};

FakeNetwork::FakeNetwork() : engine_(std::make_shared<FakeEngine>(*this)) {}

FakeNetwork::~FakeNetwork() = default;

TProbeServices FakeNetwork::Services() {
    TProbeServices services;
    services.IsMegaLink = [](std::string_view link) { return FakeHost(link) == "mega"; };
    services.HostKey = [](std::string_view link) { return FakeHost(link); };
    services.Engine = engine_;
    return services;
}

std::vector<std::string> FakeNetwork::Probed() const {
    std::lock_guard lock(mutex_);
    return probed_;
}

std::vector<std::vector<std::string>> FakeNetwork::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> FakeNetwork::Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

int FakeNetwork::MaxInFlight() const {
    std::lock_guard lock(mutex_);
    return maxInFlight_;
}

int FakeNetwork::MaxInFlightPerHost() const {
    std::lock_guard lock(mutex_);
    int most = 0;
    for (const auto& [host, count] : maxPerHost_)
        most = std::max(most, count);
    return most;
}

FakeAnswer FakeNetwork::Answer(const std::string& link) {
    const auto found = answers_.find(link);
    if (found == answers_.end() || found->second.empty())
        return FakeAnswer{};
    std::lock_guard lock(mutex_);
    const std::size_t turn = asked_[link]++;
    return found->second[std::min(turn, found->second.size() - 1)];
}

std::vector<int> FakeNetwork::HostLoadAtStart() const {
    std::lock_guard lock(mutex_);
    return hostLoadAtStart_;
}

void FakeNetwork::Enter(const std::vector<std::string>& links) {
    std::lock_guard lock(mutex_);
    probed_.insert(probed_.end(), links.begin(), links.end());
    requests_.push_back(links);
    const std::string& link = links.front();
    ++inFlight_;
    maxInFlight_ = std::max(maxInFlight_, inFlight_);
    const std::string host = FakeHost(link);
    const int onHost = ++inFlightPerHost_[host];
    maxPerHost_[host] = std::max(maxPerHost_[host], onHost);
    hostLoadAtStart_.push_back(onHost);
}

void FakeNetwork::Leave(const std::string& link, bool cancelled) {
    std::lock_guard lock(mutex_);
    --inFlight_;
    --inFlightPerHost_[FakeHost(link)];
    if (cancelled)
        cancelled_.push_back(link);
}

} // namespace bvlc::test
