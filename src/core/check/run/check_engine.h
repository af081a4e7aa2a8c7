#pragma once

#include "core/check/http/retry_policy.h"
#include "core/check/link_item.h"
#include "core/check/run/check_observer.h"
#include "core/check/run/check_options.h"
#include "core/check/run/host_lane.h"
#include "core/check/run/probe_services.h"
#include "core/check/run/run_inbox.h"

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
#include <unordered_map>
#include <vector>

namespace bvlc {

// One check run over a snapshot of the link list. Rows are visited in order; a row with a final
// status (hasFinalStatus: 200 or more, but not a rate limit) is passed over; every other row is probed on the
// probe engine (several at once when Jobs > 1, within the per-host limit), the header rules are applied, and
// the row's new values are reported as soon as the probe is answered (rowAnswered), and logged and
// reported again in row order (rowFinished). MEGA rows are gathered into batches, one API call for up
// to MaxMegaBatchSize files, and so are the rows of an api hoster whose availability API takes
// several ids per call (ProbeServices::apiBatchLimit): a batch starts once it is full or the visit
// meets a row that is not batched or comes to an end, and counts as one request against both limits.
//
// Each host has a lane (HostLane): a host that throttles (429, 503 with Retry-After, MEGA's
// rate-limit code) pauses its own lane for the wait it asks for and loses half its concurrency,
// while the other hosts go on at full speed; the throttled link is asked again when the wait ends,
// unless the wait reaches past maxWait (counted from the host's first rate limit, for all of its
// links together) or the link was throttled three times: then it keeps its "try later". A transient failure
// (a reset connection, 502, …) is asked again up to Retries times after 1 s, then 2 s. Every attempt has its
// own time-out. MEGA rows wait in their host's lane like any other and are batched when they start; a
// throttled batch slows its lane once. Waits run on the run's clock (ProbeServices::Clock).
//
// The run never blocks its driver except in waitForActivity and runToEnd:
//  - a window calls start(), then poll() from its event loop: from a timer every tick interval
//    (for the animation) and whenever the wake handler, which runs on the engine's thread, has
//    posted a call to the window's thread. requestAbort() (Esc) may be called at any time.
//  - a command-line program calls runToEnd(), or alternates poll() and waitForActivity().
// Observer calls come only from start() and poll(), so they arrive on the driver's thread; a run
// over rows that are all final ends inside start(). The window stores each rowFinished item into
// its list at that index; rows it appends during the run are not part of the snapshot and are
// not visited.
//
// Stopping is immediate: an abort, or the run's end for any other reason, cancels every probe in
// flight (its transfer ends at once) and leaves those rows as they were, so that the next run
// probes them again. The destructor does the same and never waits for the network.
class CheckRun {
public:
    CheckRun(std::vector<LinkItem> rows, CheckOptions options, CheckObserver& observer,
             ProbeServices services = defaultProbeServices());
    ~CheckRun();
    CheckRun(const CheckRun&) = delete;
    CheckRun& operator=(const CheckRun&) = delete;

    // Set before start(). Called on the engine's thread when there is something for poll (a probe
    // ended, an abort was asked for).
    void setWakeHandler(std::function<void()> handler) { m_inbox->setWakeHandler(std::move(handler)); }

    // Set before start(): probe exactly the rows marked here, whatever their status, and pass
    // over the others (Check again). Without it, rows with a final status are passed over.
    void probeOnly(std::vector<bool> chosenRows) { m_chosenRows = std::move(chosenRows); }

    void start();
    // Does whatever is due now and returns at once; false once the run has ended.
    bool poll();
    // Blocks until a probe ends, an abort is asked for, the next tick is due or a wait ends.
    void waitForActivity();
    void runToEnd();
    // From any thread (not from a signal handler): the next Poll cuts off every probe in flight
    // and ends the run.
    void requestAbort();

    bool isRunning() const { return m_state == State::Running; }
    // The snapshot with every stored result.
    const std::vector<LinkItem>& rows() const { return m_rows; }
    const RunSummary& summary() const { return m_summary; }
    // Probes out now, and when the next row waiting for its host may start (for a driver that moves
    // the clock itself).
    std::size_t inFlightCount() const { return m_inFlight.size(); }
    std::optional<RunClock::TimePoint> nextWakeAt() const;

private:
    enum class State { Idle, Running, Ended };
    enum class RowState { NotVisited, Waiting, InFlight, Probed, Skipped, Committed };
    struct InFlight {
        std::size_t index;
        HostLane* lane; // of the row's host; lanes stay where they are for the whole run
        ProbeEngine::Ticket ticket;
        RunClock::TimePoint startedAt;
        long ticks = 0;
        std::size_t position = 0; // in its batch; the rows of a batch share the ticket
    };

