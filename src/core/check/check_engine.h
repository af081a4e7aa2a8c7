#pragma once

#include "core/check/check_observer.h"
#include "core/check/check_options.h"
#include "core/check/host_lane.h"
#include "core/check/link_item.h"
#include "core/check/probe_services.h"
#include "core/check/retry_policy.h"
#include "core/check/run_inbox.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// One check run over a snapshot of the link list. Rows are visited in order; a row with a final
// status (HasFinalStatus: 200 or more, but not a rate limit) is passed over; every other row is probed on the
// probe engine (several at once when Jobs > 1, within the per-host limit), the header rules are applied, and
// the row's new values are reported as soon as the probe is answered (RowAnswered), and logged and
// reported again in row order (RowFinished). MEGA rows are gathered into batches, one API call for up
// to MaxMegaBatchSize files: a batch starts once it is full or the visit meets a row that is not MEGA
// or comes to an end, and counts as one request against both limits.
//
// Each host has a lane (HostLane): a host that throttles (429, 503 with Retry-After, MEGA's
// rate-limit code) pauses its own lane for the wait it asks for and loses half its concurrency,
// while the other hosts go on at full speed; the throttled link is asked again when the wait ends,
// unless the wait reaches past MaxWait or the link was throttled three times: then it keeps its
// "try later". A transient failure (a reset connection, 502, …) is asked again up to Retries times
// after 1 s, then 2 s. Every attempt has its own time-out. MEGA rows wait in their host's lane like
// any other and are batched when they start; a throttled batch slows its lane once. Waits run on
// the run's clock (TProbeServices::Clock).
//
// The run never blocks its driver except in WaitForActivity and RunToEnd:
//  - a window calls Start(), then Poll() from its event loop: from a timer every tick interval
//    (for the animation) and whenever the wake handler, which runs on the engine's thread, has
//    posted a call to the window's thread. RequestAbort() (Esc) may be called at any time.
//  - a command-line program calls RunToEnd(), or alternates Poll() and WaitForActivity().
// Observer calls come only from Start() and Poll(), so they arrive on the driver's thread; a run
// over rows that are all final ends inside Start(). The window stores each RowFinished item into
// its list at that index; rows it appends during the run are not part of the snapshot and are
// not visited.
//
// Stopping is immediate: an abort, or the run's end for any other reason, cancels every probe in
// flight (its transfer ends at once) and leaves those rows as they were, so that the next run
// probes them again. The destructor does the same and never waits for the network.
class TCheckRun {
public:
    TCheckRun(std::vector<TLinkItem> rows, TCheckOptions options, TCheckObserver& observer,
              TProbeServices services = DefaultProbeServices());
    ~TCheckRun();
    TCheckRun(const TCheckRun&) = delete;
    TCheckRun& operator=(const TCheckRun&) = delete;

    // Set before Start(). Called on the engine's thread when there is something for Poll (a probe
    // ended, an abort was asked for).
    void SetWakeHandler(std::function<void()> handler) { inbox_->SetWakeHandler(std::move(handler)); }

    // Set before Start(): probe exactly the rows marked here, whatever their status, and pass
    // over the others (Check again). Without it, rows with a final status are passed over.
    void ProbeOnly(std::vector<bool> chosenRows) { chosenRows_ = std::move(chosenRows); }

    void Start();
    // Does whatever is due now and returns at once; false once the run has ended.
    bool Poll();
    // Blocks until a probe ends, an abort is asked for, the next tick is due or a wait ends.
    void WaitForActivity();
    void RunToEnd();
    // From any thread (not from a signal handler): the next Poll cuts off every probe in flight
    // and ends the run.
    void RequestAbort();

    bool IsRunning() const { return state_ == State::Running; }
    // The snapshot with every stored result.
    const std::vector<TLinkItem>& Rows() const { return rows_; }
    const TRunSummary& Summary() const { return summary_; }
    // Probes out now, and when the next row waiting for its host may start (for a driver that moves
    // the clock itself).
    std::size_t InFlightCount() const { return inFlight_.size(); }
    std::optional<RunClock::TimePoint> NextWakeAt() const;

private:
    enum class State { Idle, Running, Ended };
    enum class RowState { NotVisited, Waiting, InFlight, Probed, Skipped, Committed };
    struct InFlight {
        std::size_t index;
        std::string host;
        TProbeEngine::Ticket ticket;
        RunClock::TimePoint startedAt;
        long ticks = 0;
        std::size_t position = 0; // in its batch; the rows of a batch share the ticket
    };
    // What a probe found: the row's new values and the header text of an HTTP answer.
    struct ProbeRecord {
        TLinkItem item;
        std::string rawHeader;
    };

