#pragma once

#include "core/results/store_columns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bvlc {

// Rows on their way to the results store, packed one after another into one buffer. Queuing a
// row copies its columns into memory that serves batch after batch: no allocation per row, and
// the thread that writes the rows frees nothing the thread that queued them allocated (which
// made every result cost both threads the allocator's shared lock and cold memory).
class PackedRows {
public:
    void append(std::int64_t position, const LinkItem& item) { append(storeColumnsOf(position, item)); }
    void append(const StoreColumns& row);
    void appendAll(const PackedRows& rows);
    // Keeps the newest row of each link, in their order: what a batch that cannot be written
    // shrinks to while it waits.
    void keepNewestOfEachLink();

    std::size_t rowCount() const { return m_rowCount; }
    bool empty() const { return m_rowCount == 0; }
    std::size_t capacityInBytes() const { return m_bytes.capacity(); }
    void clear(); // keeps the buffer for the next rows

    // Reads the rows in the order they were appended; the texts of a row it gives view the
    // packed bytes, valid while the rows are neither changed nor destroyed.
    class Reader {
    public:
        explicit Reader(const PackedRows& rows) : m_bytes(rows.m_bytes) {}
        std::optional<StoreColumns> next();

    private:
        const std::string& m_bytes;
        std::size_t m_offset = 0;
    };

private:
    std::string m_bytes;
    std::size_t m_rowCount = 0;
};

} // namespace bvlc
