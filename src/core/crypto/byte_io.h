#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Little-endian integers in byte buffers, with reads that report running out of bytes.
namespace bvlc {

template <std::unsigned_integral T> void AppendLittleEndian(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    template <std::unsigned_integral T> std::optional<T> Read() {
        const auto raw = Take(sizeof(T));
        if (!raw) {
            return std::nullopt;
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value |= static_cast<T>(static_cast<T>((*raw)[i]) << (8 * i));
        }
        return value;
    }

    std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
        if (count > bytes_.size() - pos_) {
            return std::nullopt;
        }
        const auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace bvlc
