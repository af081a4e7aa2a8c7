#pragma once

#include "core/check/link_history.h"
#include "core/check/link_item.h"
#include "core/check/run/check_record.h"
#include "core/results/results_writer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace bvlc::cli {

// The run's links joined with what the results store knew of them.
struct JoinedList {
    std::vector<LinkItem> rows; // the stored result and history where the store had the link
    std::vector<std::int64_t> positions;
    std::vector<bool> cached; // fresh OK results, not asked again
};

// `stored` in the store's order; links the store lacks go after its rows. Host support and source
// are the intake's, as today's host rules see it and as this run read it.
JoinedList joinWithStore(std::vector<LinkItem> list, std::vector<LinkItem> stored,
                         std::optional<std::chrono::seconds> maxAge, StoreTime now);

// A run with --state: each result moves its row's history on and goes to the store at once.
class StoredRun {
public:
    // Without `keep` (a store that can be read but not written) nothing is written to the file.
    StoredRun(std::filesystem::path file, JoinedList joined, bool keep = true);

    std::size_t rowCount() const { return m_joined.cached.size(); }
    bool isCached(std::size_t index) const { return m_joined.cached.at(index); }
    const LinkItem& cachedRow(std::size_t index) const;
    // Every row but the cached ones, in list order: the check run's rows, handed over once. Cached
    // rows never enter the run, so a list the store answers whole costs no per-row work there.
    std::vector<LinkItem> takeRowsToProbe();
    // The list index of the check run's row `probedIndex`.
    std::size_t rowOfProbed(std::size_t probedIndex) const { return m_probed.at(probedIndex); }
    // The row at list index `index` as the check at `now` leaves it.
    LinkItem record(std::size_t index, const LinkItem& checked, StoreTime now) const;
    // The whole list in its order: the cached rows and, in place of the others, the run's rows.
    std::vector<LinkItem> wholeList(const std::vector<LinkItem>& probed) const;
    // Queues a recorded row for the store.
    void store(std::size_t index, const LinkItem& recorded);
    // Everything in the store, or why not.
    StoreStep finish(std::chrono::milliseconds wait) {
        return m_writer ? m_writer->finish(wait) : StoreStep{};
    }

private:
    JoinedList m_joined;
    std::vector<std::size_t> m_probed;     // list indexes of the rows not cached
    std::vector<RowBeforeCheck> m_before;  // by list index, kept when the probed rows are handed over
    std::optional<ResultsWriter> m_writer; // none when the results are not kept
};

} // namespace bvlc::cli
