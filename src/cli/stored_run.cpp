#include "cli/stored_run.h"

#include "core/check/check_record.h"

#include <unordered_map>

namespace bvlc::cli {

namespace {

// Another run may take the store for a few seconds at its end; waiting that long costs a script
// nothing, and the results stay queued for the final flush if it is not enough.
constexpr ResultsWriterTimings kCliWriterTimings{
    std::chrono::milliseconds(150), std::chrono::milliseconds(5000), std::chrono::milliseconds(1000)};

} // namespace

JoinedList JoinWithStore(std::vector<TLinkItem> list, const std::vector<TLinkItem>& stored,
                         std::optional<std::chrono::seconds> maxAge, StoreTime now) {
    std::unordered_map<std::string_view, std::size_t> storedPlace;
    storedPlace.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        storedPlace.emplace(stored[i].Link, i);
    JoinedList joined;
    auto nextPosition = static_cast<std::int64_t>(stored.size());
    for (TLinkItem& item : list) {
        const auto found = storedPlace.find(item.Link);
        if (found == storedPlace.end()) {
            joined.positions.push_back(nextPosition++);
            joined.cached.push_back(false);
            joined.rows.push_back(std::move(item));
            continue;
        }
        TLinkItem row = stored[found->second];
        row.Supported = item.Supported;
        row.Unsupported = item.Unsupported;
        joined.positions.push_back(static_cast<std::int64_t>(found->second));
        joined.cached.push_back(maxAge && IsFreshOk(row, *maxAge, now));
        joined.rows.push_back(std::move(row));
    }
    return joined;
}

StoredRun::StoredRun(std::filesystem::path file, JoinedList joined)
    : m_joined(std::move(joined)), m_writer(std::move(file), kCliWriterTimings) {
    for (std::size_t i = 0; i < m_joined.cached.size(); ++i) {
        if (!m_joined.cached[i])
            m_probed.push_back(i);
    }
}

std::vector<TLinkItem> StoredRun::rowsToProbe() const {
    std::vector<TLinkItem> rows;
    rows.reserve(m_probed.size());
    for (const std::size_t index : m_probed)
        rows.push_back(m_joined.rows[index]);
    return rows;
}

TLinkItem StoredRun::record(std::size_t index, const TLinkItem& checked, StoreTime now) {
    TLinkItem recorded = RecordCheck(m_joined.rows.at(index), checked, now);
    if (!recorded.History.addedAt)
        recorded.History.addedAt = now;
    m_writer.storeRows({StoredRow{m_joined.positions.at(index), recorded}});
    m_joined.rows[index] = recorded;
    return recorded;
}

} // namespace bvlc::cli
