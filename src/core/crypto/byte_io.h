/*
 * Writes unsigned integers to a byte vector, lowest byte first, and reads them back through a
 * cursor. Each ByteReader::read goes through take, which moves the cursor only on success, so a
 * failed read consumes nothing.
 */
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Little-endian integers in byte buffers, with reads that report running out of bytes.
namespace bvlc {

template <std::unsigned_integral T> void appendLittleEndian(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Holds a view, not a copy: the bytes must outlive the reader and the spans it returns.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    template <std::unsigned_integral T> std::optional<T> read() {
        const auto raw = take(sizeof(T));
        if (!raw) {
            return std::nullopt;
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The inner cast widens the byte before the shift, which a 64-bit T needs. Bytes 34 12
            // give 0x1234.
            value |= static_cast<T>(static_cast<T>((*raw)[i]) << (8 * i));
        }
        return value;
    }

    std::optional<std::span<const std::uint8_t>> take(std::size_t count) {
        // m_pos never passes the size, so the subtraction cannot wrap, whereas m_pos + count
        // could.
        if (count > m_bytes.size() - m_pos) {
            return std::nullopt;
        }
        const auto part = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return part;
    }

    std::span<const std::uint8_t> rest() const { return m_bytes.subspan(m_pos); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace bvlc
