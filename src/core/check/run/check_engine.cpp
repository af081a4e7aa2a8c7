#include "core/check/run/check_engine.h"

#include "core/check/hosters/post_rules.h"
#include "core/check/http/retry_after.h"
#include "core/check/http/status_line.h"
#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_link.h"
#include "core/check/run/check_log.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/plain_answer.h"
#include "core/log/log.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string_view>

namespace bvlc {

namespace {

// How far a parallel run may look ahead past rows that wait for a busy host.
constexpr std::size_t MaxWaitingRows = 256;

// What the server answered, where nothing more telling stands: a header rule's "why", else the
// status line (the redirects followed end with it), else the failure; then the redirects.
std::string answerEvidence(const LinkItem& item, std::string evidence, std::string why) {
    const std::string chain = redirectChainText(item.redirects, item.httpStatus);
    if (!why.empty() && !hasDecidedVerdict(item))
        evidence = std::move(why);
    else if (evidence.empty() && chain.empty() && item.httpStatus > 0)
        evidence = statusLine(item.httpStatus);
    else if (evidence.empty() && chain.empty())
        evidence = item.cause == FailureCause::None
                       ? "no answer"
                       : "no answer: " + std::string(failureCauseKey(item.cause));
    if (!chain.empty())
        evidence += (evidence.empty() ? "" : "; ") + chain;
    return evidence;
}

// The post rules and a plain answer's reason and evidence, shared by every road a row takes.
void settleAnswer(LinkItem& item, std::string_view rawHeader) {
    item.httpStatus = item.result >= 100 ? item.result : 0;
    // A header rule stands for "dead"; where a hoster's rules found otherwise (a live Rapidgator
    // page without the download cookie), a stored 404 would contradict their verdict.
    const bool rulesSayOtherwise = hasDecidedVerdict(item) && *item.decidedVerdict != LinkVerdict::Dead;
    PostRuleOutcome outcome = rulesSayOtherwise ? PostRuleOutcome{item.result, {}}
                                                : applyPostRules(item.result, item.link, rawHeader);
    item.result = outcome.status;
    if (!hasDecidedVerdict(item) && item.reason.empty() && item.httpStatus == item.result)
        item.reason = std::string(plainAnswer(item.result).reason);
    item.evidence = answerEvidence(item, std::move(item.evidence), std::move(outcome.why));
}

} // namespace

CheckRun::CheckRun(std::vector<LinkItem> rows, CheckOptions options, CheckObserver& observer,
                   ProbeServices services)
    : m_rows(std::move(rows)), m_options(options), m_observer(observer), m_services(std::move(services)),
      m_clock(m_services.clock ? m_services.clock : systemRunClock()),
      m_limits{std::max(m_options.maxWait, std::chrono::milliseconds::zero()),
               std::max(m_options.retries, 0)} {
    m_options.jobs = std::max<std::size_t>(m_options.jobs, 1);
    m_options.perHost = std::max<std::size_t>(m_options.perHost, 1);
    if (m_options.tickInterval <= std::chrono::milliseconds::zero())
        m_options.tickInterval = std::chrono::milliseconds(100);
}

CheckRun::~CheckRun() {
    m_inbox->setWakeHandler({});
    cutOffInFlight();
}

void CheckRun::requestAbort() {
    m_abortRequested.store(true);
    m_inbox->notify();
}

void CheckRun::start() {
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    m_abortRequested.store(false);
    m_rowStates.assign(m_rows.size(), RowState::NotVisited);
    m_roads.assign(m_rows.size(), Road::Single);
    m_polling = true;
    advance([this] {
        logInfo(startCheckingLine(m_rows.size()));
        m_observer.runStarted(m_rows.size());
        return step();
    });
    m_polling = false;
}

bool CheckRun::poll() {
    if (m_state != State::Running || m_polling)
        return isRunning(); // a call from inside an observer call waits for the next poll
    m_polling = true;
    advance([this] { return step(); });
    m_polling = false;
    return isRunning();
}

void CheckRun::advance(const std::function<bool()>& step) {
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
        finish(std::move(error));
}

void CheckRun::waitForActivity() {
    if (m_abortRequested.load())
        return;
    auto deadline = RunClock::TimePoint::max();
    for (const InFlight& probe : m_inFlight)
        deadline = std::min(deadline, probe.startedAt + (probe.ticks + 1) * m_options.tickInterval);
    if (const auto wake = nextWakeAt()) {
        // A waiting row's count-down moves on, and a driver's checks (Ctrl+C) come, every tick.
        deadline = std::min({deadline, *wake, m_clock->now() + m_options.tickInterval});
    }
    if (deadline == RunClock::TimePoint::max())
        return;
    // The inbox waits on the system's steady clock; the run's clock may run apart from it.
    m_inbox->waitUntil(std::chrono::steady_clock::now() + (deadline - m_clock->now()));
}

// Only a wait still to come: a row that waits for room starts when a probe ends, which wakes the
// driver anyway (a time already past would make waitForActivity return at once, again and again).
std::optional<RunClock::TimePoint> CheckRun::nextWakeAt() const {
    const auto now = m_clock->now();
    std::optional<RunClock::TimePoint> earliest;
    for (const HostLane* lane : queuedLanes()) {
        for (const auto& [row, at] : lane->heldRows(now)) {
            if (!earliest || at < *earliest)
                earliest = at;
        }
    }
    return earliest;
}

// The queue holds at most a few hundred rows, whatever the list's length.
std::set<const HostLane*> CheckRun::queuedLanes() const {
    std::set<const HostLane*> lanes;
    for (const auto& [index, lane] : m_queued)
        lanes.insert(lane);
    return lanes;
}

void CheckRun::runToEnd() {
    start();
    while (isRunning()) {
        waitForActivity();
        poll();
    }
}

bool CheckRun::step() {
    const auto now = m_clock->now();
    collectFinished(now);
    if (m_abortRequested.load() && !m_stopping) {
        m_stopping = true;
        cutOffInFlight();
        clearLanes();
    }
    commitInOrder();
    if (!m_stopping) {
        startProbes(now);
        commitInOrder();
    }
    emitTicks(now);
    emitWaits(now);
    if (!m_inFlight.empty())
        return false;
    if (m_stopping) {
        m_summary.aborted = true;
        m_summary.abortedAt = m_lastProbedCommitted;
        if (m_lastProbedCommitted)
            logWarning(abortedAtLine(*m_lastProbedCommitted));
        m_abortRequested.store(false);
        return true;
    }
    // An abort asked for during this step (from an observer call) is taken up by the next one.
    return m_visitCursor == m_rows.size() && m_queued.empty() && !m_abortRequested.load();
}

void CheckRun::collectFinished(RunClock::TimePoint now) {
    for (auto& [ticket, position, result] : m_inbox->takeAll()) {
        const auto probe = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                        [wanted = ticket, at = position](const InFlight& entry) {
                                            return entry.ticket == wanted && entry.position == at;
                                        });
        if (probe == m_inFlight.end())
            continue; // cut off before its result came
        const InFlight done = *probe;
        m_inFlight.erase(probe);
        takeAnswer(done, std::move(result), now);
        ticketEnded(done);
    }
}