    // Runs step; a failure in it ends the run in an orderly way, as does the end of the work.
    void advance(const std::function<bool()>& step);
    bool step(); // true when the run is over
    void collectFinished(RunClock::TimePoint now);
    void cutOffInFlight();
    void commitInOrder();
    void commitRow(std::size_t index);
    void emitTicks(RunClock::TimePoint now);
    void emitWaits(RunClock::TimePoint now);
    void startProbes(RunClock::TimePoint now);
    void startQueuedRows(RunClock::TimePoint now);
    void visitNewRows(RunClock::TimePoint now);
    HostLane& laneOf(const std::string& host);
    std::set<const HostLane*> queuedLanes() const;
    void enqueue(std::size_t index, HostLane& lane, RunClock::TimePoint notBefore);
    void clearLanes();
    void startProbe(std::size_t index, HostLane& lane, RunClock::TimePoint now);
    // The rows of the lane that may start now with `first` and go in its batch: MEGA file rows up to
    // MaxMegaBatchSize, rows of an api hoster up to its batch limit; a MEGA folder row goes alone.
    std::vector<std::size_t> batchOf(std::size_t first, const HostLane& lane, RunClock::TimePoint now) const;
    bool holdsShortBatch(std::size_t first, const std::vector<std::size_t>& batch,
                         const HostLane& lane) const;
    void startBatch(std::vector<std::size_t> batch, HostLane& lane, RunClock::TimePoint now);
    // Tells the observer that the row is asked, or asked again after its wait.
    void announceAttempt(std::size_t index, RunClock::TimePoint now);
    void ticketEnded(const InFlight& probe);
    // Stores the answer, or puts the row back into its host's queue to be asked again.
    void takeAnswer(const InFlight& probe, ProbeResult result, RunClock::TimePoint now);
    bool askAgainAfterThrottle(const InFlight& probe, ProbeResult& result, RunClock::TimePoint now);
    bool askAgainAfterFailure(const InFlight& probe, RunClock::TimePoint now);
    void endRowsHeldTooLong(HostLane& lane, RunClock::TimePoint now);
    void store(std::size_t index, ProbeResult result);
    ProbeEngine& engine();
    void finish(std::optional<std::string> error);
    bool parallel() const { return m_options.jobs > 1; }
    bool passesOver(std::size_t index) const;

    std::vector<LinkItem> m_rows;
    CheckOptions m_options;
    CheckObserver& m_observer;
    ProbeServices m_services;
    std::shared_ptr<RunInbox> m_inbox = std::make_shared<RunInbox>();

    State m_state = State::Idle;
    std::atomic<bool> m_abortRequested{false};
    bool m_stopping = false;
    bool m_polling = false;
    std::vector<bool> m_chosenRows;
    std::vector<RowState> m_rowStates;
    std::size_t m_visitCursor = 0;
    bool m_metOtherKind = false; // the visit met a row that is not batched: short batches go now
    std::size_t m_commitCursor = 0;
    std::optional<std::size_t> m_lastProbedCommitted;
    std::shared_ptr<const RunClock> m_clock;
    RetryLimits m_limits;
    // How a visited row is asked: alone, in a MEGA batch (a folder link in a batch of its own), or
    // in a batch of its api hoster's availability API.
    enum class Road : std::uint8_t { Single, MegaFile, MegaFolder, ApiBatch };
    std::vector<Road> m_roads;
    // Kept only for rows between their visit and their commit, so that a long list costs the
    // run a few bytes a row beside the row itself.
    std::unordered_map<std::size_t, std::size_t> m_batchLimits; // ApiBatch: the most rows one call asks about
    std::map<std::size_t, HostLane*> m_queued;                  // rows in a lane's queue, and their lane
    std::map<std::string, HostLane> m_lanes;
    std::unordered_map<std::size_t, AttemptRecord> m_attempts;
    std::map<std::size_t, long> m_shownWaits; // seconds last shown for a waiting row
    std::size_t m_shownWaitingCount = 0;
    std::vector<InFlight> m_inFlight;   // one entry per row
    std::size_t m_requestsInFlight = 0; // tickets: a batch is one
    // Requests whose rate limit has slowed their lane: the rows of a batch share one.
    std::set<ProbeEngine::Ticket> m_throttledTickets;
    // When the rows of a batch that failed transiently are asked again: all at the first one's time.
    std::map<ProbeEngine::Ticket, RunClock::TimePoint> m_batchRetryAt;
    RunSummary m_summary;
};

} // namespace bvlc
