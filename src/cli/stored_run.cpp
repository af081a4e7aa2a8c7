#include "cli/stored_run.h"

#include "core/check/check_record.h"

#include <unordered_map>

namespace bvlc::cli {

namespace {

// Another run may take the store for a few seconds at its end; waiting that long costs a script
// nothing, and the results stay queued for the final flush if it is not enough.
constexpr ResultsWriterTimings CliWriterTimings{
    std::chrono::milliseconds(150), std::chrono::milliseconds(5000), std::chrono::milliseconds(1000)};

} // namespace

JoinedList joinWithStore(std::vector<LinkItem> list, std::vector<LinkItem> stored,
                         std::optional<std::chrono::seconds> maxAge, StoreTime now) {
    // Keyed by the list's own links, which stay put while the stored rows move into place.
    std::unordered_map<std::string_view, std::size_t> listPlace;
    listPlace.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        listPlace.emplace(list[i].link, i);
    JoinedList joined;
    joined.rows.resize(list.size());
    joined.positions.resize(list.size());
    joined.cached.resize(list.size());
    std::vector<bool> fromStore(list.size());
    for (std::size_t place = 0; place < stored.size(); ++place) {
        const auto found = listPlace.find(stored[place].link);
        if (found == listPlace.end())
            continue;
        const std::size_t index = found->second;
        LinkItem& row = joined.rows[index];
        row = std::move(stored[place]);
        row.supported = list[index].supported;
        row.unsupported = list[index].unsupported;
        joined.positions[index] = static_cast<std::int64_t>(place);
        joined.cached[index] = maxAge && isFreshOk(row, *maxAge, now);
        fromStore[index] = true;
    }
    auto nextPosition = static_cast<std::int64_t>(stored.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (fromStore[index])
            continue;
        joined.rows[index] = std::move(list[index]);
        joined.positions[index] = nextPosition++;
    }
    return joined;
}

StoredRun::StoredRun(std::filesystem::path file, JoinedList joined)
    : m_joined(std::move(joined)), m_writer(std::move(file), CliWriterTimings) {
    for (std::size_t i = 0; i < m_joined.cached.size(); ++i) {
        if (!m_joined.cached[i])
            m_probed.push_back(i);
    }
}

std::vector<LinkItem> StoredRun::rowsToProbe() const {
    std::vector<LinkItem> rows;
    rows.reserve(m_probed.size());
    for (const std::size_t index : m_probed)
        rows.push_back(m_joined.rows[index]);
    return rows;
}

const LinkItem& StoredRun::record(std::size_t index, const LinkItem& checked, StoreTime now) {
    LinkItem& row = m_joined.rows.at(index);
    row = recordCheck(row, checked, now);
    if (!row.history.addedAt)
        row.history.addedAt = now;
    // One copy for the writer's thread; an initializer list would copy the row twice.
    std::vector<StoredRow> stored;
    stored.push_back(StoredRow{m_joined.positions.at(index), row});
    m_writer.storeRows(std::move(stored));
    return row;
}

} // namespace bvlc::cli
