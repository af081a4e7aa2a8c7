#include "core/check/check_engine.h"

#include "core/check/check_log.h"
#include "core/check/curl_probe_engine.h"
#include "core/check/link_verdict.h"
#include "core/check/mega_batch.h"
#include "core/check/mega_link.h"
#include "core/check/post_rules.h"
#include "core/check/retry_after.h"
#include "core/log/log.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string_view>

namespace bvlc {

namespace {

// How far a parallel run may look ahead past rows that wait for a busy host.
constexpr std::size_t kMaxWaitingRows = 256;

} // namespace

TCheckRun::TCheckRun(std::vector<TLinkItem> rows, TCheckOptions options, TCheckObserver& observer,
                     TProbeServices services)
    : rows_(std::move(rows)), options_(options), observer_(observer), services_(std::move(services)),
      clock_(services_.Clock ? services_.Clock : systemRunClock()),
      limits_{std::max(options_.MaxWait, std::chrono::milliseconds::zero()), std::max(options_.Retries, 0)} {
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
    attempts_.resize(rows_.size());
    roads_.assign(rows_.size(), Road::Single);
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
    if (abortRequested_.load())
        return;
    auto deadline = RunClock::TimePoint::max();
    for (const InFlight& probe : inFlight_)
        deadline = std::min(deadline, probe.startedAt + (probe.ticks + 1) * options_.TickInterval);
    if (const auto wake = NextWakeAt()) {
        // A waiting row's count-down moves on, and a driver's checks (Ctrl+C) come, every tick.
        deadline = std::min({deadline, *wake, clock_->now() + options_.TickInterval});
    }
    if (deadline == RunClock::TimePoint::max())
        return;
    // The inbox waits on the system's steady clock; the run's clock may run apart from it.
    inbox_->WaitUntil(std::chrono::steady_clock::now() + (deadline - clock_->now()));
}

// Only a wait still to come: a row that waits for room starts when a probe ends, which wakes the
// driver anyway (a time already past would make WaitForActivity return at once, again and again).
std::optional<RunClock::TimePoint> TCheckRun::NextWakeAt() const {
    const auto now = clock_->now();
    std::optional<RunClock::TimePoint> earliest;
    for (const std::string_view host : QueuedHosts()) {
        for (const auto& [row, at] : lanes_.at(std::string(host)).heldRows(now)) {
            if (!earliest || at < *earliest)
                earliest = at;
        }
    }
    return earliest;
}

std::set<std::string_view> TCheckRun::QueuedHosts() const {
    std::set<std::string_view> hosts;
    for (const auto& [index, host] : queued_)
        hosts.insert(host);
    return hosts;
}

void TCheckRun::RunToEnd() {
    Start();
    while (IsRunning()) {
        WaitForActivity();
        Poll();
    }
}

bool TCheckRun::Step() {
    const auto now = clock_->now();
    CollectFinished(now);
    if (abortRequested_.load() && !stopping_) {
        stopping_ = true;
        CutOffInFlight();
        ClearLanes();
    }
    CommitInOrder();
    if (!stopping_) {
        StartProbes(now);
        CommitInOrder();
    }
    EmitTicks(now);
    EmitWaits(now);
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
    return visitCursor_ == rows_.size() && queued_.empty() && !abortRequested_.load();
}

void TCheckRun::CollectFinished(RunClock::TimePoint now) {
    for (auto& [ticket, position, result] : inbox_->TakeAll()) {
        const auto probe = std::find_if(inFlight_.begin(), inFlight_.end(),
                                        [wanted = ticket, at = position](const InFlight& entry) {
                                            return entry.ticket == wanted && entry.position == at;
                                        });
        if (probe == inFlight_.end())
            continue; // cut off before its result came
        const InFlight done = std::move(*probe);
        inFlight_.erase(probe);
        TakeAnswer(done, std::move(result), now);
        TicketEnded(done);
    }
}

// Frees the ticket's slots once none of its rows is left in flight.
void TCheckRun::TicketEnded(const InFlight& probe) {
    const bool rowsLeft = std::any_of(inFlight_.begin(), inFlight_.end(), [&probe](const InFlight& entry) {
        return entry.ticket == probe.ticket;
    });
    if (rowsLeft)
        return;
    LaneOf(probe.host).finished();
    --requestsInFlight_;
    throttledTickets_.erase(probe.ticket);
    batchRetryAt_.erase(probe.ticket);
}

void TCheckRun::TakeAnswer(const InFlight& probe, TProbeResult result, RunClock::TimePoint now) {
    HostLane& lane = LaneOf(probe.host);
    if (result.Retry == RetryHint::Throttled) {
        const bool again = AskAgainAfterThrottle(probe, result, now);
        EndRowsHeldTooLong(probe.host, now);
        if (again)
            return;
    } else {
        lane.answered();
        if (result.Retry == RetryHint::Transient && AskAgainAfterFailure(probe, now))
            return;
    }
    Store(probe.index, std::move(result));
}

// The host's whole lane waits, whether or not this link is asked again.
bool TCheckRun::AskAgainAfterThrottle(const InFlight& probe, TProbeResult& result, RunClock::TimePoint now) {
    HostLane& lane = LaneOf(probe.host);
    AttemptRecord& record = attempts_[probe.index];
    // The rows of a MEGA batch share one answer of their host: it slows the lane once.
    if (throttledTickets_.insert(probe.ticket).second) {
        const auto asked = RetryAfterDelay(result.Header, clock_->wallNow());
        lane.throttle(now, now + (asked ? *asked : throttleBackoff(lane.throttlesInARow() + 1)));
    }
    // The lane may hold longer than this answer asks, for an earlier answer of the same host.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lane.throttledUntil() - now);
    ++record.throttles;
    if (!record.firstThrottledAt)
        record.firstThrottledAt = now;
    record.askedWait = std::max(record.askedWait, wait);
    const RetryDecision decision = decideAfterThrottle(record, wait, now, limits_);
    if (decision.askAgain) {
        record.lastEndedAt = now;
        // The lane's own end of the wait (decision.after is it rounded up to a millisecond): the
        // rows of a batch, whose answers come call by call, then go out together again.
        Enqueue(probe.index, probe.host, lane.throttledUntil());
        return true;
    }
    TProbeResult later = tryLaterResult(result.Status, record.askedWait);
    later.Hoster = std::move(result.Hoster);
    result = std::move(later);
    return false;
}

// A row never waits for its host past the longest wait, counted from its own first rate limit or,
// for a row not asked yet, from now: such a row keeps "try later" at once.
void TCheckRun::EndRowsHeldTooLong(const std::string& host, RunClock::TimePoint now) {
    HostLane& lane = LaneOf(host);
    const auto until = lane.throttledUntil();
    if (until <= now)
        return;
    for (const auto& [index, heldUntil] : lane.heldRows(now)) {
        if (until <= attempts_[index].firstThrottledAt.value_or(now) + limits_.longestWait)
            continue;
        lane.remove(index);
        queued_.erase(index);
        // A MEGA row keeps the status 0 of MEGA's own rate limit.
        Store(index, tryLaterResult(roads_[index] == Road::Single ? 429 : link_status::Unchecked,
                                    std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    }
}

bool TCheckRun::AskAgainAfterFailure(const InFlight& probe, RunClock::TimePoint now) {
    AttemptRecord& record = attempts_[probe.index];
    const RetryDecision decision = decideAfterTransient(record, limits_);
    if (!decision.askAgain)
        return false;
    ++record.retries;
    record.lastEndedAt = now;
    // The rows of a MEGA batch that failed together go out together again.
    const auto due = roads_[probe.index] == Road::Single
                         ? now + decision.after
                         : batchRetryAt_.try_emplace(probe.ticket, now + decision.after).first->second;
    Enqueue(probe.index, probe.host, due);
    return true;
}

void TCheckRun::Store(std::size_t index, TProbeResult result) {
    const std::string note = attemptNote(attempts_[index]);
    if (!note.empty())
        result.Evidence += (result.Evidence.empty() ? "" : "; ") + note;
    Answer(index, RecordOf(index, std::move(result)));
}

// Rows cut off stay as they were; the next run probes them again.
void TCheckRun::CutOffInFlight() {
    std::set<TProbeEngine::Ticket> cancelled; // the rows of a batch share their ticket
    for (const InFlight& probe : inFlight_) {
        rowStates_[probe.index] = RowState::NotVisited;
        if (!cancelled.insert(probe.ticket).second)
            continue;
        services_.Engine->Cancel(probe.ticket);
        LaneOf(probe.host).finished();
        --requestsInFlight_;
    }
    inFlight_.clear();
    throttledTickets_.clear();
    batchRetryAt_.clear();
}

// Rows waiting for their host stay as they were, like rows cut off.
void TCheckRun::ClearLanes() {
    for (auto& [host, lane] : lanes_)
        lane.clear();
    queued_.clear();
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

// The post rules decide here, so that the early report and the ordered commit carry the same values.
void TCheckRun::Answer(std::size_t index, ProbeRecord record) {
    record.item.Result = ApplyPostRules(record.item.Result, record.item.Link, record.rawHeader);
    records_[index] = std::move(record);
    rowStates_[index] = RowState::Probed;
    observer_.RowAnswered(index, records_[index]->item);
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
    LogInfo(LinkCheckLine(record.item, attemptNote(attempts_[index])));
    rows_[index] = std::move(record.item);
    rowStates_[index] = RowState::Committed;
    lastProbedCommitted_ = index;
    observer_.RowFinished(index, rows_[index]);
}

void TCheckRun::EmitTicks(RunClock::TimePoint now) {
    for (InFlight& probe : inFlight_) {
        const long ticks = static_cast<long>((now - probe.startedAt) / options_.TickInterval);
        if (ticks > probe.ticks) {
            probe.ticks = ticks;
            observer_.AnimationTick(probe.index, static_cast<int>(ticks % 5));
        }
    }
}

// Rows that wait for their host count down in whole seconds; the count of them goes to the
// status bar.
void TCheckRun::EmitWaits(RunClock::TimePoint now) {
    std::map<std::size_t, long> waits;
    for (const std::string_view host : QueuedHosts()) {
        for (const auto& [row, until] : lanes_.at(std::string(host)).heldRows(now))
            waits[row] = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(until - now).count());
    }
    for (const auto& [row, seconds] : waits) {
        const auto shown = shownWaits_.find(row);
        if (shown == shownWaits_.end() || shown->second != seconds)
            observer_.RowWaiting(row, std::chrono::seconds(seconds));
    }
    shownWaits_ = std::move(waits);
    if (shownWaits_.size() != shownWaitingCount_) {
        shownWaitingCount_ = shownWaits_.size();
        observer_.WaitingCountChanged(shownWaitingCount_);
    }
}

void TCheckRun::StartProbes(RunClock::TimePoint now) {
    StartQueuedRows(now);
    VisitNewRows(now);
}

// The lowest row first, whatever its host, so that rows are stored soon after they are answered.
void TCheckRun::StartQueuedRows(RunClock::TimePoint now) {
    std::set<const HostLane*> closed; // lanes with nothing to start in this pass
    for (auto next = queued_.begin(); next != queued_.end() && requestsInFlight_ < options_.Jobs;) {
        if (abortRequested_.load())
            return;
        const auto [index, host] = *next;
        HostLane& lane = LaneOf(host);
        const auto startable = closed.contains(&lane) ? std::nullopt : lane.startable(now);
        if (!startable)
            closed.insert(&lane);
        if (startable != index) {
            ++next; // a later row of the lane may start, when this one still pauses
            continue;
        }
        if (roads_[index] == Road::Single) {
            next = queued_.erase(next);
            StartProbe(index, host, now);
            continue;
        }
        std::vector<std::size_t> batch = MegaBatchOf(index, lane, now);
        for (const std::size_t row : batch)
            queued_.erase(row);
        next = queued_.upper_bound(index);
        StartMegaBatch(std::move(batch), host, now);
    }
}

bool TCheckRun::PassesOver(std::size_t index) const {
    if (chosenRows_.empty())
        return HasFinalStatus(rows_[index]);
    return index >= chosenRows_.size() || !chosenRows_[index];
}

void TCheckRun::VisitNewRows(RunClock::TimePoint now) {
    // MEGA file rows gathered per host since their lanes were last started: a full batch starts at
    // once, the others when the visit meets a row that is not MEGA or stops.
    std::map<std::string, std::size_t> gathered;
    while (visitCursor_ < rows_.size() && requestsInFlight_ < options_.Jobs &&
           queued_.size() < kMaxWaitingRows && !abortRequested_.load()) {
        const std::size_t index = visitCursor_++;
        if (PassesOver(index)) {
            rowStates_[index] = RowState::Skipped;
            observer_.RowStarted(index);
            observer_.RowSkipped(index);
            continue;
        }
        std::string host = services_.HostKey ? services_.HostKey(rows_[index].Link) : std::string();
        if (services_.IsMegaLink(rows_[index].Link)) {
            const bool file = parseMegaLink(rows_[index].Link).kind == MegaLinkKind::File;
            roads_[index] = file ? Road::MegaFile : Road::MegaFolder;
            std::size_t& files = gathered[host];
            Enqueue(index, host, {});
            EndRowsHeldTooLong(host, now);
            if (file && ++files >= MaxMegaBatchSize) {
                gathered.clear();
                StartQueuedRows(now);
            }
            continue;
        }
        if (!gathered.empty()) {
            gathered.clear();
            StartQueuedRows(now); // the MEGA rows before this one get no more company
        }
        Enqueue(index, host, {});
        if (requestsInFlight_ < options_.Jobs && LaneOf(host).startable(now) == index) {
            queued_.erase(index);
            StartProbe(index, host, now);
        } else {
            EndRowsHeldTooLong(host, now);
        }
    }
    if (!gathered.empty())
        StartQueuedRows(now);
}

HostLane& TCheckRun::LaneOf(const std::string& host) {
    auto found = lanes_.find(host);
    if (found == lanes_.end()) {
        const std::size_t concurrency = Parallel() ? options_.PerHost : 1;
        found = lanes_.try_emplace(host, concurrency, options_.HostInterval).first;
    }
    return found->second;
}

void TCheckRun::Enqueue(std::size_t index, std::string host, RunClock::TimePoint notBefore) {
    rowStates_[index] = RowState::Waiting;
    LaneOf(host).enqueue(index, notBefore);
    queued_.emplace(index, std::move(host));
}

void TCheckRun::AnnounceAttempt(std::size_t index, RunClock::TimePoint now) {
    AttemptRecord& record = attempts_[index];
    if (record.attempts == 0) {
        observer_.RowStarted(index);
    } else {
        record.waited += std::chrono::duration_cast<std::chrono::milliseconds>(now - record.lastEndedAt);
        observer_.RowAskedAgain(index, record.retries, limits_.retries);
    }
}

void TCheckRun::StartProbe(std::size_t index, const std::string& host, RunClock::TimePoint now) {
    HostLane& lane = LaneOf(host);
    lane.started(index, now);
    AnnounceAttempt(index, now);
    if (abortRequested_.load()) {
        // asked for by the observer: the row stays unvisited
        lane.finished();
        rowStates_[index] = RowState::NotVisited;
        return;
    }
    ++attempts_[index].attempts;
    // The engine keeps its deadlines on the system's steady clock.
    TProbeRequest request{rows_[index].Link, false, true,
                          std::chrono::steady_clock::now() + options_.Timeout};
    TProbeEngine::Ticket ticket = 0;
    try {
        ticket = Engine().Start(std::move(request),
                                [inbox = inbox_](TProbeEngine::Ticket done, TProbeResult result) {
                                    inbox->Deliver(done, std::move(result));
                                });
    } catch (const std::exception& e) {
        LogError(std::string("A probe could not start: ") + e.what());
        lane.finished();
        TProbeResult none;
        none.Status = link_status::NoResponse;
        none.Cause = TFailureCause::Other;
        Store(index, std::move(none));
        return;
    }
    rowStates_[index] = RowState::InFlight;
    ++requestsInFlight_;
    inFlight_.push_back(InFlight{index, host, ticket, now});
}

std::vector<std::size_t> TCheckRun::MegaBatchOf(std::size_t first, const HostLane& lane,
                                                RunClock::TimePoint now) const {
    if (roads_[first] != Road::MegaFile)
        return {first};
    std::vector<std::size_t> batch;
    for (const std::size_t row : lane.readyRows(now)) {
        if (row < first || roads_[row] != Road::MegaFile)
            continue;
        batch.push_back(row);
        if (batch.size() == MaxMegaBatchSize)
            break;
    }
    return batch;
}

// A batch is one request of its host: it takes one place in the lane and one pause.
void TCheckRun::StartMegaBatch(std::vector<std::size_t> batch, const std::string& host,
                               RunClock::TimePoint now) {
    HostLane& lane = LaneOf(host);
    lane.started(batch.front(), now);
    for (const std::size_t index : batch) {
        lane.remove(index);
        AnnounceAttempt(index, now);
    }
    if (abortRequested_.load()) {
        // asked for by the observer: the rows stay unvisited
        lane.finished();
        for (const std::size_t index : batch)
            rowStates_[index] = RowState::NotVisited;
        return;
    }
    MegaBatchRequest request{{}, std::chrono::steady_clock::now() + options_.Timeout};
    for (const std::size_t index : batch) {
        ++attempts_[index].attempts;
        request.links.push_back(rows_[index].Link);
    }
    TProbeEngine::Ticket ticket = 0;
    try {
        ticket = Engine().StartMegaBatch(
            std::move(request),
            [inbox = inbox_](TProbeEngine::Ticket done, std::size_t position, TProbeResult result) {
                inbox->Deliver(done, position, std::move(result));
            });
    } catch (const std::exception& e) {
        LogError(std::string("A MEGA batch could not start: ") + e.what());
        lane.finished();
        for (const std::size_t index : batch) {
            TProbeResult none;
            none.Cause = TFailureCause::Other;
            Store(index, std::move(none));
        }
        return;
    }
    ++requestsInFlight_;
    for (std::size_t position = 0; position < batch.size(); ++position) {
        rowStates_[batch[position]] = RowState::InFlight;
        inFlight_.push_back(InFlight{batch[position], host, ticket, now, 0, position});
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
    ClearLanes();
    if (error) {
        LogError(*error);
        summary_.Error = std::move(error);
    }
    observer_.RunFinished(summary_);
}

} // namespace bvlc
