#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bvlc {

// The MEGA rows of a check run that wait for their batch, in row order. File links of one host
// share a batch; a folder link is a batch of its own, since its call names the folder.
class MegaRowQueue {
public:
    struct Batch {
        std::string host;
        std::vector<std::size_t> rows;
    };

    void add(std::size_t row, std::string host, bool folder);
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    // The host of the batch that takeBatch gives next; only when not empty.
    const std::string& nextHost() const { return m_entries.front().host; }
    // The next batch cannot grow any more: it is a folder link, or MaxMegaBatchSize file links.
    bool hasFullBatch() const;
    // The first row and, when it is a file link, the next file links of its host, up to
    // MaxMegaBatchSize; only when not empty.
    Batch takeBatch();

private:
    struct Entry {
        std::size_t row;
        std::string host;
        bool folder;
    };
    bool joinsFirst(const Entry& entry) const;

    std::vector<Entry> m_entries;
};

} // namespace bvlc
