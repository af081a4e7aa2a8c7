#include "core/check/check_engine.h"

#include "core/check/check_log.h"
#include "core/check/post_rules.h"
#include "core/log/log.h"

#include <algorithm>
#include <exception>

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
    signal_->SetWakeHandler({});
}

void TCheckRun::Start() {
    if (state_ != State::Idle)
        return;
    state_ = State::Running;
    abortRequested_.store(false);
    rowStates_.assign(rows_.size(), RowState::NotVisited);
    records_.resize(rows_.size());
    Advance([this] {
        LogInfo(StartCheckingLine(rows_.size()));
        observer_.RunStarted(rows_.size());
        return Step();
    });
}

bool TCheckRun::Poll() {
    if (state_ != State::Running)
        return false;
    Advance([this] { return Step(); });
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
    if (inFlight_.empty())
        return;
    auto deadline = std::chrono::steady_clock::time_point::max();
    for (const InFlight& probe : inFlight_) {
        const auto start = probe.task->StartedAt();
        deadline =
            std::min({deadline, start + (probe.ticks + 1) * options_.TickInterval, start + options_.Timeout});
    }
    signal_->WaitUntil(deadline);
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
    CollectFinished(now);
    CommitInOrder();
    if (abortRequested_.load() && !stopping_) {
        stopping_ = true;
        waiting_.clear();
    }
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
    return visitCursor_ == rows_.size() && waiting_.empty();
}

void TCheckRun::CollectFinished(std::chrono::steady_clock::time_point now) {
    auto settled = [&](InFlight& probe) {
        const bool finished = probe.task->Finished();
        if (!finished && now - probe.task->StartedAt() < options_.Timeout)
            return false;
        // A probe past the time-out is left to end on its own; what it writes later reaches no row.
        records_[probe.index] = finished ? probe.task->TakeRecord() : probe.task->InitialRecord();
        rowStates_[probe.index] = RowState::Probed;
        --perHost_[probe.host];
        return true;
    };
    std::erase_if(inFlight_, settled);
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
    TProbeRecord record = std::move(*records_[index]);
    records_[index].reset();
    TLinkItem& item = record.LItem;
    item.Result = ApplyPostRules(item.Result, item.Link, record.LRawHeader);
    LogInfo(LinkCheckLine(item));
    rows_[index] = std::move(item);
    rowStates_[index] = RowState::Committed;
    lastProbedCommitted_ = index;
    observer_.RowFinished(index, rows_[index]);
}

void TCheckRun::EmitTicks(std::chrono::steady_clock::time_point now) {
    for (InFlight& probe : inFlight_) {
        const long ticks = static_cast<long>((now - probe.task->StartedAt()) / options_.TickInterval);
        if (ticks > probe.ticks) {
            probe.ticks = ticks;
            observer_.AnimationTick(probe.index, static_cast<int>(ticks % 5));
        }
    }
}

void TCheckRun::StartProbes() {
    StartWaitingRows();
    VisitNewRows();
}

void TCheckRun::StartWaitingRows() {
    auto started = [this](std::pair<std::size_t, std::string>& row) {
        if (inFlight_.size() >= options_.Jobs || !HasSlotFor(row.second) || abortRequested_.load())
            return false;
        StartProbe(row.first, std::move(row.second));
        return true;
    };
    std::erase_if(waiting_, started);
}

void TCheckRun::VisitNewRows() {
    while (visitCursor_ < rows_.size() && inFlight_.size() < options_.Jobs &&
           waiting_.size() < kMaxWaitingRows && !abortRequested_.load()) {
        const std::size_t index = visitCursor_++;
        if (rows_[index].Result >= 200) {
            rowStates_[index] = RowState::Skipped;
            observer_.RowStarted(index);
            observer_.RowSkipped(index);
            continue;
        }
        std::string host = Parallel() ? services_.HostKey(rows_[index].Link) : std::string();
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
    rowStates_[index] = RowState::InFlight;
    observer_.RowStarted(index);
    auto task = std::make_unique<TProbeTask>(rows_[index], services_, options_.Timeout, signal_, workers_);
    ++perHost_[host];
    inFlight_.push_back(InFlight{index, std::move(host), std::move(task)});
}

void TCheckRun::Finish(std::optional<std::string> error) {
    state_ = State::Ended;
    inFlight_.clear();
    waiting_.clear();
    if (error) {
        LogError(*error);
        summary_.Error = std::move(error);
    }
    observer_.RunFinished(summary_);
}

} // namespace bvlc
