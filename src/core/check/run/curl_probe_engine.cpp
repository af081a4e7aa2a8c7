#include "core/check/run/curl_probe_engine.h"

#include "core/check/http/url_parts.h"
#include "core/check/probe/inet.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace bvlc {

namespace {

// The loop looks at its waits at least this often; libcurl shortens the poll for its own timers.
constexpr int LongestPollMs = 1000;
// Easy handles kept for the next probes; more than the probes in flight are never needed at once.
constexpr std::size_t MostSpareHandles = 256;
// Threads for reading large answers: such answers are rare, and each is bounded.
constexpr std::size_t MostWorkers = 2;

void* ticketAsPointer(ProbeEngine::Ticket ticket) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(ticket)); // NOLINT(performance-no-int-to-ptr)
}

ProbeEngine::Ticket ticketOf(CURL* easy) {
    char* value = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &value);
    return static_cast<ProbeEngine::Ticket>(reinterpret_cast<std::uintptr_t>(value));
}

} // namespace

struct CurlProbeEngine::Handles {
    CURLM* multi = curl_multi_init();
    CURLSH* share = curl_share_init();

    Handles() {
        if (multi == nullptr || share == nullptr) {
            release();
            throw std::runtime_error("libcurl gave no multi or share handle");
        }
        // One thread uses the share, so it needs no lock functions.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    }
    ~Handles() { release(); }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    void release() {
        if (multi != nullptr)
            curl_multi_cleanup(multi);
        if (share != nullptr)
            curl_share_cleanup(share);
        multi = nullptr;
        share = nullptr;
    }
};

CurlProbeEngine::CurlProbeEngine(const NetworkSettings& settings, Hooks hooks)
    : m_clock(hooks.clock ? std::move(hooks.clock) : systemRunClock()), m_runWork(std::move(hooks.runWork)) {
    initNetwork();
    m_handles = std::make_unique<Handles>();
    m_context = std::make_unique<ProbeContext>(settings, m_handles->share);
    m_workers = std::make_unique<WorkPool>(MostWorkers);
    m_thread = std::thread([this] { loop(); });
}

CurlProbeEngine::~CurlProbeEngine() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_handles->multi);
    m_thread.join();
    m_workers.reset();
}

void CurlProbeEngine::wake() {
    curl_multi_wakeup(m_handles->multi);
}

ProbeEngine::Ticket CurlProbeEngine::start(ProbeRequest request, Completion done) {
    LinkCompletion completion = [single = std::move(done)](Ticket ticket, std::size_t, ProbeResult result) {
        single(ticket, std::move(result));
    };
    if (request.mega)
        return enqueue(MegaBatchRequest{{std::move(request.link)}, request.deadline}, std::move(completion));
    // The engine's thread looks up the link's hoster, once, when it takes the request.
    return enqueue(std::move(request), std::move(completion));
}

ProbeEngine::Ticket CurlProbeEngine::startMegaBatch(MegaBatchRequest request, LinkCompletion done) {
    return enqueue(std::move(request), std::move(done));
}

ProbeEngine::Ticket CurlProbeEngine::startApiBatch(ApiBatchRequest request, LinkCompletion done) {
    return enqueue(std::move(request), std::move(done));
}

// Commands waiting to be taken have woken the thread already: only the first of them wakes it.
ProbeEngine::Ticket CurlProbeEngine::enqueue(Request request, LinkCompletion done) {
    Ticket ticket = 0;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        ticket = m_nextTicket++;
        m_completions.emplace(ticket, std::move(done));
        wake = m_starts.empty() && m_cancels.empty();
        m_starts.emplace_back(ticket, std::move(request));
    }
    if (wake)
        curl_multi_wakeup(m_handles->multi);
    return ticket;
}

void CurlProbeEngine::cancel(Ticket ticket) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_completions.erase(ticket);
        const auto queued = std::find_if(m_starts.begin(), m_starts.end(),
                                         [ticket](const auto& start) { return start.first == ticket; });
        if (queued != m_starts.end()) {
            m_starts.erase(queued);
            return;
        }
        wake = m_starts.empty() && m_cancels.empty();
        m_cancels.push_back(ticket);
    }
    if (wake)
        curl_multi_wakeup(m_handles->multi);
}

