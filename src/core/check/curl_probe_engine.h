#pragma once

#include "core/check/api_batch_probe.h"
#include "core/check/link_probe.h"
#include "core/check/mega_batch_probe.h"
#include "core/check/network_settings.h"
#include "core/check/probe_context.h"
#include "core/check/probe_engine.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace bvlc {

// Every probe on one libcurl multi handle, driven by one thread with curl_multi_poll; Start and
// Cancel wake it with curl_multi_wakeup. The multi handle keeps connections open between probes
// and a share keeps DNS answers and TLS sessions, for as long as the engine lives. HTTP/2 is
// offered over TLS, so a server that takes it carries several probes on one connection.
class TCurlProbeEngine final : public TProbeEngine {
public:
    // Throws when libcurl cannot give the handles or the thread cannot start.
    explicit TCurlProbeEngine(const TNetworkSettings& settings = NetworkSettingsFromEnvironment());
    // Ends every transfer at once and the thread with it.
    ~TCurlProbeEngine() override;
    TCurlProbeEngine(const TCurlProbeEngine&) = delete;
    TCurlProbeEngine& operator=(const TCurlProbeEngine&) = delete;

    // A MEGA request, and a link of an api hoster, runs as a batch of one link.
    Ticket Start(TProbeRequest request, Completion done) override;
    Ticket StartMegaBatch(MegaBatchRequest request, LinkCompletion done) override;
    Ticket StartApiBatch(ApiBatchRequest request, LinkCompletion done) override;
    void Cancel(Ticket ticket) override;

    // Connections opened so far (not reused ones).
    std::size_t ConnectionsOpened() const { return connectionsOpened_.load(); }

private:
    struct Handles;
    // One of the two probes.
    struct Active {
        std::unique_ptr<TLinkProbe> probe;
        std::unique_ptr<BatchProbe> batch;
        bool transferring = false;

        CURL* Easy() const { return batch ? batch->easy() : probe->Easy(); }
    };
    using Request = std::variant<TProbeRequest, MegaBatchRequest, ApiBatchRequest>;

    Ticket Enqueue(Request request, LinkCompletion done);

    void Loop();
    void TakeCommands();
    void Apply(Ticket ticket, TLinkProbe::Next next);
    void Drop(Ticket ticket);
    void CollectFinishedTransfers();
    void ResumeDueWaits();
    int PollTimeoutMs() const;
    void Complete(Ticket ticket, std::size_t position, TProbeResult result);
    void DeliverFindings(Ticket ticket, BatchProbe& batch);
    void Forget(Ticket ticket);

    std::unique_ptr<Handles> handles_;
    std::unique_ptr<TProbeContext> context_;
    std::atomic<std::size_t> connectionsOpened_{0};

    // Shared with callers, under mutex_.
    std::mutex mutex_;
    Ticket nextTicket_ = 1;
    std::vector<std::pair<Ticket, Request>> starts_;
    std::vector<Ticket> cancels_;
    std::map<Ticket, LinkCompletion> completions_;
    bool stopping_ = false;

    // The engine thread's own.
    std::map<Ticket, Active> active_;

    std::thread thread_;
};

} // namespace bvlc
