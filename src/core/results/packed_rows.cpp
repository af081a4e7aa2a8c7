/*
 * Packs store rows end to end into one byte string and reads them back. The bytes carry neither
 * type tags nor row lengths, so the column order and types of StoreColumns are the whole format,
 * and `put` and Unpacker::get must agree on each type. Texts come back as views into the buffer,
 * so it must not change while a row read from it is in use.
 */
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

// The length goes first, so a text may hold any byte: "ab" takes 8 + 2 bytes on a 64-bit machine.
void put(std::string& bytes, std::string_view text) {
    putNumber(bytes, text.size());
    bytes.append(text);
}

// A marker byte, then the value only if there is one: an absent int64 takes 1 byte, a present one
// 9.
template <typename T> void put(std::string& bytes, const std::optional<T>& value) {
    bytes.push_back(value ? '\1' : '\0');
    if (value)
        put(bytes, *value);
}

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

// Reads back what `put` wrote, in the same order, from `offset` on.
class Unpacker {
public:
    Unpacker(const std::string& bytes, std::size_t offset) : m_bytes(bytes), m_offset(offset) {}

    std::size_t offset() const { return m_offset; }

    // The offset must stand at the start of a column of exactly this type, since nothing in the
    // bytes tells what they are.
    template <typename Column> Column get() {
        if constexpr (IsOptional<Column>::value) {
            if (m_bytes[m_offset++] == '\0')
                return std::nullopt;
            return get<typename Column::value_type>();
        } else if constexpr (std::is_same_v<Column, std::string_view>) {
            const auto size = get<std::size_t>();
            const std::string_view text(m_bytes.data() + m_offset, size);
            m_offset += size;
            return text;
        } else {
            static_assert(std::is_arithmetic_v<Column>);
            Column value{};
            // Copied rather than cast, because packed numbers are not aligned.
            std::memcpy(&value, m_bytes.data() + m_offset, sizeof value);
            m_offset += sizeof value;
            return value;
        }
    }

    // A braced list runs its parts in order, so the columns are read in the order they went in.
    template <typename... Columns> std::tuple<Columns...> row(std::type_identity<std::tuple<Columns...>>) {
        return {get<Columns>()...};
    }

private:
    const std::string& m_bytes;
    std::size_t m_offset;
};

} // namespace

void PackedRows::append(const StoreColumns& row) {
    // The comma fold runs from left to right, which fixes the packing order.
    std::apply([this](const auto&... column) { (put(m_bytes, column), ...); }, row);
    ++m_rowCount;
}

void PackedRows::appendAll(const PackedRows& rows) {
    // Packed rows hold no offsets, so joining the bytes joins the rows.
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
    // Going backwards, the first time a link is seen is its newest row. Rows A1, B, A2 mark A2 and
    // B, and the forward pass below then keeps B, A2.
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
    Unpacker unpacker(m_bytes, m_offset);
    StoreColumns row = unpacker.row(std::type_identity<StoreColumns>{});
    // Moves on only after a whole row, so each call starts at a row's first column.
    m_offset = unpacker.offset();
    return row;
}

} // namespace bvlc
