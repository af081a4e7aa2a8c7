#pragma once

#include "core/check/mega/mega_batch_probe.h"
#include "core/check/probe/api_batch_probe.h"
#include "core/check/probe/link_probe.h"
#include "core/check/probe/network_settings.h"
#include "core/check/probe/probe_context.h"
#include "core/check/probe/probe_engine.h"
#include "core/check/run/run_clock.h"
#include "core/check/run/work_pool.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <variant>
#include <vector>

namespace bvlc {

// Every probe on one libcurl multi handle, driven by one thread with curl_multi_poll; Start and
// Cancel wake it with curl_multi_wakeup. The multi handle keeps connections open between probes
// and a share keeps DNS answers and TLS sessions, for as long as the engine lives. HTTP/2 is
// offered over TLS, so a server that takes it carries several probes on one connection.
// Reading a large answer (a MEGA folder listing) is work for a small pool of the engine's own,
// whose outcome the engine's thread takes like a command; the link's deadline covers it.
class CurlProbeEngine final : public ProbeEngine {
public:
    struct Hooks {
        // Where the engine reads the time; none: the steady clock. Tests give one they move.
        std::shared_ptr<const RunClock> clock;
        // Runs each piece of work on a worker thread; none: the work itself. Tests hold it here.
        std::function<ProbeResult(const BatchProbe::Work& work, const std::stop_token& stop)> runWork;
    };

    // Throws when libcurl cannot give the handles or the thread cannot start.
    explicit CurlProbeEngine(const NetworkSettings& settings = networkSettingsFromEnvironment(),
                             Hooks hooks = {});
    // Ends every transfer at once and the thread with it.
    ~CurlProbeEngine() override;
    CurlProbeEngine(const CurlProbeEngine&) = delete;
    CurlProbeEngine& operator=(const CurlProbeEngine&) = delete;

    // A MEGA request, and a link of an api hoster, runs as a batch of one link.
    Ticket start(ProbeRequest request, Completion done) override;
    Ticket startMegaBatch(MegaBatchRequest request, LinkCompletion done) override;
    Ticket startApiBatch(ApiBatchRequest request, LinkCompletion done) override;
    void cancel(Ticket ticket) override;
    // Makes the engine's thread look at its clock now (for a driver that moves the clock).
    void wake();

    // Connections opened so far (not reused ones).
    std::size_t connectionsOpened() const { return m_connectionsOpened.load(); }

private:
    struct Handles;
    // One of the two probes.
    struct Active {
        std::unique_ptr<LinkProbe> probe;
        std::unique_ptr<BatchProbe> batch;
        bool transferring = false;
        // Work out on the pool: how to stop it, and by when its outcome must come.
        std::optional<std::stop_source> work;
        RunClock::TimePoint workDeadline;

        CURL* easy() const { return batch ? batch->easy() : probe->easy(); }
    };
    using Request = std::variant<ProbeRequest, MegaBatchRequest, ApiBatchRequest>;

    Ticket enqueue(Request request, LinkCompletion done);

    void loop();
    void takeCommands();
    void startLinkProbe(Ticket ticket, Active& active, ProbeRequest request,
                        LinkProbe::Clock::time_point now);
    void keepHandle(Active& active);
    void apply(Ticket ticket, LinkProbe::Next next);
    void startWork(Ticket ticket, Active& active);
    void takeWorkDone(std::vector<std::pair<Ticket, ProbeResult>>& outcomes);
    void endLateWork();
    RunClock::TimePoint now() const { return m_clock->now(); }
    void drop(Ticket ticket);
    void collectFinishedTransfers();
    void resumeDueWaits();
    int pollTimeoutMs() const;
    void complete(Ticket ticket, std::size_t position, ProbeResult result);
    void deliverResults();
    void deliverFindings(Ticket ticket, BatchProbe& batch);
    void forget(Ticket ticket);

    std::shared_ptr<const RunClock> m_clock;
    std::function<ProbeResult(const BatchProbe::Work&, const std::stop_token&)> m_runWork;
    std::unique_ptr<Handles> m_handles;
    std::unique_ptr<ProbeContext> m_context;
    std::atomic<std::size_t> m_connectionsOpened{0};

    // Shared with callers, under mutex_.
    std::mutex m_mutex;
    Ticket m_nextTicket = 1;
    std::vector<std::pair<Ticket, Request>> m_starts;
    std::vector<Ticket> m_cancels;
    std::map<Ticket, LinkCompletion> m_completions;
    std::vector<std::pair<Ticket, ProbeResult>> m_workDone; // from the pool
    bool m_stopping = false;

    // The engine thread's own.
    std::map<Ticket, Active> m_active;
    std::vector<CurlEasy> m_spareHandles;
    struct Finding {
        Ticket ticket;
        std::size_t position;
        ProbeResult result;
    };
    std::vector<Finding> m_results;  // of this pass, for deliverResults
    std::vector<Ticket> m_forgotten; // done in this pass: their completions go after the results

    std::thread m_thread;
    std::unique_ptr<WorkPool> m_workers; // ends before the rest: its jobs post to the engine
};

} // namespace bvlc
