#include "core/check/curl_probe_engine.h"

#include "core/check/inet.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace bvlc {

namespace {

// The loop looks at its waits at least this often; libcurl shortens the poll for its own timers.
constexpr int kLongestPollMs = 1000;

void* TicketAsPointer(TProbeEngine::Ticket ticket) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(ticket)); // NOLINT(performance-no-int-to-ptr)
}

TProbeEngine::Ticket TicketOf(CURL* easy) {
    char* value = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &value);
    return static_cast<TProbeEngine::Ticket>(reinterpret_cast<std::uintptr_t>(value));
}

} // namespace

struct TCurlProbeEngine::Handles {
    CURLM* multi = curl_multi_init();
    CURLSH* share = curl_share_init();

    Handles() {
        if (multi == nullptr || share == nullptr) {
            Release();
            throw std::runtime_error("libcurl gave no multi or share handle");
        }
        // One thread uses the share, so it needs no lock functions.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    }
    ~Handles() { Release(); }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    void Release() {
        if (multi != nullptr)
            curl_multi_cleanup(multi);
        if (share != nullptr)
            curl_share_cleanup(share);
        multi = nullptr;
        share = nullptr;
    }
};

TCurlProbeEngine::TCurlProbeEngine(const TNetworkSettings& settings) {
    InitNetwork();
    handles_ = std::make_unique<Handles>();
    context_ = std::make_unique<TProbeContext>(settings, handles_->share);
    thread_ = std::thread([this] { Loop(); });
}

TCurlProbeEngine::~TCurlProbeEngine() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(handles_->multi);
    thread_.join();
}

TProbeEngine::Ticket TCurlProbeEngine::Start(TProbeRequest request, Completion done) {
    LinkCompletion completion = [single = std::move(done)](Ticket ticket, std::size_t, TProbeResult result) {
        single(ticket, std::move(result));
    };
    if (request.Mega)
        return Enqueue(MegaBatchRequest{{std::move(request.Link)}, request.Deadline}, std::move(completion));
    const Hoster* hoster = context_->HosterRules()->findForLink(request.Link);
    if (hoster != nullptr && hoster->request == RequestKind::Api)
        return Enqueue(ApiBatchRequest{{std::move(request.Link)}, request.Deadline}, std::move(completion));
    return Enqueue(std::move(request), std::move(completion));
}

TProbeEngine::Ticket TCurlProbeEngine::StartMegaBatch(MegaBatchRequest request, LinkCompletion done) {
    return Enqueue(std::move(request), std::move(done));
}

TProbeEngine::Ticket TCurlProbeEngine::StartApiBatch(ApiBatchRequest request, LinkCompletion done) {
    return Enqueue(std::move(request), std::move(done));
}

TProbeEngine::Ticket TCurlProbeEngine::Enqueue(Request request, LinkCompletion done) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        completions_.emplace(ticket, std::move(done));
        starts_.emplace_back(ticket, std::move(request));
    }
    curl_multi_wakeup(handles_->multi);
    return ticket;
}

void TCurlProbeEngine::Cancel(Ticket ticket) {
    {
        std::lock_guard lock(mutex_);
        completions_.erase(ticket);
        const auto queued = std::find_if(starts_.begin(), starts_.end(),
                                         [ticket](const auto& start) { return start.first == ticket; });
        if (queued != starts_.end()) {
            starts_.erase(queued);
            return;
        }
        cancels_.push_back(ticket);
    }
    curl_multi_wakeup(handles_->multi);
}

void TCurlProbeEngine::Loop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
        }
        TakeCommands();
        int running = 0;
        curl_multi_perform(handles_->multi, &running);
        CollectFinishedTransfers();
        ResumeDueWaits();
        curl_multi_poll(handles_->multi, nullptr, 0, PollTimeoutMs(), nullptr);
    }
    for (auto& [ticket, active] : active_) {
        if (active.transferring)
            curl_multi_remove_handle(handles_->multi, active.Easy());
    }
    active_.clear();
}

