#include "cli/stored_run.h"

#include "core/check/run/check_record.h"

#include <cassert>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace bvlc::cli {

namespace {

// Another run may take the store for a few seconds at its end; waiting that long costs a script
// nothing, and the results stay queued for the final flush if it is not enough. A result printed
// is in the store within MostRowsAhead rows, so that a killed run loses at most that many.
constexpr std::size_t MostRowsAhead = 256;
constexpr ResultsWriterTimings CliWriterTimings{
    std::chrono::milliseconds(150), std::chrono::milliseconds(5000), std::chrono::milliseconds(1000),
    MostRowsAhead, std::chrono::milliseconds(30000)};

JoinedList listAlone(std::vector<LinkItem> list) {
    JoinedList joined;
    joined.positions.resize(list.size());
    std::iota(joined.positions.begin(), joined.positions.end(), std::int64_t{0});
    joined.cached.resize(list.size());
    joined.rows = std::move(list);
    return joined;
}

} // namespace

JoinedList joinWithStore(std::vector<LinkItem> list, std::vector<LinkItem> stored,
                         std::optional<std::chrono::seconds> maxAge, StoreTime now) {
    if (stored.empty()) // a new store: the list as it is, in its order
        return listAlone(std::move(list));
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
        row.source = std::move(list[index].source);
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

StoredRun::StoredRun(std::filesystem::path file, JoinedList joined, bool keep) : m_joined(std::move(joined)) {
    if (keep)
        // Normal priority: a writer in the idle class could be starved on a busy machine, and the
        // bound would hold the check up for as long.
        m_writer.emplace(std::move(file), CliWriterTimings, std::function<void(const StoreStep&)>{},
                         WriterPriority::Normal);
    for (std::size_t i = 0; i < m_joined.cached.size(); ++i) {
        if (!m_joined.cached[i])
            m_probed.push_back(i);
    }
}

const LinkItem& StoredRun::cachedRow(std::size_t index) const {
    assert(isCached(index)); // the others went to the run
    return m_joined.rows.at(index);
}

std::vector<LinkItem> StoredRun::wholeList(const std::vector<LinkItem>& probed) const {
    if (m_probed.size() == rowCount()) // the list went to the run whole
        return probed;
    std::vector<LinkItem> whole = m_joined.rows;
    for (std::size_t i = 0; i < m_probed.size() && i < probed.size(); ++i)
        whole[m_probed[i]] = probed[i];
    return whole;
}

std::vector<LinkItem> StoredRun::takeRowsToProbe() {
    assert(m_before.empty()); // once: the rows leave the list
    m_before.resize(rowCount());
    for (const std::size_t index : m_probed)
        m_before[index] = rowBeforeCheck(m_joined.rows[index]);
    if (m_probed.size() == rowCount()) // nothing cached: the list goes to the run whole
        return std::exchange(m_joined.rows, {});
    std::vector<LinkItem> rows;
    rows.reserve(m_probed.size());
    for (const std::size_t index : m_probed)
        rows.push_back(std::move(m_joined.rows[index]));
    return rows;
}

LinkItem StoredRun::record(std::size_t index, const LinkItem& checked, StoreTime now) const {
    LinkItem row = recordCheck(m_before.at(index), checked, now);
    if (!row.history.addedAt)
        row.history.addedAt = now;
    return row;
}

void StoredRun::store(std::size_t index, const LinkItem& recorded) {
    if (m_writer)
        m_writer->storeRow(m_joined.positions.at(index), recorded);
}

} // namespace bvlc::cli
