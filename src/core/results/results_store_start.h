#pragma once

#include "core/results/kept_list_file.h"
#include "core/results/results_store.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

enum class StoreStartOutcome {
    Restored, // the store's rows are back (maybe none)
    Created,  // no store yet: a new, empty one
    Migrated, // a new store filled from the old kept list, which is kept aside
    SetAside, // the file could not be used (damaged, newer, foreign): moved aside, a new store begun
    InUse,    // another process held it beyond the wait: nothing read, and nothing may be written yet
    Unusable, // it cannot be opened or created (permissions, read-only folder): nothing read
    ReadOnly, // it can be read but not written (a read-only folder or file): rows read, none kept
};

struct StoreStart {
    std::vector<LinkItem> rows;
    StoreStartOutcome outcome = StoreStartOutcome::Created;
    StoreFault fault = StoreFault::None; // what was wrong with the file, for SetAside and the last two
    std::filesystem::path setAsidePath;  // where an unusable store went
    std::filesystem::path keptListAside; // where the migrated kept list went
    // An old kept list that could not be migrated (damaged, newer): it has been set aside.
    std::optional<KeptListLoad> keptListFault;
    std::string detail; // English, for the log and the message

    // A message for the user, once: the file is out of the way by the next start.
    bool needsTelling() const {
        return outcome == StoreStartOutcome::SetAside || outcome == StoreStartOutcome::InUse ||
               outcome == StoreStartOutcome::Unusable || outcome == StoreStartOutcome::ReadOnly;
    }
    // The store may be written: what it held is known (or it has just been made).
    bool writable() const {
        return outcome != StoreStartOutcome::InUse && outcome != StoreStartOutcome::Unusable &&
               outcome != StoreStartOutcome::ReadOnly;
    }
};

// Opens the store and reads its rows. A file that is not a store this version can use is moved
// aside under a free name ("results.db.damaged-<date-time>", ".newer-", ".foreign-"), never
// written over, and a new store begins. When there is no store and `keptList` names an old kept
// list, its rows fill the new store and the old file is renamed "links.bvlist.migrated-<date-time>".
StoreStart startResultsStore(const std::filesystem::path& file, const std::filesystem::path& keptList,
                             std::chrono::milliseconds lockWait);

} // namespace bvlc