// Frees the ticket's slots once none of its rows is left in flight.
void CheckRun::ticketEnded(const InFlight& probe) {
    const bool rowsLeft = std::any_of(m_inFlight.begin(), m_inFlight.end(), [&probe](const InFlight& entry) {
        return entry.ticket == probe.ticket;
    });
    if (rowsLeft)
        return;
    probe.lane->finished();
    --m_requestsInFlight;
    m_throttledTickets.erase(probe.ticket);
    m_batchRetryAt.erase(probe.ticket);
}

void CheckRun::takeAnswer(const InFlight& probe, ProbeResult result, RunClock::TimePoint now) {
    HostLane& lane = *probe.lane;
    if (result.retry == RetryHint::Throttled) {
        const bool again = askAgainAfterThrottle(probe, result, now);
        endRowsHeldTooLong(lane, now);
        if (again)
            return;
    } else {
        lane.answered();
        if (result.retry == RetryHint::Transient && askAgainAfterFailure(probe, now))
            return;
    }
    store(probe.index, std::move(result));
}

// The host's whole lane waits, whether or not this link is asked again.
bool CheckRun::askAgainAfterThrottle(const InFlight& probe, ProbeResult& result, RunClock::TimePoint now) {
    HostLane& lane = *probe.lane;
    AttemptRecord& record = m_attempts[probe.index];
    const auto asked = retryAfterDelay(result.header, m_clock->wallNow());
    // The rows of a MEGA batch share one answer of their host: it slows the lane once.
    if (m_throttledTickets.insert(probe.ticket).second)
        lane.throttle(now, now + (asked ? *asked : throttleBackoff(lane.throttlesInARow() + 1)));
    // What the evidence tells: the host's wait, or the run's own backoff when it named none.
    record.hostNamedWait = record.hostNamedWait || asked.has_value();
    if (const auto text = retryAfterText(result.header); !asked && text && !record.unreadableWait)
        record.unreadableWait = std::string(*text);
    // The lane may hold longer than this answer asks, for an earlier answer of the same host.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lane.throttledUntil() - now);
    ++record.throttles;
    record.askedWait = std::max(record.askedWait, wait);
    const RetryDecision decision =
        decideAfterThrottle(record, wait, lane.firstThrottledAt().value_or(now), now, m_limits);
    if (decision.askAgain) {
        record.lastEndedAt = now;
        // The lane's own end of the wait (decision.after is it rounded up to a millisecond): the
        // rows of a batch, whose answers come call by call, then go out together again.
        enqueue(probe.index, lane, lane.throttledUntil());
        return true;
    }
    ProbeResult later = record.hostNamedWait ? tryLaterResult(result.status, record.askedWait)
                                             : backedOffResult(result.status, record.unreadableWait);
    later.hoster = std::move(result.hoster);
    result = std::move(later);
    return false;
}

