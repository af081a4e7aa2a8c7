#pragma once

#include "core/check/link_item.h"
#include "core/results/results_store.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace bvlc {

struct RowsAdded {
    std::size_t added = 0;      // rows now after the store's own, in the order given
    std::size_t already = 0;    // links the store held already: their stored rows stay as they are
    std::vector<LinkItem> rows; // what the store holds afterwards, in list order
    StoreStep step;
    StoreStep checksStep; // the check records that went along with the rows added, or why not
};

// Puts `rows`, with their results and history, at the end of the store `file` (made when missing),
// one row a link: moving and copying rows into a list that is not shown. The rows it adds take
// their check records from `checks` along; a link the store held already keeps its own.
RowsAdded addRowsToStore(const std::filesystem::path& file, const std::vector<LinkItem>& rows,
                         std::chrono::milliseconds lockWait, std::span<const LinkChecks> checks = {});

// The check records of `links` in the store `file`; none from a missing store (it is not made).
ResultsStore::ChecksExport readStoreChecks(const std::filesystem::path& file,
                                           std::span<const std::string> links,
                                           std::chrono::milliseconds lockWait);
// Puts the check records back beside the rows the store `file` holds (Undo of a delete or a move).
StoreStep restoreStoreChecks(const std::filesystem::path& file, std::span<const LinkChecks> checks,
                             std::chrono::milliseconds lockWait);

// Takes the rows of `links` out of the store `file` again (Undo of a move into a list that is not
// shown); the rows it holds afterwards, in list order. Links it does not hold are no fault.
ResultsStore::Reading removeRowsFromStore(const std::filesystem::path& file,
                                          const std::vector<std::string>& links,
                                          std::chrono::milliseconds lockWait);

// The rows of the store `file`, or why not; a missing store reads as empty and is not made. Only
// a regular file is opened: a device, a pipe or a folder is refused as it is.
ResultsStore::Reading readStoreRows(const std::filesystem::path& file, std::chrono::milliseconds lockWait);

} // namespace bvlc
