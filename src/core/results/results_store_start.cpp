#include "core/results/results_store_start.h"

#include "core/platform/set_aside_file.h"
#include "core/results/kept_list_file.h"

#include <system_error>

namespace bvlc {

namespace fs = std::filesystem;

namespace {

std::string_view SetAsideSuffix(StoreFault fault) {
    switch (fault) {
    case StoreFault::Newer:
        return ".newer-";
    case StoreFault::Foreign:
        return ".foreign-";
    default:
        return ".damaged-";
    }
}

bool NeedsSettingAside(StoreFault fault) {
    return fault == StoreFault::Damaged || fault == StoreFault::Newer || fault == StoreFault::Foreign;
}

// The store and the log files SQLite keeps beside it; a log must never be replayed into another
// file of the same name.
fs::path SetStoreAside(const fs::path& file, StoreFault fault, std::string& detail) {
    const TSetAsideResult moved = SetFileAside(file, SetAsideSuffix(fault), FileNameTimeStamp());
    if (moved.MovedTo.empty()) {
        detail += "; " + moved.Error;
        return {};
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        fs::path source = file;
        source += companion;
        fs::path target = moved.MovedTo;
        target += companion;
        std::error_code ignored;
        if (fs::exists(source, ignored))
            fs::rename(source, target, ignored);
    }
    return moved.MovedTo;
}

StoreStart Failed(StoreStartOutcome outcome, const StoreStep& step) {
    StoreStart start;
    start.outcome = outcome;
    start.fault = step.fault;
    start.detail = step.detail;
    return start;
}

std::vector<TLinkItem> ItemsOf(std::vector<StoredRow> rows) {
    std::vector<TLinkItem> items;
    items.reserve(rows.size());
    for (StoredRow& row : rows)
        items.push_back(std::move(row.item));
    return items;
}

// Fills the new store from the kept list, then moves the list out of the way; a failed write
// leaves the list where it is, for the next start to try again.
void Migrate(ResultsStore& store, const fs::path& keptList, StoreStart& start) {
    TKeptListLoad load = LoadKeptList(keptList);
    if (load.needsTelling()) {
        start.detail = "old kept list not migrated: " + load.Detail;
        start.keptListFault = std::move(load);
        return;
    }
    if (load.Outcome != TKeptListOutcome::Restored)
        return;
    if (const StoreStep written = store.replaceRows(load.Rows); !written.ok()) {
        start.detail = "old kept list not migrated: " + written.detail;
        return;
    }
    const TSetAsideResult moved = SetFileAside(keptList, ".migrated-", FileNameTimeStamp());
    start.keptListAside = moved.MovedTo;
    if (!moved.Error.empty())
        start.detail = moved.Error;
    start.rows = std::move(load.Rows);
    start.outcome = StoreStartOutcome::Migrated;
}

} // namespace

StoreStart StartResultsStore(const fs::path& file, const fs::path& keptList,
                             std::chrono::milliseconds lockWait) {
    std::error_code error;
    const bool existed = fs::exists(file, error) || error;
    ResultsStore::Opening opening = ResultsStore::open(file, lockWait);
    ResultsStore::Reading reading;
    if (opening.store)
        reading = opening.store->readRows();
    const StoreStep& step = opening.store ? reading.step : opening.step;
    if (step.fault == StoreFault::Locked)
        return Failed(StoreStartOutcome::InUse, step);
    if (step.fault == StoreFault::Unusable)
        return Failed(StoreStartOutcome::Unusable, step);
    if (NeedsSettingAside(step.fault)) {
        opening.store.reset(); // closed before its file moves
        StoreStart start = Failed(StoreStartOutcome::SetAside, step);
        start.setAsidePath = SetStoreAside(file, step.fault, start.detail);
        if (start.setAsidePath.empty()) {
            start.outcome = StoreStartOutcome::Unusable; // never written over
            return start;
        }
        ResultsStore::Opening fresh = ResultsStore::open(file, lockWait);
        if (!fresh.store) {
            start.outcome = StoreStartOutcome::Unusable;
            start.detail += "; " + fresh.step.detail;
        }
        return start;
    }
    StoreStart start;
    start.outcome = existed ? StoreStartOutcome::Restored : StoreStartOutcome::Created;
    start.rows = ItemsOf(std::move(reading.rows));
    if (!existed && !keptList.empty() && fs::exists(keptList, error))
        Migrate(*opening.store, keptList, start);
    return start;
}

} // namespace bvlc
