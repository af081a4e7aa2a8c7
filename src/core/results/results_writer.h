#pragma once

#include "core/results/packed_rows.h"
#include "core/results/results_store.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bvlc {

struct ResultsWriterTimings {
    // Results that arrive within this time go into one transaction.
    std::chrono::milliseconds batchDelay{150};
    // How long one write waits for another process's lock.
    std::chrono::milliseconds lockWait{500};
    // After a failed write (locked, read-only, disk full) the next try comes this much later.
    std::chrono::milliseconds retryDelay{5000};
    // When set, a caller that has handed over this many rows since the store last took all of
    // them waits for the store first (up to aheadWait), so that what it has shown is never more
    // than this many rows ahead of the store, whatever the batch delay or the machine's load.
    std::size_t mostRowsAhead = 0;
    std::chrono::milliseconds aheadWait{30000};
};

// Background: the writer's thread gets the processor only after every other thread (a sliver of
// it while they keep it busy), so that it does not hold up the checks. For a run that ends with
// finish(), which writes the last rows on the caller's thread; not for the window, whose flushes at
// closing wait for the writer's thread.
enum class WriterPriority { Normal, Background };

// Writes rows into a results store on a thread of its own, so that neither a slow disk nor
// another process's lock ever holds up the caller. What is handed over is written within a
// batch delay, in one transaction; what cannot be written stays queued (newer values of a link
// replacing older ones) and is tried again later, so nothing is lost while the program runs.
class ResultsWriter {
public:
    // `onChange` is told, on the writer's thread, whenever writing starts failing (with why) or
    // works again (an ok step).
    explicit ResultsWriter(std::filesystem::path file, ResultsWriterTimings timings = {},
                           std::function<void(const StoreStep&)> onChange = {},
                           WriterPriority priority = WriterPriority::Normal);
    // Stops the thread after the write in progress; call flush() first to keep what is queued.
    ~ResultsWriter();
    ResultsWriter(const ResultsWriter&) = delete;
    ResultsWriter& operator=(const ResultsWriter&) = delete;

    // Inserts or updates the row of this link, at this place in the list. Rows, lists, flushes and
    // the finish come from one thread.
    void storeRow(std::int64_t position, const LinkItem& item);
    // The store is to hold exactly this list (after an edit of the list).
    void replaceAll(std::vector<LinkItem> rows);
    // Writes everything queued now without the batch delay, waiting at most `wait`. Ok when all
    // of it is in the store; otherwise why not (it stays queued).
    StoreStep flush(std::chrono::milliseconds wait);
    // Ends the thread and writes what is still queued on the calling thread, at its priority,
    // waiting at most `wait` for a write the thread has under way: the last rows need not wait for
    // a background thread to get the processor. Ok when all of it is in the store; otherwise why
    // not (when the wait ran out, what was still queued is not written). The writer takes nothing
    // after it.
    StoreStep finish(std::chrono::milliseconds wait);
    // Rows are still being written and nothing has failed: a flush that timed out is slow, not lost.
    bool isStillWriting() const;

    const std::filesystem::path& file() const { return m_file; }

private:
    struct Pending {
        std::optional<std::vector<LinkItem>> wholeList;
        // After the whole list: rows in the order they came, written in that order so that the
        // newest row of a link wins. A link is rarely in one batch twice; only a batch that keeps
        // failing is compacted.
        PackedRows rows;
        bool empty() const { return !wholeList && rows.empty(); }
    };

    void queueRow(std::int64_t position, const LinkItem& item);
    void run();
    StoreStep write(const Pending& batch);
    void putBack(Pending batch);
    void keepAsSpare(PackedRows rows);
    void takeCallerRows(); // with the lock held
    void report(const StoreStep& step);

    std::filesystem::path m_file;
    ResultsWriterTimings m_timings;
    std::function<void(const StoreStep&)> m_onChange;
    WriterPriority m_priority;
    std::unique_ptr<ResultsStore> m_store; // the writer's thread's, and finish()'s once it ended

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    Pending m_pending;
    PackedRows m_spareRows;      // empty, with room for the next batch
    PackedRows m_callerRows;     // the caller's alone: rows stored while a background thread held the lock
    std::size_t m_rowsAhead = 0; // the caller's alone: rows handed over since a flush took them all
    bool m_writing = false;
    bool m_stop = false;
    std::uint64_t m_flushRequests = 0;
    std::uint64_t m_lastAttempt = 0; // the flush requests the last write answered
    StoreStep m_lastStep;
    bool m_failing = false;
    std::thread m_thread;
};

} // namespace bvlc
