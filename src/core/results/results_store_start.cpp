#include "core/results/results_store_start.h"

#include "core/platform/set_aside_file.h"
#include "core/results/kept_list_file.h"

#include <system_error>

namespace bvlc {

namespace fs = std::filesystem;

namespace {

std::string_view setAsideSuffix(StoreFault fault) {
    switch (fault) {
    case StoreFault::Newer:
        return ".newer-";
    case StoreFault::Foreign:
        return ".foreign-";
    default:
        return ".damaged-";
    }
}

bool needsSettingAside(StoreFault fault) {
    return fault == StoreFault::Damaged || fault == StoreFault::Newer || fault == StoreFault::Foreign;
}

// The store and the log files SQLite keeps beside it; a log must never be replayed into another
// file of the same name.
fs::path setStoreAside(const fs::path& file, StoreFault fault, std::string& detail) {
    const SetAsideResult moved = setDatabaseAside(file, setAsideSuffix(fault), fileNameTimeStamp());
    if (moved.movedTo.empty())
        detail += "; " + moved.error;
    return moved.movedTo;
}

StoreStart failed(StoreStartOutcome outcome, const StoreStep& step) {
    StoreStart start;
    start.outcome = outcome;
    start.fault = step.fault;
    start.detail = step.detail;
    return start;
}

std::vector<LinkItem> itemsOf(std::vector<StoredRow> rows) {
    std::vector<LinkItem> items;
    items.reserve(rows.size());
    for (StoredRow& row : rows)
        items.push_back(std::move(row.item));
    return items;
}

// Fills the new store from the kept list, then moves the list out of the way; a failed write
// leaves the list where it is, for the next start to try again.
void migrate(ResultsStore& store, const fs::path& keptList, StoreStart& start) {
    KeptListLoad load = loadKeptList(keptList);
    if (load.needsTelling()) {
        start.detail = "old kept list not migrated: " + load.detail;
        start.keptListFault = std::move(load);
        return;
    }
    if (load.outcome != KeptListOutcome::Restored)
        return;
    if (const StoreStep written = store.replaceRows(load.rows); !written.ok()) {
        start.detail = "old kept list not migrated: " + written.detail;
        return;
    }
    const SetAsideResult moved = setFileAside(keptList, ".migrated-", fileNameTimeStamp());
    start.keptListAside = moved.movedTo;
    if (!moved.error.empty())
        start.detail = moved.error;
    start.rows = std::move(load.rows);
    start.outcome = StoreStartOutcome::Migrated;
}

// A store that cannot be written may still be read: its rows are shown and checked, none kept.
StoreStart readOnly(const fs::path& file, const StoreStep& writing) {
    ResultsStore::Opening opening = ResultsStore::openToRead(file);
    if (!opening.store)
        return failed(StoreStartOutcome::Unusable, writing);
    ResultsStore::Reading reading = opening.store->readRows();
    if (!reading.step.ok())
        return failed(StoreStartOutcome::Unusable, writing);
    StoreStart start = failed(StoreStartOutcome::ReadOnly, writing);
    start.detail = "it can be read but not written (" + writing.detail + "): results are not kept";
    start.rows = itemsOf(std::move(reading.rows));
    return start;
}

} // namespace

StoreStart startResultsStore(const fs::path& file, const fs::path& keptList,
                             std::chrono::milliseconds lockWait) {
    std::error_code error;
    const bool existed = fs::exists(file, error) || error;
    ResultsStore::Opening opening = ResultsStore::open(file, lockWait);
    ResultsStore::Reading reading;
    if (opening.store)
        reading = opening.store->readRows();
    const StoreStep& step = opening.store ? reading.step : opening.step;
    if (step.fault == StoreFault::Locked)
        return failed(StoreStartOutcome::InUse, step);
    if (step.fault == StoreFault::Unusable)
        return existed ? readOnly(file, step) : failed(StoreStartOutcome::Unusable, step);
    if (needsSettingAside(step.fault)) {
        opening.store.reset(); // closed before its file moves
        StoreStart start = failed(StoreStartOutcome::SetAside, step);
        start.setAsidePath = setStoreAside(file, step.fault, start.detail);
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
    start.rows = itemsOf(std::move(reading.rows));
    if (!existed && !keptList.empty() && fs::exists(keptList, error))
        migrate(*opening.store, keptList, start);
    return start;
}

} // namespace bvlc
