#include "core/check/mega_row_queue.h"

#include "core/check/mega_batch.h"

#include <algorithm>

namespace bvlc {

void MegaRowQueue::add(std::size_t row, std::string host, bool folder) {
    m_entries.push_back(Entry{row, std::move(host), folder});
}

bool MegaRowQueue::joinsFirst(const Entry& entry) const {
    return !entry.folder && entry.host == m_entries.front().host;
}

bool MegaRowQueue::hasFullBatch() const {
    if (m_entries.empty())
        return false;
    if (m_entries.front().folder)
        return true;
    const auto joining = std::count_if(m_entries.begin(), m_entries.end(),
                                       [this](const Entry& entry) { return joinsFirst(entry); });
    return static_cast<std::size_t>(joining) >= MaxMegaBatchSize;
}

MegaRowQueue::Batch MegaRowQueue::takeBatch() {
    Batch batch{m_entries.front().host, {}};
    if (m_entries.front().folder) {
        batch.rows.push_back(m_entries.front().row);
        m_entries.erase(m_entries.begin());
        return batch;
    }
    const std::string host = m_entries.front().host;
    std::vector<Entry> left;
    left.reserve(m_entries.size());
    for (Entry& entry : m_entries) {
        if (batch.rows.size() < MaxMegaBatchSize && !entry.folder && entry.host == host)
            batch.rows.push_back(entry.row);
        else
            left.push_back(std::move(entry));
    }
    m_entries = std::move(left);
    return batch;
}

} // namespace bvlc