void TCurlProbeEngine::TakeCommands() {
    std::vector<std::pair<Ticket, Request>> starts;
    std::vector<Ticket> cancels;
    {
        std::lock_guard lock(mutex_);
        starts.swap(starts_);
        cancels.swap(cancels_);
    }
    for (const Ticket ticket : cancels)
        Drop(ticket);
    const auto now = TLinkProbe::Clock::now();
    for (auto& [ticket, request] : starts) {
        Active& active = active_[ticket];
        if (auto* batch = std::get_if<MegaBatchRequest>(&request)) {
            active.batch =
                std::make_unique<MegaBatchProbe>(std::move(batch->links), batch->deadline, *context_);
            Apply(ticket, active.batch->begin(now));
        } else if (auto* apiBatch = std::get_if<ApiBatchRequest>(&request)) {
            active.batch =
                std::make_unique<ApiBatchProbe>(std::move(apiBatch->links), apiBatch->deadline, *context_);
            Apply(ticket, active.batch->begin(now));
        } else {
            active.probe =
                std::make_unique<TLinkProbe>(std::get<TProbeRequest>(std::move(request)), *context_);
            Apply(ticket, active.probe->Begin(now));
        }
    }
}

void TCurlProbeEngine::Apply(Ticket ticket, TLinkProbe::Next next) {
    Active& active = active_.at(ticket);
    active.transferring = false;
    if (active.batch)
        DeliverFindings(ticket, *active.batch);
    switch (next) {
    case TLinkProbe::Next::Transfer:
        curl_easy_setopt(active.Easy(), CURLOPT_PRIVATE, TicketAsPointer(ticket));
        if (curl_multi_add_handle(handles_->multi, active.Easy()) != CURLM_OK) {
            Apply(ticket, active.batch ? active.batch->giveUp(TFailureCause::Other)
                                       : active.probe->GiveUp(TFailureCause::Other));
            return;
        }
        active.transferring = true;
        return;
    case TLinkProbe::Next::Wait:
        return;
    case TLinkProbe::Next::Done:
        if (active.probe)
            Complete(ticket, 0, active.probe->TakeResult());
        Forget(ticket);
        active_.erase(ticket);
        return;
    }
}

void TCurlProbeEngine::Drop(Ticket ticket) {
    const auto found = active_.find(ticket);
    if (found == active_.end())
        return;
    if (found->second.transferring)
        curl_multi_remove_handle(handles_->multi, found->second.Easy());
    active_.erase(found);
}

void TCurlProbeEngine::CollectFinishedTransfers() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handles_->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(handles_->multi, easy);
        long connects = 0;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
        connectionsOpened_ += static_cast<std::size_t>(std::max(connects, 0L));
        const Ticket ticket = TicketOf(easy);
        const auto found = active_.find(ticket);
        if (found == active_.end())
            continue;
        Active& active = found->second;
        active.transferring = false;
        const auto now = TLinkProbe::Clock::now();
        Apply(ticket, active.batch ? active.batch->finished(code, now) : active.probe->Finished(code, now));
    }
}

void TCurlProbeEngine::ResumeDueWaits() {
    const auto now = TLinkProbe::Clock::now();
    std::vector<Ticket> due;
    for (const auto& [ticket, active] : active_) {
        if (!active.transferring && active.probe && active.probe->WakeAt() <= now)
            due.push_back(ticket);
    }
    for (const Ticket ticket : due)
        Apply(ticket, active_.at(ticket).probe->Resume(now));
}

int TCurlProbeEngine::PollTimeoutMs() const {
    const auto now = TLinkProbe::Clock::now();
    auto wait = std::chrono::milliseconds(kLongestPollMs);
    for (const auto& [ticket, active] : active_) {
        if (!active.transferring && active.probe) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(active.probe->WakeAt() - now);
            wait = std::clamp(left, std::chrono::milliseconds::zero(), wait);
        }
    }
    return static_cast<int>(wait.count());
}

void TCurlProbeEngine::Complete(Ticket ticket, std::size_t position, TProbeResult result) {
    std::lock_guard lock(mutex_);
    const auto found = completions_.find(ticket);
    if (found != completions_.end())
        found->second(ticket, position, std::move(result));
}

void TCurlProbeEngine::DeliverFindings(Ticket ticket, BatchProbe& batch) {
    for (auto& [position, result] : batch.takeFindings())
        Complete(ticket, position, std::move(result));
}

void TCurlProbeEngine::Forget(Ticket ticket) {
    std::lock_guard lock(mutex_);
    completions_.erase(ticket);
}

} // namespace bvlc