// A host's links together never wait for it past the longest wait, counted from its first rate
// limit: a row the host would hold longer keeps "try later" at once.
void CheckRun::endRowsHeldTooLong(HostLane& lane, RunClock::TimePoint now) {
    const auto until = lane.throttledUntil();
    if (until <= now || until <= lane.firstThrottledAt().value_or(now) + m_limits.longestWait)
        return;
    for (const auto& [index, heldUntil] : lane.heldRows(now)) {
        lane.remove(index);
        m_queued.erase(index);
        // A MEGA row keeps the status 0 of MEGA's own rate limit.
        const bool mega = m_roads[index] == Road::MegaFile || m_roads[index] == Road::MegaFolder;
        store(index, tryLaterResult(mega ? link_status::Unchecked : 429,
                                    std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    }
}

bool CheckRun::askAgainAfterFailure(const InFlight& probe, RunClock::TimePoint now) {
    AttemptRecord& record = m_attempts[probe.index];
    const RetryDecision decision = decideAfterTransient(record, m_limits);
    if (!decision.askAgain)
        return false;
    ++record.retries;
    record.lastEndedAt = now;
    // The rows of a batch that failed together go out together again.
    const auto due = m_roads[probe.index] == Road::Single
                         ? now + decision.after
                         : m_batchRetryAt.try_emplace(probe.ticket, now + decision.after).first->second;
    enqueue(probe.index, *probe.lane, due);
    return true;
}

// Rows cut off stay as they were; the next run probes them again.
void CheckRun::cutOffInFlight() {
    std::set<ProbeEngine::Ticket> cancelled; // the rows of a batch share their ticket
    for (const InFlight& probe : m_inFlight) {
        m_rowStates[probe.index] = RowState::NotVisited;
        if (!cancelled.insert(probe.ticket).second)
            continue;
        m_services.engine->cancel(probe.ticket);
        probe.lane->finished();
        --m_requestsInFlight;
    }
    m_inFlight.clear();
    m_throttledTickets.clear();
    m_batchRetryAt.clear();
}

// Rows waiting for their host stay as they were, like rows cut off.
void CheckRun::clearLanes() {
    for (auto& [host, lane] : m_lanes)
        lane.clear();
    m_queued.clear();
}

// The row takes its new values at once, in place (no copy of a row per link); the post rules
// decide here, so that the early report and the ordered commit carry the same values.
void CheckRun::store(std::size_t index, ProbeResult result) {
    LinkItem& item = m_rows[index];
    item.result = result.status;
    item.cause = result.cause;
    // A row taken from a folder's listing keeps the size the listing gave (a file host's link
    // often answers with its page, whose size is not the file's) and its name unless the probe
    // learns one.
    const bool listed = !item.source.page.empty() && !item.fileName.empty();
    if (!listed || item.fileSize <= 0)
        item.fileSize = result.fileSize;
    item.decidedVerdict = result.decidedVerdict;
    item.reason = result.reason;
    item.evidence = result.evidence;
    if (!listed || !result.fileName.empty())
        item.fileName = result.fileName;
    item.hoster = result.hoster;
    item.redirects = std::move(result.redirects);
    settleAnswer(item, result.header);
    if (const std::string note = attemptNote(m_attempts[index]); !note.empty())
        item.evidence += "; " + note;
    m_rowStates[index] = RowState::Probed;
    m_observer.rowAnswered(index, item);
}

void CheckRun::commitInOrder() {
    while (m_commitCursor < m_rows.size()) {
        RowState& state = m_rowStates[m_commitCursor];
        if (state == RowState::Probed) {
            commitRow(m_commitCursor);
        } else if (state == RowState::Skipped) {
            state = RowState::Committed;
        } else if (!(m_stopping && (state == RowState::NotVisited || state == RowState::Waiting))) {
            return; // a stopped run leaves rows it never started untouched
        }
        ++m_commitCursor;
    }
}

void CheckRun::commitRow(std::size_t index) {
    const auto attempts = m_attempts.find(index);
    logInfo(linkCheckLine(m_rows[index],
                          attempts == m_attempts.end() ? std::string() : attemptNote(attempts->second)));
    if (attempts != m_attempts.end())
        m_attempts.erase(attempts);
    m_batchLimits.erase(index);
    m_rowStates[index] = RowState::Committed;
    m_lastProbedCommitted = index;
    m_observer.rowFinished(index, m_rows[index]);
}

void CheckRun::emitTicks(RunClock::TimePoint now) {
    for (InFlight& probe : m_inFlight) {
        const long ticks = static_cast<long>((now - probe.startedAt) / m_options.tickInterval);
        if (ticks > probe.ticks) {
            probe.ticks = ticks;
            m_observer.animationTick(probe.index, static_cast<int>(ticks % 5));
        }
    }
}

// Rows that wait for their host count down in whole seconds; the count of them goes to the
// status bar.
void CheckRun::emitWaits(RunClock::TimePoint now) {
    std::map<std::size_t, long> waits;
    for (const HostLane* lane : queuedLanes()) {
        for (const auto& [row, until] : lane->heldRows(now))
            waits[row] = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(until - now).count());
    }
    for (const auto& [row, seconds] : waits) {
        const auto shown = m_shownWaits.find(row);
        if (shown == m_shownWaits.end() || shown->second != seconds)
            m_observer.rowWaiting(row, std::chrono::seconds(seconds));
    }
    m_shownWaits = std::move(waits);
    if (m_shownWaits.size() != m_shownWaitingCount) {
        m_shownWaitingCount = m_shownWaits.size();
        m_observer.waitingCountChanged(m_shownWaitingCount);
    }
}

void CheckRun::startProbes(RunClock::TimePoint now) {
    startQueuedRows(now);
    visitNewRows(now);
}

// A short api batch waits for the rows a later visit adds while its host is busy with a call
// (whose end starts the next pass), so that a host's links go out in as few calls as its limit
// allows; it goes at once when nothing more can join it, its host is idle, or the visit met a
// row of another kind.
bool CheckRun::holdsShortBatch(std::size_t first, const std::vector<std::size_t>& batch,
                               const HostLane& lane) const {
    return m_roads[first] == Road::ApiBatch && batch.size() < m_batchLimits.at(first) &&
           m_visitCursor < m_rows.size() && lane.inFlight() > 0 && !m_metOtherKind;
}

// The lowest row first, whatever its host, so that rows are stored soon after they are answered.
void CheckRun::startQueuedRows(RunClock::TimePoint now) {
    std::set<const HostLane*> closed; // lanes with nothing to start in this pass
    for (auto next = m_queued.begin(); next != m_queued.end() && m_requestsInFlight < m_options.jobs;) {
        if (m_abortRequested.load())
            return;
        const auto [index, queuedLane] = *next;
        HostLane& lane = *queuedLane;
        const auto startable = closed.contains(&lane) ? std::nullopt : lane.startable(now);
        if (!startable)
            closed.insert(&lane);
        if (startable != index) {
            ++next; // a later row of the lane may start, when this one still pauses
            continue;
        }
        if (m_roads[index] == Road::Single) {
            next = m_queued.erase(next);
            startProbe(index, lane, now);
            continue;
        }
        std::vector<std::size_t> batch = batchOf(index, lane, now);
        if (holdsShortBatch(index, batch, lane)) {
            ++next;
            continue;
        }
        for (const std::size_t row : batch)
            m_queued.erase(row);
        next = m_queued.upper_bound(index);
        startBatch(std::move(batch), lane, now);
    }
}

bool CheckRun::passesOver(std::size_t index) const {
    if (m_chosenRows.empty())
        return hasFinalStatus(m_rows[index]);
    return index >= m_chosenRows.size() || !m_chosenRows[index];
}

void CheckRun::visitNewRows(RunClock::TimePoint now) {
    // MEGA file rows and rows of api hosters that batch, gathered per host since their lanes were
    // last started: a full batch starts at once, the others when the visit meets a row that is
    // not batched or stops.
    std::map<const HostLane*, std::size_t> gathered;
    while (m_visitCursor < m_rows.size() && m_requestsInFlight < m_options.jobs &&
           m_queued.size() < MaxWaitingRows && !m_abortRequested.load()) {
        const std::size_t index = m_visitCursor++;
        if (passesOver(index)) {
            m_rowStates[index] = RowState::Skipped;
            m_observer.rowStarted(index);
            m_observer.rowSkipped(index);
            continue;
        }
        // The row's host and lane are found once, here; from now on the row goes with its lane.
        const std::string host = m_services.hostKey ? m_services.hostKey(m_rows[index].link) : std::string();
        HostLane& lane = laneOf(host);
        if (m_services.isMegaLink(m_rows[index].link)) {
            const bool file = parseMegaLink(m_rows[index].link).kind == MegaLinkKind::File;
            m_roads[index] = file ? Road::MegaFile : Road::MegaFolder;
            std::size_t& files = gathered[&lane];
            enqueue(index, lane, {});
            endRowsHeldTooLong(lane, now);
            if (file && ++files >= MaxMegaBatchSize) {
                gathered.clear();
                startQueuedRows(now);
            }
            continue;
        }
        const std::size_t apiLimit =
            m_services.apiBatchLimit ? m_services.apiBatchLimit(m_rows[index].link, host) : 1;
        if (apiLimit > 1) {
            m_roads[index] = Road::ApiBatch;
            m_batchLimits[index] = apiLimit;
            std::size_t& rows = gathered[&lane];
            enqueue(index, lane, {});
            endRowsHeldTooLong(lane, now);
            if (++rows >= apiLimit) {
                gathered.clear();
                startQueuedRows(now);
            }
            continue;
        }
        if (!gathered.empty()) {
            gathered.clear();
            m_metOtherKind = true;
            startQueuedRows(now); // the MEGA rows before this one get no more company
            m_metOtherKind = false;
        }
        enqueue(index, lane, {});
        if (m_requestsInFlight < m_options.jobs && lane.startable(now) == index) {
            m_queued.erase(index);
            startProbe(index, lane, now);
        } else {
            endRowsHeldTooLong(lane, now);
        }
    }
    if (!gathered.empty())
        startQueuedRows(now);
}

HostLane& CheckRun::laneOf(const std::string& host) {
    auto found = m_lanes.find(host);
    if (found == m_lanes.end()) {
        const std::size_t concurrency = parallel() ? m_options.perHost : 1;
        found = m_lanes.try_emplace(host, concurrency, m_options.hostInterval).first;
    }
    return found->second;
}

void CheckRun::enqueue(std::size_t index, HostLane& lane, RunClock::TimePoint notBefore) {
    m_rowStates[index] = RowState::Waiting;
    lane.enqueue(index, notBefore);
    m_queued.emplace(index, &lane);
}

void CheckRun::announceAttempt(std::size_t index, RunClock::TimePoint now) {
    AttemptRecord& record = m_attempts[index];
    if (record.attempts == 0) {
        m_observer.rowStarted(index);
    } else {
        record.waited += std::chrono::duration_cast<std::chrono::milliseconds>(now - record.lastEndedAt);
        m_observer.rowAskedAgain(index, record.retries, m_limits.retries);
    }
}

void CheckRun::startProbe(std::size_t index, HostLane& lane, RunClock::TimePoint now) {
    lane.started(index, now);
    announceAttempt(index, now);
    if (m_abortRequested.load()) {
        // asked for by the observer: the row stays unvisited
        lane.finished();
        m_rowStates[index] = RowState::NotVisited;
        return;
    }
    ++m_attempts[index].attempts;
    // The engine keeps its deadlines on the system's steady clock.
    ProbeRequest request{m_rows[index].link, false, true,
                         std::chrono::steady_clock::now() + m_options.timeout};
    ProbeEngine::Ticket ticket = 0;
    try {
        ticket = engine().start(std::move(request),
                                [inbox = m_inbox](ProbeEngine::Ticket done, ProbeResult result) {
                                    inbox->deliver(done, std::move(result));
                                });
    } catch (const std::exception& e) {
        logError(std::string("A probe could not start: ") + e.what());
        lane.finished();
        ProbeResult none;
        none.status = link_status::NoResponse;
        none.cause = FailureCause::Other;
        store(index, std::move(none));
        return;
    }
    m_rowStates[index] = RowState::InFlight;
    ++m_requestsInFlight;
    m_inFlight.push_back(InFlight{index, &lane, ticket, now});
}

std::vector<std::size_t> CheckRun::batchOf(std::size_t first, const HostLane& lane,
                                           RunClock::TimePoint now) const {
    const Road road = m_roads[first];
    if (road == Road::Single || road == Road::MegaFolder)
        return {first};
    const std::size_t limit = road == Road::MegaFile ? MaxMegaBatchSize : m_batchLimits.at(first);
    std::vector<std::size_t> batch;
    for (const std::size_t row : lane.readyRows(now)) {
        if (row < first || m_roads[row] != road)
            continue;
        batch.push_back(row);
        if (batch.size() == limit)
            break;
    }
    return batch;
}

// A batch is one request of its host: it takes one place in the lane and one pause.
void CheckRun::startBatch(std::vector<std::size_t> batch, HostLane& lane, RunClock::TimePoint now) {
    lane.started(batch.front(), now);
    for (const std::size_t index : batch) {
        lane.remove(index);
        announceAttempt(index, now);
    }
    if (m_abortRequested.load()) {
        // asked for by the observer: the rows stay unvisited
        lane.finished();
        for (const std::size_t index : batch)
            m_rowStates[index] = RowState::NotVisited;
        return;
    }
    std::vector<std::string> links;
    for (const std::size_t index : batch) {
        ++m_attempts[index].attempts;
        links.push_back(m_rows[index].link);
    }
    // The engine keeps its deadlines on the system's steady clock.
    const auto deadline = std::chrono::steady_clock::now() + m_options.timeout;
    const ProbeEngine::LinkCompletion done = [inbox = m_inbox](ProbeEngine::Ticket ticket,
                                                               std::size_t position, ProbeResult result) {
        inbox->deliver(ticket, position, std::move(result));
    };
    const bool api = m_roads[batch.front()] == Road::ApiBatch;
    ProbeEngine::Ticket ticket = 0;
    try {
        ticket = api ? engine().startApiBatch(ApiBatchRequest{std::move(links), deadline}, done)
                     : engine().startMegaBatch(MegaBatchRequest{std::move(links), deadline}, done);
    } catch (const std::exception& e) {
        logError(std::string(api ? "An API batch" : "A MEGA batch") + " could not start: " + e.what());
        lane.finished();
        for (const std::size_t index : batch) {
            ProbeResult none;
            none.cause = FailureCause::Other;
            store(index, std::move(none));
        }
        return;
    }
    ++m_requestsInFlight;
    for (std::size_t position = 0; position < batch.size(); ++position) {
        m_rowStates[batch[position]] = RowState::InFlight;
        m_inFlight.push_back(InFlight{batch[position], &lane, ticket, now, 0, position});
    }
}

ProbeEngine& CheckRun::engine() {
    if (!m_services.engine)
        m_services.engine = std::make_shared<CurlProbeEngine>();
    return *m_services.engine;
}

void CheckRun::finish(std::optional<std::string> error) {
    m_state = State::Ended;
    cutOffInFlight();
    clearLanes();
    if (error) {
        logError(*error);
        m_summary.error = std::move(error);
    }
    m_observer.runFinished(m_summary);
}

} // namespace bvlc