void CurlProbeEngine::loop() {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
        }
        takeCommands();
        endLateWork();
        int running = 0;
        curl_multi_perform(m_handles->multi, &running);
        collectFinishedTransfers();
        resumeDueWaits();
        deliverResults();
        curl_multi_poll(m_handles->multi, nullptr, 0, pollTimeoutMs(), nullptr);
    }
    for (auto& [ticket, active] : m_active) {
        if (active.transferring)
            curl_multi_remove_handle(m_handles->multi, active.easy());
        if (active.work)
            active.work->request_stop();
    }
    m_active.clear();
}

void CurlProbeEngine::takeCommands() {
    std::vector<std::pair<Ticket, Request>> starts;
    std::vector<Ticket> cancels;
    std::vector<std::pair<Ticket, ProbeResult>> workDone;
    {
        std::lock_guard lock(m_mutex);
        starts.swap(m_starts);
        cancels.swap(m_cancels);
        workDone.swap(m_workDone);
    }
    for (const Ticket ticket : cancels)
        drop(ticket);
    takeWorkDone(workDone);
    const auto now = this->now();
    for (auto& [ticket, request] : starts) {
        Active& active = m_active[ticket];
        if (auto* batch = std::get_if<MegaBatchRequest>(&request)) {
            active.batch =
                std::make_unique<MegaBatchProbe>(std::move(batch->links), batch->deadline, *m_context);
            apply(ticket, active.batch->begin(now));
        } else if (auto* apiBatch = std::get_if<ApiBatchRequest>(&request)) {
            active.batch =
                std::make_unique<ApiBatchProbe>(std::move(apiBatch->links), apiBatch->deadline, *m_context);
            apply(ticket, active.batch->begin(now));
        } else {
            startLinkProbe(ticket, active, std::get<ProbeRequest>(std::move(request)), now);
        }
    }
}

// A link of an api hoster runs as a batch of one link; any other link reuses a spare handle.
void CurlProbeEngine::startLinkProbe(Ticket ticket, Active& active, ProbeRequest request,
                                     LinkProbe::Clock::time_point now) {
    std::shared_ptr<const HosterRuleSet> rules = m_context->hosterRules();
    RequestTarget target = requestTarget(request.link);
    const Hoster* hoster = rules->findForHost(target.host);
    if (hoster != nullptr && hoster->request == RequestKind::Api) {
        active.batch = std::make_unique<ApiBatchProbe>(std::vector<std::string>{std::move(request.link)},
                                                       request.deadline, *m_context);
        apply(ticket, active.batch->begin(now));
        return;
    }
    CurlEasy easy;
    if (!m_spareHandles.empty()) {
        easy = std::move(m_spareHandles.back());
        m_spareHandles.pop_back();
    }
    active.probe = std::make_unique<LinkProbe>(
        std::move(request), *m_context,
        LinkProbe::HosterFound{std::move(rules), hoster, std::move(target.url)}, std::move(easy));
    apply(ticket, active.probe->begin(now));
}

void CurlProbeEngine::keepHandle(Active& active) {
    if (!active.probe || m_spareHandles.size() >= MostSpareHandles)
        return;
    if (CurlEasy easy = active.probe->releaseEasy())
        m_spareHandles.push_back(std::move(easy));
}

void CurlProbeEngine::apply(Ticket ticket, LinkProbe::Next next) {
    Active& active = m_active.at(ticket);
    active.transferring = false;
    if (active.batch)
        deliverFindings(ticket, *active.batch);
    switch (next) {
    case LinkProbe::Next::Transfer:
        curl_easy_setopt(active.easy(), CURLOPT_PRIVATE, ticketAsPointer(ticket));
        if (curl_multi_add_handle(m_handles->multi, active.easy()) != CURLM_OK) {
            apply(ticket, active.batch ? active.batch->giveUp(FailureCause::Other)
                                       : active.probe->giveUp(FailureCause::Other));
            return;
        }
        active.transferring = true;
        return;
    case LinkProbe::Next::Wait:
        return;
    case LinkProbe::Next::Work:
        startWork(ticket, active);
        return;
    case LinkProbe::Next::Done:
        if (active.probe)
            complete(ticket, 0, active.probe->takeResult());
        forget(ticket);
        keepHandle(active);
        m_active.erase(ticket);
        return;
    }
}

