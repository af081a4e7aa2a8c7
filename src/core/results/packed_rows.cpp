#include "core/results/packed_rows.h"

#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace bvlc {

namespace {

// Numbers go in as their bytes on this machine: the packing never leaves the process.
template <typename Number> void putNumber(std::string& bytes, Number number) {
    static_assert(std::is_arithmetic_v<Number>);
    char raw[sizeof number];
    std::memcpy(raw, &number, sizeof number);
    bytes.append(raw, sizeof raw);
}

void put(std::string& bytes, std::int64_t number) {
    putNumber(bytes, number);
}
void put(std::string& bytes, int number) {
    putNumber(bytes, number);
}

void put(std::string& bytes, std::string_view text) {
    putNumber(bytes, text.size());
    bytes.append(text);
}

template <typename T> void put(std::string& bytes, const std::optional<T>& value) {
    bytes.push_back(value ? '\1' : '\0');
    if (value)
        put(bytes, *value);
}

// Reads back what `put` wrote, in the same order; `offset` moves past what was read.
struct Unpacker {
    const std::string& bytes;
    std::size_t& offset;

    template <typename Number> Number number() {
        Number value{};
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        offset += sizeof value;
        return value;
    }

    void get(std::int64_t& value) { value = number<std::int64_t>(); }
    void get(int& value) { value = number<int>(); }

    void get(std::string_view& text) {
        const auto size = number<std::size_t>();
        text = std::string_view(bytes.data() + offset, size);
        offset += size;
    }

    template <typename T> void get(std::optional<T>& value) {
        const bool present = bytes[offset++] != '\0';
        value.reset();
        if (present)
            get(value.emplace());
    }
};

} // namespace

void PackedRows::append(const StoreColumns& row) {
    std::apply([this](const auto&... column) { (put(m_bytes, column), ...); }, row);
    ++m_rowCount;
}

void PackedRows::appendAll(const PackedRows& rows) {
    m_bytes += rows.m_bytes;
    m_rowCount += rows.m_rowCount;
}

void PackedRows::clear() {
    m_bytes.clear();
    m_rowCount = 0;
}

void PackedRows::keepNewestOfEachLink() {
    std::vector<StoreColumns> rows;
    rows.reserve(m_rowCount);
    for (Reader reader(*this); auto row = reader.next();)
        rows.push_back(*row);
    // The links viewed stay in this buffer until the kept rows are packed into the next one.
    std::unordered_set<std::string_view> seen;
    seen.reserve(rows.size());
    std::vector<bool> newest(rows.size());
    for (std::size_t place = rows.size(); place-- > 0;)
        newest[place] = seen.insert(linkColumn(rows[place])).second;
    PackedRows kept;
    for (std::size_t place = 0; place < rows.size(); ++place) {
        if (newest[place])
            kept.append(rows[place]);
    }
    *this = std::move(kept);
}

std::optional<StoreColumns> PackedRows::Reader::next() {
    if (m_offset >= m_bytes.size())
        return std::nullopt;
    StoreColumns row;
    Unpacker unpacker{m_bytes, m_offset};
    std::apply([&unpacker](auto&... column) { (unpacker.get(column), ...); }, row);
    return row;
}

} // namespace bvlc
