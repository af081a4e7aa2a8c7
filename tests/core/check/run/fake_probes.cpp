#include "fake_probes.h"

#include <algorithm>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace bvlc::test {

std::string fakeHost(std::string_view link) {
    const auto start = link.find("://");
    if (start == std::string_view::npos)
        return {};
    const auto hostStart = start + 3;
    return std::string(link.substr(hostStart, link.find('/', hostStart) - hostStart));
}

// One thread that delivers each answer when it is due.
class FakeEngine final : public ProbeEngine {
public:
    explicit FakeEngine(FakeNetwork& network) : m_network(network), m_thread([this] { loop(); }) {}
    ~FakeEngine() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    Ticket start(ProbeRequest request, Completion done) override {
        return enqueue({request.link}, request.mega, request.deadline,
                       [single = std::move(done)](Ticket ticket, std::size_t, ProbeResult result) {
                           single(ticket, std::move(result));
                       });
    }

    // The batch answers when its slowest link does.
    Ticket startMegaBatch(MegaBatchRequest request, LinkCompletion done) override {
        return enqueue(request.links, true, request.deadline, std::move(done));
    }

    Ticket startApiBatch(ApiBatchRequest request, LinkCompletion done) override {
        return enqueue(request.links, false, request.deadline, std::move(done));
    }

    void cancel(Ticket ticket) override {
        std::lock_guard lock(m_mutex);
        const auto found = m_pending.find(ticket);
        if (found == m_pending.end())
            return;
        m_network.leave(found->second.link, true);
        m_pending.erase(found);
    }

private:
    struct Pending {
        std::string link; // the first of the batch
        std::chrono::steady_clock::time_point dueAt;
        std::vector<ProbeResult> results;
        LinkCompletion done;
    };

    Ticket enqueue(const std::vector<std::string>& links, bool mega,
                   std::chrono::steady_clock::time_point deadline, LinkCompletion done) {
        Pending pending{links.front(), std::chrono::steady_clock::now(), {}, std::move(done)};
        for (const std::string& link : links) {
            const FakeAnswer answer = m_network.answer(link);
            if (answer.fail)
                throw std::runtime_error("probe failed");
            ProbeResult result;
            result.status = answer.status;
            result.fileSize = answer.fileSize;
            result.header = answer.header;
            result.fileName = answer.fileName;
            result.retry = answer.retry;
            result.cause = answer.cause;
            pending.results.push_back(std::move(result));
            pending.dueAt = std::max(pending.dueAt, std::chrono::steady_clock::now() + answer.delay);
        }
        if (pending.dueAt > deadline) {
            pending.dueAt = deadline;
            for (ProbeResult& result : pending.results) {
                result = ProbeResult{};
                result.status = mega ? 0 : -3;
                result.cause = FailureCause::TimedOut;
            }
        }
        m_network.enter(links);
        std::lock_guard lock(m_mutex);
        const Ticket ticket = m_next++;
        m_pending.emplace(ticket, std::move(pending));
        m_changed.notify_all();
        return ticket;
    }

    void loop() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            auto due = std::min_element(m_pending.begin(), m_pending.end(), [](const auto& a, const auto& b) {
                return a.second.dueAt < b.second.dueAt;
            });
            if (due == m_pending.end()) {
                m_changed.wait(lock);
                continue;
            }
            if (due->second.dueAt > std::chrono::steady_clock::now()) {
                // A copy: Cancel may erase the entry while the wait has the lock released.
                const auto dueAt = due->second.dueAt;
                m_changed.wait_until(lock, dueAt);
                continue;
            }
            const Ticket ticket = due->first;
            Pending done = std::move(due->second);
            m_pending.erase(due);
            m_network.leave(done.link, false);
            // Under the lock, as the real engine does: no completion once Cancel has returned.
            for (std::size_t position = 0; position < done.results.size(); ++position)
                done.done(ticket, position, std::move(done.results[position]));
        }
    }

    FakeNetwork& m_network;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Ticket, Pending> m_pending;
    Ticket m_next = 1;
    bool m_stopping = false;
    std::thread m_thread;
};

FakeNetwork::FakeNetwork() : m_engine(std::make_shared<FakeEngine>(*this)) {}

FakeNetwork::~FakeNetwork() = default;

ProbeServices FakeNetwork::services() {
    ProbeServices services;
    services.isMegaLink = [](std::string_view link) { return fakeHost(link) == "mega"; };
    services.hostKey = [](std::string_view link) { return fakeHost(link); };
    services.engine = m_engine;
    return services;
}

std::vector<std::string> FakeNetwork::probed() const {
    std::lock_guard lock(m_mutex);
    return m_probed;
}

std::vector<std::vector<std::string>> FakeNetwork::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FakeNetwork::cancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

int FakeNetwork::maxInFlight() const {
    std::lock_guard lock(m_mutex);
    return m_maxInFlight;
}

int FakeNetwork::maxInFlightPerHost() const {
    std::lock_guard lock(m_mutex);
    int most = 0;
    for (const auto& [host, count] : m_maxPerHost)
        most = std::max(most, count);
    return most;
}

FakeAnswer FakeNetwork::answer(const std::string& link) {
    const auto found = m_answers.find(link);
    if (found == m_answers.end() || found->second.empty())
        return FakeAnswer{};
    std::lock_guard lock(m_mutex);
    const std::size_t turn = m_asked[link]++;
    return found->second[std::min(turn, found->second.size() - 1)];
}

std::vector<int> FakeNetwork::hostLoadAtStart() const {
    std::lock_guard lock(m_mutex);
    return m_hostLoadAtStart;
}

void FakeNetwork::enter(const std::vector<std::string>& links) {
    std::lock_guard lock(m_mutex);
    m_probed.insert(m_probed.end(), links.begin(), links.end());
    m_requests.push_back(links);
    const std::string& link = links.front();
    ++m_inFlight;
    m_maxInFlight = std::max(m_maxInFlight, m_inFlight);
    const std::string host = fakeHost(link);
    const int onHost = ++m_inFlightPerHost[host];
    m_maxPerHost[host] = std::max(m_maxPerHost[host], onHost);
    m_hostLoadAtStart.push_back(onHost);
}

void FakeNetwork::leave(const std::string& link, bool cancelled) {
    std::lock_guard lock(m_mutex);
    --m_inFlight;
    --m_inFlightPerHost[fakeHost(link)];
    if (cancelled)
        m_cancelled.push_back(link);
}

} // namespace bvlc::test
