#include "core/check/check_engine.h"

#include "core/check/check_log.h"
#include "core/check/curl_probe_engine.h"
#include "core/check/link_verdict.h"
#include "core/check/mega_link.h"
#include "core/check/post_rules.h"
#include "core/log/log.h"

#include <algorithm>
#include <exception>
#include <set>

namespace bvlc {

namespace {

// How far a parallel run may look ahead past rows that wait for a busy host.
constexpr std::size_t kMaxWaitingRows = 256;

} // namespace

TCheckRun::TCheckRun(std::vector<TLinkItem> rows, TCheckOptions options, TCheckObserver& observer,
                     TProbeServices services)
    : rows_(std::move(rows)), options_(options), observer_(observer), services_(std::move(services)) {
    options_.Jobs = std::max<std::size_t>(options_.Jobs, 1);
    options_.PerHost = std::max<std::size_t>(options_.PerHost, 1);
    if (options_.TickInterval <= std::chrono::milliseconds::zero())
        options_.TickInterval = std::chrono::milliseconds(100);
}

TCheckRun::~TCheckRun() {
    inbox_->SetWakeHandler({});
    CutOffInFlight();
}

void TCheckRun::RequestAbort() {
    abortRequested_.store(true);
    inbox_->Notify();
}

void TCheckRun::Start() {
    if (state_ != State::Idle)
        return;
    state_ = State::Running;
    abortRequested_.store(false);
    rowStates_.assign(rows_.size(), RowState::NotVisited);
    records_.resize(rows_.size());
    polling_ = true;
    Advance([this] {
        LogInfo(StartCheckingLine(rows_.size()));
        observer_.RunStarted(rows_.size());
        return Step();
    });
    polling_ = false;
}

bool TCheckRun::Poll() {
    if (state_ != State::Running || polling_)
        return IsRunning(); // a call from inside an observer call waits for the next poll
    polling_ = true;
    Advance([this] { return Step(); });
    polling_ = false;
    return IsRunning();
}

void TCheckRun::Advance(const std::function<bool()>& step) {
    std::optional<std::string> error;
    bool ended = false;
    try {
        ended = step();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown exception";
    }
    if (ended || error)
        Finish(std::move(error));
}

void TCheckRun::WaitForActivity() {
    if (inFlight_.empty() || abortRequested_.load())
        return;
    auto deadline = std::chrono::steady_clock::time_point::max();
    for (const InFlight& probe : inFlight_)
        deadline = std::min(deadline, probe.startedAt + (probe.ticks + 1) * options_.TickInterval);
    inbox_->WaitUntil(deadline);
}

void TCheckRun::RunToEnd() {
    Start();
    while (IsRunning()) {
        WaitForActivity();
        Poll();
    }
}

bool TCheckRun::Step() {
    const auto now = std::chrono::steady_clock::now();
    CollectFinished();
    if (abortRequested_.load() && !stopping_) {
        stopping_ = true;
        CutOffInFlight();
        waiting_.clear();
        megaRows_.clear();
    }
    CommitInOrder();
    if (!stopping_) {
        StartProbes();
        CommitInOrder();
    }
    EmitTicks(now);
    if (!inFlight_.empty())
        return false;
    if (stopping_) {
        summary_.Aborted = true;
        summary_.AbortedAt = lastProbedCommitted_;
        if (lastProbedCommitted_)
            LogWarning(AbortedAtLine(*lastProbedCommitted_));
        abortRequested_.store(false);
        return true;
    }
    // An abort asked for during this step (from an observer call) is taken up by the next one.
    return visitCursor_ == rows_.size() && waiting_.empty() && megaRows_.empty() && !abortRequested_.load();
}

void TCheckRun::CollectFinished() {
    for (auto& [ticket, position, result] : inbox_->TakeAll()) {
        const auto probe = std::find_if(inFlight_.begin(), inFlight_.end(),
                                        [wanted = ticket, at = position](const InFlight& entry) {
                                            return entry.ticket == wanted && entry.position == at;
                                        });
        if (probe == inFlight_.end())
            continue; // cut off before its result came
        records_[probe->index] = RecordOf(probe->index, std::move(result));
        rowStates_[probe->index] = RowState::Probed;
        const InFlight ended = std::move(*probe);
        inFlight_.erase(probe);
        TicketEnded(ended);
    }
}

// Rows cut off stay as they were; the next run probes them again.
void TCheckRun::CutOffInFlight() {
    std::set<TProbeEngine::Ticket> cancelled; // the rows of a batch share their ticket
    for (const InFlight& probe : inFlight_) {
        rowStates_[probe.index] = RowState::NotVisited;
        if (!cancelled.insert(probe.ticket).second)
            continue;
        services_.Engine->Cancel(probe.ticket);
        --perHost_[probe.host];
        --requestsInFlight_;
    }
    inFlight_.clear();
}

// Frees the ticket's slots once none of its rows is left in flight.
void TCheckRun::TicketEnded(const InFlight& probe) {
    const bool rowsLeft = std::any_of(inFlight_.begin(), inFlight_.end(), [&probe](const InFlight& entry) {
        return entry.ticket == probe.ticket;
    });
    if (rowsLeft)
        return;
    --perHost_[probe.host];
    --requestsInFlight_;
}

TCheckRun::ProbeRecord TCheckRun::RecordOf(std::size_t index, TProbeResult result) const {
    ProbeRecord record{rows_[index], std::move(result.Header)};
    record.item.Result = result.Status;
    record.item.Cause = result.Cause;
    record.item.FileSize = result.FileSize;
    record.item.DecidedVerdict = result.DecidedVerdict;
    record.item.Reason = std::move(result.Reason);
    record.item.Evidence = std::move(result.Evidence);
    record.item.FileName = std::move(result.FileName);
    record.item.Hoster = std::move(result.Hoster);
    return record;
}

void TCheckRun::CommitInOrder() {
    while (commitCursor_ < rows_.size()) {
        RowState& state = rowStates_[commitCursor_];
        if (state == RowState::Probed) {
            CommitRow(commitCursor_);
        } else if (state == RowState::Skipped) {
            state = RowState::Committed;
        } else if (!(stopping_ && (state == RowState::NotVisited || state == RowState::Waiting))) {
            return; // a stopped run leaves rows it never started untouched
        }
        ++commitCursor_;
    }
}

void TCheckRun::CommitRow(std::size_t index) {
    ProbeRecord record = std::move(*records_[index]);
    records_[index].reset();
    TLinkItem& item = record.item;
    item.Result = ApplyPostRules(item.Result, item.Link, record.rawHeader);
    LogInfo(LinkCheckLine(item));
    rows_[index] = std::move(item);
    rowStates_[index] = RowState::Committed;
    lastProbedCommitted_ = index;
    observer_.RowFinished(index, rows_[index]);
}

void TCheckRun::EmitTicks(std::chrono::steady_clock::time_point now) {
    for (InFlight& probe : inFlight_) {
        const long ticks = static_cast<long>((now - probe.startedAt) / options_.TickInterval);
        if (ticks > probe.ticks) {
            probe.ticks = ticks;
            observer_.AnimationTick(probe.index, static_cast<int>(ticks % 5));
        }
    }
}

void TCheckRun::StartProbes() {
    StartWaitingRows();
    StartMegaBatches();
    VisitNewRows();
    StartMegaBatches();
}

void TCheckRun::StartWaitingRows() {
    auto started = [this](std::pair<std::size_t, std::string>& row) {
        if (requestsInFlight_ >= options_.Jobs || !HasSlotFor(row.second) || abortRequested_.load())
            return false;
        StartProbe(row.first, std::move(row.second));
        return true;
    };
    std::erase_if(waiting_, started);
}

bool TCheckRun::PassesOver(std::size_t index) const {
    if (chosenRows_.empty())
        return HasFinalStatus(rows_[index]);
    return index >= chosenRows_.size() || !chosenRows_[index];
}

void TCheckRun::VisitNewRows() {
    while (visitCursor_ < rows_.size() && requestsInFlight_ < options_.Jobs &&
           waiting_.size() + megaRows_.size() < kMaxWaitingRows && !abortRequested_.load()) {
        const std::size_t index = visitCursor_++;
        if (PassesOver(index)) {
            rowStates_[index] = RowState::Skipped;
            observer_.RowStarted(index);
            observer_.RowSkipped(index);
            continue;
        }
        std::string host = Parallel() ? services_.HostKey(rows_[index].Link) : std::string();
        if (services_.IsMegaLink(rows_[index].Link)) {
            rowStates_[index] = RowState::Waiting;
            megaRows_.add(index, std::move(host),
                          parseMegaLink(rows_[index].Link).kind != MegaLinkKind::File);
            if (megaRows_.hasFullBatch())
                StartMegaBatches();
            continue;
        }
        StartMegaBatches(); // the MEGA rows before this one get no more company
        if (requestsInFlight_ >= options_.Jobs) {
            --visitCursor_; // visited again once a slot is free
            break;
        }
        if (HasSlotFor(host)) {
            StartProbe(index, std::move(host));
        } else {
            rowStates_[index] = RowState::Waiting;
            waiting_.emplace_back(index, std::move(host));
        }
    }
}

bool TCheckRun::HasSlotFor(const std::string& host) const {
    if (!Parallel())
        return true;
    const auto found = perHost_.find(host);
    return found == perHost_.end() || found->second < options_.PerHost;
}

void TCheckRun::StartProbe(std::size_t index, std::string host) {
    observer_.RowStarted(index);
    if (abortRequested_.load())
        return; // asked for by the observer: the row stays unvisited
    const auto now = std::chrono::steady_clock::now();
    TProbeRequest request{rows_[index].Link, false, true, now + options_.Timeout};
    TProbeEngine::Ticket ticket = 0;
    try {
        ticket = Engine().Start(std::move(request),
                                [inbox = inbox_](TProbeEngine::Ticket done, TProbeResult result) {
                                    inbox->Deliver(done, std::move(result));
                                });
    } catch (const std::exception& e) {
        LogError(std::string("A probe could not start: ") + e.what());
        TProbeResult none;
        none.Status = link_status::NoResponse;
        none.Cause = TFailureCause::Other;
        records_[index] = RecordOf(index, std::move(none));
        rowStates_[index] = RowState::Probed;
        return;
    }
    rowStates_[index] = RowState::InFlight;
    ++perHost_[host];
    ++requestsInFlight_;
    inFlight_.push_back(InFlight{index, std::move(host), ticket, now});
}

void TCheckRun::StartMegaBatches() {
    while (!megaRows_.empty() && requestsInFlight_ < options_.Jobs && HasSlotFor(megaRows_.nextHost()) &&
           !abortRequested_.load())
        StartMegaBatch(megaRows_.takeBatch());
}

void TCheckRun::StartMegaBatch(MegaRowQueue::Batch batch) {
    for (const std::size_t index : batch.rows)
        observer_.RowStarted(index);
    if (abortRequested_.load())
        return; // asked for by the observer: the rows stay unvisited
    const auto now = std::chrono::steady_clock::now();
    MegaBatchRequest request{{}, now + options_.Timeout};
    for (const std::size_t index : batch.rows)
        request.links.push_back(rows_[index].Link);
    TProbeEngine::Ticket ticket = 0;
    try {
        ticket = Engine().StartMegaBatch(
            std::move(request),
            [inbox = inbox_](TProbeEngine::Ticket done, std::size_t position, TProbeResult result) {
                inbox->Deliver(done, position, std::move(result));
            });
    } catch (const std::exception& e) {
        LogError(std::string("A MEGA batch could not start: ") + e.what());
        for (const std::size_t index : batch.rows) {
            TProbeResult none;
            none.Cause = TFailureCause::Other;
            records_[index] = RecordOf(index, std::move(none));
            rowStates_[index] = RowState::Probed;
        }
        return;
    }
    ++perHost_[batch.host];
    ++requestsInFlight_;
    for (std::size_t position = 0; position < batch.rows.size(); ++position) {
        rowStates_[batch.rows[position]] = RowState::InFlight;
        inFlight_.push_back(InFlight{batch.rows[position], batch.host, ticket, now, 0, position});
    }
}

TProbeEngine& TCheckRun::Engine() {
    if (!services_.Engine)
        services_.Engine = std::make_shared<TCurlProbeEngine>();
    return *services_.Engine;
}

void TCheckRun::Finish(std::optional<std::string> error) {
    state_ = State::Ended;
    CutOffInFlight();
    waiting_.clear();
    megaRows_.clear();
    if (error) {
        LogError(*error);
        summary_.Error = std::move(error);
    }
    observer_.RunFinished(summary_);
}

} // namespace bvlc
