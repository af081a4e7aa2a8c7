#include "core/results/store_rows_added.h"

#include <unordered_set>

namespace bvlc {

RowsAdded addRowsToStore(const std::filesystem::path& file, const std::vector<LinkItem>& rows,
                         std::chrono::milliseconds lockWait, std::span<const LinkChecks> checks) {
    RowsAdded result;
    ResultsStore::Opening opening = ResultsStore::open(file, lockWait);
    if (!opening.step.ok()) {
        result.step = opening.step;
        return result;
    }
    ResultsStore::Reading reading = opening.store->readRows();
    if (!reading.step.ok()) {
        result.step = reading.step;
        return result;
    }
    std::unordered_set<std::string> known;
    std::int64_t next = 0;
    for (const StoredRow& row : reading.rows) {
        known.insert(row.item.link);
        next = std::max(next, row.position + 1);
        result.rows.push_back(row.item);
    }
    std::vector<StoredRow> added;
    std::unordered_set<std::string> addedLinks;
    for (const LinkItem& row : rows) {
        if (!known.insert(row.link).second) {
            ++result.already;
            continue;
        }
        addedLinks.insert(row.link);
        added.push_back({next++, row});
        result.rows.push_back(row);
    }
    result.added = added.size();
    if (!added.empty())
        result.step = opening.store->writeRows(added);
    std::vector<LinkChecks> taken;
    for (const LinkChecks& link : checks) {
        if (addedLinks.contains(link.link))
            taken.push_back(link);
    }
    // The rows are in even when their records could not follow: each has its last check there.
    if (result.step.ok() && !taken.empty())
        result.checksStep = opening.store->importChecks(taken);
    if (!result.step.ok()) {
        result.added = 0;
        result.rows.resize(reading.rows.size());
    }
    return result;
}

ResultsStore::Reading removeRowsFromStore(const std::filesystem::path& file,
                                          const std::vector<std::string>& links,
                                          std::chrono::milliseconds lockWait) {
    ResultsStore::Opening opening = ResultsStore::open(file, lockWait);
    if (!opening.step.ok())
        return {{}, opening.step};
    ResultsStore::Reading reading = opening.store->readRows();
    if (!reading.step.ok())
        return reading;
    const std::unordered_set<std::string> doomed(links.begin(), links.end());
    std::erase_if(reading.rows, [&doomed](const StoredRow& row) { return doomed.contains(row.item.link); });
    std::vector<LinkItem> kept;
    kept.reserve(reading.rows.size());
    for (std::size_t i = 0; i < reading.rows.size(); ++i) {
        reading.rows[i].position = static_cast<std::int64_t>(i); // as replaceRows numbers them
        kept.push_back(reading.rows[i].item);
    }
    reading.step = opening.store->replaceRows(kept);
    return reading;
}

namespace {

// A store that is there, opened; none (and no fault) for a missing one, which is not made.
ResultsStore::Opening openExistingStore(const std::filesystem::path& file,
                                        std::chrono::milliseconds lockWait) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return {};
    return ResultsStore::open(file, lockWait);
}

} // namespace

ResultsStore::ChecksExport readStoreChecks(const std::filesystem::path& file,
                                           std::span<const std::string> links,
                                           std::chrono::milliseconds lockWait) {
    if (links.empty())
        return {};
    const ResultsStore::Opening opening = openExistingStore(file, lockWait);
    if (!opening.store)
        return {{}, opening.step};
    return opening.store->exportChecks(links);
}

StoreStep restoreStoreChecks(const std::filesystem::path& file, std::span<const LinkChecks> checks,
                             std::chrono::milliseconds lockWait) {
    if (checks.empty())
        return {};
    const ResultsStore::Opening opening = openExistingStore(file, lockWait);
    if (!opening.store)
        return opening.step;
    return opening.store->importChecks(checks);
}

ResultsStore::Reading readStoreRows(const std::filesystem::path& file, std::chrono::milliseconds lockWait) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return {};
    // SQLite would wait forever on a pipe, and take a device for an empty store and write to it.
    if (!std::filesystem::is_regular_file(status))
        return {{}, {StoreFault::Unusable, file.string() + " is not a file (a device, a pipe or a folder)"}};
    ResultsStore::Opening opening = ResultsStore::open(file, lockWait);
    if (!opening.step.ok())
        return {{}, opening.step};
    return opening.store->readRows();
}

} // namespace bvlc