// The work's outcome comes back as a command; one that comes for a ticket that has ended since
// (cancelled, timed out) is dropped there.
void CurlProbeEngine::startWork(Ticket ticket, Active& active) {
    BatchProbe::Work work = active.batch->takeWork();
    active.workDeadline = work.deadline;
    auto job = [this, ticket, work = std::move(work)](const std::stop_token& stop) {
        ProbeResult result = m_runWork ? m_runWork(work, stop) : work.run(stop);
        {
            std::lock_guard lock(m_mutex);
            m_workDone.emplace_back(ticket, std::move(result));
        }
        curl_multi_wakeup(m_handles->multi);
    };
    try {
        active.work = m_workers->post(std::move(job));
    } catch (const std::system_error&) {
        apply(ticket, active.batch->giveUp(FailureCause::Other));
    }
}

void CurlProbeEngine::takeWorkDone(std::vector<std::pair<Ticket, ProbeResult>>& outcomes) {
    for (auto& [ticket, result] : outcomes) {
        const auto found = m_active.find(ticket);
        if (found == m_active.end() || !found->second.work)
            continue;
        found->second.work.reset();
        const auto now = this->now();
        apply(ticket, now < found->second.workDeadline ? found->second.batch->workDone(std::move(result), now)
                                                       : found->second.batch->giveUp(FailureCause::TimedOut));
    }
}

// Work past its deadline ends as a time-out there and then, whether or not it has ended.
void CurlProbeEngine::endLateWork() {
    const auto now = this->now();
    std::vector<Ticket> late;
    for (const auto& [ticket, active] : m_active) {
        if (active.work && active.workDeadline <= now)
            late.push_back(ticket);
    }
    for (const Ticket ticket : late) {
        Active& active = m_active.at(ticket);
        active.work->request_stop();
        active.work.reset();
        apply(ticket, active.batch->giveUp(FailureCause::TimedOut));
    }
}

void CurlProbeEngine::drop(Ticket ticket) {
    const auto found = m_active.find(ticket);
    if (found == m_active.end())
        return;
    if (found->second.work)
        found->second.work->request_stop();
    if (found->second.transferring)
        curl_multi_remove_handle(m_handles->multi, found->second.easy());
    keepHandle(found->second);
    m_active.erase(found);
}

void CurlProbeEngine::collectFinishedTransfers() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_handles->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(m_handles->multi, easy);
        long connects = 0;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
        m_connectionsOpened += static_cast<std::size_t>(std::max(connects, 0L));
        const Ticket ticket = ticketOf(easy);
        const auto found = m_active.find(ticket);
        if (found == m_active.end())
            continue;
        Active& active = found->second;
        active.transferring = false;
        const auto now = this->now();
        apply(ticket, active.batch ? active.batch->finished(code, now) : active.probe->finished(code, now));
    }
}

void CurlProbeEngine::resumeDueWaits() {
    const auto now = this->now();
    std::vector<Ticket> due;
    for (const auto& [ticket, active] : m_active) {
        if (!active.transferring && active.probe && active.probe->wakeAt() <= now)
            due.push_back(ticket);
    }
    for (const Ticket ticket : due)
        apply(ticket, m_active.at(ticket).probe->resume(now));
}

int CurlProbeEngine::pollTimeoutMs() const {
    const auto now = this->now();
    auto wait = std::chrono::milliseconds(LongestPollMs);
    for (const auto& [ticket, active] : m_active) {
        const bool waiting = !active.transferring && active.probe;
        if (waiting || active.work) {
            const auto until = waiting ? active.probe->wakeAt() : active.workDeadline;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
            wait = std::clamp(left, std::chrono::milliseconds::zero(), wait);
        }
    }
    return static_cast<int>(wait.count());
}

void CurlProbeEngine::complete(Ticket ticket, std::size_t position, ProbeResult result) {
    m_results.push_back(Finding{ticket, position, std::move(result)});
}

// The results of a pass go out together, under one lock: whoever waits for them wakes once for
// the lot rather than once a link.
void CurlProbeEngine::deliverResults() {
    if (m_results.empty() && m_forgotten.empty())
        return;
    std::lock_guard lock(m_mutex);
    for (Finding& finding : m_results) {
        const auto found = m_completions.find(finding.ticket);
        if (found != m_completions.end())
            found->second(finding.ticket, finding.position, std::move(finding.result));
    }
    m_results.clear();
    for (const Ticket ticket : m_forgotten)
        m_completions.erase(ticket);
    m_forgotten.clear();
}

void CurlProbeEngine::deliverFindings(Ticket ticket, BatchProbe& batch) {
    for (auto& [position, result] : batch.takeFindings())
        complete(ticket, position, std::move(result));
}

void CurlProbeEngine::forget(Ticket ticket) {
    m_forgotten.push_back(ticket);
}

} // namespace bvlc
