#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bvlc {

// A short string: a length byte, then up to 255 bytes.
using TShortString = std::array<std::uint8_t, 256>;

// The small record kept enciphered in the registry value "Data". Its stored form is a packed,
// little-endian layout of DataBlockSize bytes; the offsets are part of the stored format.
struct TbvLCDataBlock {
    bool licenceAccepted = false; // licence agreement accepted
    bool Bool2 = false;
    bool Bool3 = false;
    bool Bool4 = false;
    // Dates are TDateTime (days since 1899-12-30). The stored format calls these two Date1 and Date2.
    double firstStartedAt = 0.0;     // set by the first store, kept ever after; below 1.0 means unset
    double pictureScheduledAt = 0.0; // when the promotional picture was last scheduled; 0 = never
    double Date3 = 0.0;
    double Date4 = 0.0;
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;
    std::int32_t Value3 = 0;
    std::int32_t Value4 = 0;
    std::int64_t BigValue1 = 0;
    std::int64_t BigValue2 = 0;
    std::int64_t BigValue3 = 0;
    std::int64_t BigValue4 = 0;
    TShortString String1{};
    TShortString String2{};
    TShortString String3{};
    TShortString String4{};

    bool operator==(const TbvLCDataBlock&) const = default;
};

inline constexpr std::size_t DataBlockSize = 1108;

using TDataBlockBytes = std::array<std::uint8_t, DataBlockSize>;

TDataBlockBytes SerializeDataBlock(const TbvLCDataBlock& block);
// Any nonzero byte reads as a true Boolean.
TbvLCDataBlock DeserializeDataBlock(const TDataBlockBytes& bytes);

} // namespace bvlc
