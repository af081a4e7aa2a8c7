#include "core/results/results_writer.h"

#include "core/platform/thread_priority.h"

#include <utility>

namespace bvlc {

ResultsWriter::ResultsWriter(std::filesystem::path file, ResultsWriterTimings timings,
                             std::function<void(const StoreStep&)> onChange, WriterPriority priority)
    : m_file(std::move(file)), m_timings(timings), m_onChange(std::move(onChange)), m_priority(priority),
      m_thread([this] { run(); }) {}

ResultsWriter::~ResultsWriter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Only the first row of a batch wakes the thread: while it gathers a batch it waits for a stop
// or a flush alone, and a wake-up per result would cost a run a thread switch per link. A caller
// never waits for a background thread's lock, as that thread may not get the processor back soon:
// the row then waits on the caller's side until a later call, or the finish, finds the lock free.
void ResultsWriter::storeRow(std::int64_t position, const LinkItem& item) {
    queueRow(position, item);
    // A flush that fails (a full disk) still restarts the count: the caller waits once per bound,
    // not once per row, for a store that cannot take them.
    if (m_timings.mostRowsAhead > 0 && ++m_rowsAhead >= m_timings.mostRowsAhead) {
        flush(m_timings.aheadWait);
        m_rowsAhead = 0;
    }
}

void ResultsWriter::queueRow(std::int64_t position, const LinkItem& item) {
    std::unique_lock lock(m_mutex, std::defer_lock);
    if (m_priority != WriterPriority::Background)
        lock.lock();
    else if (!lock.try_lock()) {
        m_callerRows.append(position, item);
        return;
    }
    const bool wasEmpty = m_pending.empty();
    takeCallerRows();
    m_pending.rows.append(position, item);
    lock.unlock();
    if (wasEmpty)
        m_wake.notify_all();
}

void ResultsWriter::takeCallerRows() {
    if (m_callerRows.empty())
        return;
    m_pending.rows.appendAll(m_callerRows);
    m_callerRows.clear();
}

void ResultsWriter::replaceAll(std::vector<LinkItem> rows) {
    bool wasEmpty = false;
    {
        const std::lock_guard lock(m_mutex);
        wasEmpty = m_pending.empty();
        // The new list holds every earlier result: the rows queued before it are in it.
        m_callerRows.clear();
        m_pending.rows.clear();
        m_pending.wholeList = std::move(rows);
    }
    if (wasEmpty)
        m_wake.notify_all();
}

StoreStep ResultsWriter::flush(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    takeCallerRows();
    const std::uint64_t request = ++m_flushRequests;
    m_wake.notify_all();
    // Written once nothing is queued and no write is under way; a failed attempt after this
    // request also ends the wait, as nothing better will come of it soon.
    const bool done = m_written.wait_for(lock, wait, [&] {
        return (m_pending.empty() && !m_writing) || (m_lastAttempt >= request && !m_lastStep.ok());
    });
    if (m_pending.empty() && !m_writing)
        return {};
    if (!done)
        return {StoreFault::Locked, "Results not yet written to " + m_file.string()};
    return m_lastStep;
}

StoreStep ResultsWriter::finish(std::chrono::milliseconds wait) {
    {
        std::unique_lock lock(m_mutex);
        takeCallerRows();
        m_stop = true;
        m_wake.notify_all();
        if (!m_written.wait_for(lock, wait, [&] { return !m_writing; }))
            return {StoreFault::Locked, "Results not yet written to " + m_file.string()};
    }
    if (m_thread.joinable())
        m_thread.join();
    // The thread is gone: the queue and the store are this caller's alone.
    const Pending batch = std::exchange(m_pending, {});
    if (batch.empty())
        return {};
    return write(batch);
}

bool ResultsWriter::isStillWriting() const {
    std::lock_guard lock(m_mutex);
    return (m_writing || !m_pending.empty()) && m_lastStep.ok();
}

void ResultsWriter::run() {
    if (m_priority == WriterPriority::Background)
        lowerCurrentThreadPriority();
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return m_stop || !m_pending.empty(); });
        if (m_stop)
            return;
        // A short wait gathers the results of the next moments into the same transaction.
        m_wake.wait_for(lock, m_timings.batchDelay,
                        [&] { return m_stop || m_flushRequests != m_lastAttempt; });
        if (m_stop)
            return;
        Pending batch = std::move(m_pending);
        m_pending = {};
        m_pending.rows = std::move(m_spareRows);
        m_spareRows = {};
        m_writing = true;
        const std::uint64_t attempt = m_flushRequests;
        lock.unlock();
        const StoreStep step = write(batch);
        // A connection that failed for another reason than a lock is opened afresh next time, so
        // that a folder made writable or a file put back is found.
        if (!step.ok() && step.fault != StoreFault::Locked)
            m_store.reset();
        report(step);
        // Done before the lock is taken again, which the callers wait for: freeing a batch, or
        // keeping one row per link of a batch that failed (one per check of a link would pile up
        // while the store stays unwritable).
        if (step.ok()) {
            batch.rows.clear();
            batch.wholeList.reset();
        } else {
            batch.rows.keepNewestOfEachLink();
        }
        lock.lock();
        m_writing = false;
        m_lastStep = step;
        m_lastAttempt = attempt;
        if (!step.ok())
            putBack(std::move(batch));
        else
            keepAsSpare(std::move(batch.rows));
        m_written.notify_all();
        if (!step.ok()) {
            const std::uint64_t before = m_flushRequests;
            m_wake.wait_for(lock, m_timings.retryDelay, [&] { return m_stop || m_flushRequests != before; });
        }
    }
}

StoreStep ResultsWriter::write(const Pending& batch) {
    if (!m_store) {
        ResultsStore::Opening opening = ResultsStore::open(m_file, m_timings.lockWait);
        if (!opening.store)
            return opening.step;
        m_store = std::move(opening.store);
    }
    if (batch.wholeList) {
        if (StoreStep step = m_store->replaceRows(*batch.wholeList); !step.ok())
            return step;
    }
    if (batch.rows.empty())
        return {};
    return m_store->writeRows(batch.rows);
}

// Newer values queued meanwhile win; a whole list queued meanwhile makes the batch obsolete.
void ResultsWriter::putBack(Pending batch) {
    if (m_pending.wholeList)
        return;
    batch.rows.appendAll(m_pending.rows);
    m_pending = std::move(batch);
}

// The next batch fills the emptied buffer of the last one: growing a new one each time would cost
// the caller a reallocation (and fresh pages) every few hundred results.
void ResultsWriter::keepAsSpare(PackedRows rows) {
    constexpr std::size_t MostBytesKept = std::size_t{8} << 20;
    if (rows.capacityInBytes() <= MostBytesKept)
        m_spareRows = std::move(rows);
}

void ResultsWriter::report(const StoreStep& step) {
    const bool failing = !step.ok();
    if (failing == m_failing)
        return;
    m_failing = failing;
    if (m_onChange)
        m_onChange(step);
}

} // namespace bvlc
