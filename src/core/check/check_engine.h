#pragma once

#include "core/check/check_observer.h"
#include "core/check/check_options.h"
#include "core/check/link_item.h"
#include "core/check/mega_row_queue.h"
#include "core/check/probe_services.h"
#include "core/check/run_inbox.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

// One check run over a snapshot of the link list. Rows are visited in order; a row with a final
// status (HasFinalStatus: 200 or more, but not a rate limit) is passed over; every other row is probed on the
// probe engine (several at once when Jobs > 1, within the per-host limit), the header rules are applied, and
// the row's new values are logged and reported in row order. MEGA rows are gathered into batches, one
// API call for up to MaxMegaBatchSize files: a batch starts once it is full or the visit meets a row
// that is not MEGA or comes to an end, and counts as one request against both limits.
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
    // Blocks until a probe ends, an abort is asked for, or the next tick is due.
    void WaitForActivity();
    void RunToEnd();
    // From any thread (not from a signal handler): the next Poll cuts off every probe in flight
    // and ends the run.
    void RequestAbort();

    bool IsRunning() const { return state_ == State::Running; }
    // The snapshot with every stored result.
    const std::vector<TLinkItem>& Rows() const { return rows_; }
    const TRunSummary& Summary() const { return summary_; }

private:
    enum class State { Idle, Running, Ended };
    enum class RowState { NotVisited, Waiting, InFlight, Probed, Skipped, Committed };
    struct InFlight {
        std::size_t index;
        std::string host;
        TProbeEngine::Ticket ticket;
        std::chrono::steady_clock::time_point startedAt;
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
    void CollectFinished();
    void CutOffInFlight();
    void CommitInOrder();
    void CommitRow(std::size_t index);
    void EmitTicks(std::chrono::steady_clock::time_point now);
    void StartProbes();
    void StartWaitingRows();
    void VisitNewRows();
    bool HasSlotFor(const std::string& host) const;
    void StartProbe(std::size_t index, std::string host);
    void StartMegaBatches();
    void StartMegaBatch(MegaRowQueue::Batch batch);
    void TicketEnded(const InFlight& probe);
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
    std::vector<std::pair<std::size_t, std::string>> waiting_; // row and host, in row order
    MegaRowQueue megaRows_;                                    // visited MEGA rows that wait for their batch
    std::vector<InFlight> inFlight_;                           // one entry per row
    std::size_t requestsInFlight_ = 0;                         // tickets: a batch is one
    std::map<std::string, std::size_t> perHost_;
    TRunSummary summary_;
};

} // namespace bvlc