    // Runs step; a failure in it ends the run in an orderly way, as does the end of the work.
    void Advance(const std::function<bool()>& step);
    bool Step(); // true when the run is over
    void CollectFinished(RunClock::TimePoint now);
    void CutOffInFlight();
    void Answer(std::size_t index, ProbeRecord record);
    void CommitInOrder();
    void CommitRow(std::size_t index);
    void EmitTicks(RunClock::TimePoint now);
    void EmitWaits(RunClock::TimePoint now);
    void StartProbes(RunClock::TimePoint now);
    void StartQueuedRows(RunClock::TimePoint now);
    void VisitNewRows(RunClock::TimePoint now);
    HostLane& LaneOf(const std::string& host);
    std::set<std::string_view> QueuedHosts() const;
    void Enqueue(std::size_t index, std::string host, RunClock::TimePoint notBefore);
    void ClearLanes();
    void StartProbe(std::size_t index, const std::string& host, RunClock::TimePoint now);
    // The MEGA file rows of the lane that may start now with `first`, up to MaxMegaBatchSize; a
    // folder row goes alone.
    std::vector<std::size_t> MegaBatchOf(std::size_t first, const HostLane& lane,
                                         RunClock::TimePoint now) const;
    void StartMegaBatch(std::vector<std::size_t> batch, const std::string& host, RunClock::TimePoint now);
    // Tells the observer that the row is asked, or asked again after its wait.
    void AnnounceAttempt(std::size_t index, RunClock::TimePoint now);
    void TicketEnded(const InFlight& probe);
    // Stores the answer, or puts the row back into its host's queue to be asked again.
    void TakeAnswer(const InFlight& probe, TProbeResult result, RunClock::TimePoint now);
    bool AskAgainAfterThrottle(const InFlight& probe, TProbeResult& result, RunClock::TimePoint now);
    bool AskAgainAfterFailure(const InFlight& probe, RunClock::TimePoint now);
    void EndRowsHeldTooLong(const std::string& host, RunClock::TimePoint now);
    void Store(std::size_t index, TProbeResult result);
    ProbeRecord RecordOf(std::size_t index, TProbeResult result) const;
    TProbeEngine& Engine();
    void Finish(std::optional<std::string> error);
    bool Parallel() const { return options_.Jobs > 1; }
    bool PassesOver(std::size_t index) const;

    std::vector<TLinkItem> rows_;
    TCheckOptions options_;
    TCheckObserver& observer_;
    TProbeServices services_;
    std::shared_ptr<TRunInbox> inbox_ = std::make_shared<TRunInbox>();

    State state_ = State::Idle;
    std::atomic<bool> abortRequested_{false};
    bool stopping_ = false;
    bool polling_ = false;
    std::vector<bool> chosenRows_;
    std::vector<RowState> rowStates_;
    std::vector<std::optional<ProbeRecord>> records_; // probed, not yet committed
    std::size_t visitCursor_ = 0;
    std::size_t commitCursor_ = 0;
    std::optional<std::size_t> lastProbedCommitted_;
    std::shared_ptr<const RunClock> clock_;
    RetryLimits limits_;
    // How a visited row is asked: alone, or in a MEGA batch (a folder link in a batch of its own).
    enum class Road : std::uint8_t { Single, MegaFile, MegaFolder };
    std::vector<Road> roads_;
    std::map<std::size_t, std::string> queued_; // rows in a lane's queue, and their host
    std::map<std::string, HostLane> lanes_;
    std::vector<AttemptRecord> attempts_;
    std::map<std::size_t, long> shownWaits_; // seconds last shown for a waiting row
    std::size_t shownWaitingCount_ = 0;
    std::vector<InFlight> inFlight_;   // one entry per row
    std::size_t requestsInFlight_ = 0; // tickets: a batch is one
    // Requests whose rate limit has slowed their lane: the rows of a batch share one.
    std::set<TProbeEngine::Ticket> throttledTickets_;
    // When the rows of a batch that failed transiently are asked again: all at the first one's time.
    std::map<TProbeEngine::Ticket, RunClock::TimePoint> batchRetryAt_;
    TRunSummary summary_;
};

} // namespace bvlc
