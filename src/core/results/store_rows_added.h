#pragma once

#include "core/check/link_item.h"
#include "core/results/results_store.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bvlc {

struct RowsAdded {
    std::size_t added = 0;      // rows now after the store's own, in the order given
    std::size_t already = 0;    // links the store held already: their stored rows stay as they are
    std::vector<LinkItem> rows; // what the store holds afterwards, in list order
    StoreStep step;
};

// Puts `rows`, with their results and history, at the end of the store `file` (made when missing),
// one row a link: moving and copying rows into a list that is not shown.
RowsAdded addRowsToStore(const std::filesystem::path& file, const std::vector<LinkItem>& rows,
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
