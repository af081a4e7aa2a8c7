#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The plain payload of an update-info file: version, flags and five sections, each a 32-bit
// little-endian length and that many bytes.
namespace bvlc {

using ByteVector = std::vector<std::uint8_t>;

enum class UpdSection : std::size_t { ImgGer, ImgEng, TxtGer, TxtEng, Links };
inline constexpr std::size_t UpdSectionCount = 5;

struct UpdateInfoPayload {
    std::uint32_t version = 0;
    std::uint64_t flags = 0;
    std::array<ByteVector, UpdSectionCount> sections;

    ByteVector& section(UpdSection s) { return sections[static_cast<std::size_t>(s)]; }
    const ByteVector& section(UpdSection s) const { return sections[static_cast<std::size_t>(s)]; }
};

ByteVector encodeUpdateInfoPayload(const UpdateInfoPayload& payload);

// What a payload yields. `header` is set when version and flags could be read; `sections` only
// when the count was 5 and every section lies inside the payload.
struct ParsedUpdatePayload {
    struct Header {
        std::uint32_t version;
        std::uint64_t flags;
    };
    std::optional<Header> header;
    std::optional<std::array<ByteVector, UpdSectionCount>> sections;
    // A section ran past the end, or the payload ended inside version or flags.
    bool damaged = false;
};

ParsedUpdatePayload parseUpdateInfoPayload(std::span<const std::uint8_t> payload);

} // namespace bvlc
