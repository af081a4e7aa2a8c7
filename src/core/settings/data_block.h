#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bvlc {

// A short string: a length byte, then up to 255 bytes.
using ShortString = std::array<std::uint8_t, 256>;

// The small record kept enciphered in the registry value "Data". Its stored form is a packed,
// little-endian layout of DataBlockSize bytes; the offsets are part of the stored format.
struct DataBlock {
    bool licenceAccepted = false; // licence agreement accepted
    bool bool2 = false;
    bool bool3 = false;
    bool bool4 = false;
    // Dates are DateTime (days since 1899-12-30). The stored format calls these two date1 and date2.
    double firstStartedAt = 0.0;     // set by the first store, kept ever after; below 1.0 means unset
    double pictureScheduledAt = 0.0; // when the promotional picture was last scheduled; 0 = never
    double date3 = 0.0;
    double date4 = 0.0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
    std::int32_t value4 = 0;
    std::int64_t bigValue1 = 0;
    std::int64_t bigValue2 = 0;
    std::int64_t bigValue3 = 0;
    std::int64_t bigValue4 = 0;
    ShortString string1{};
    ShortString string2{};
    ShortString string3{};
    ShortString string4{};

    bool operator==(const DataBlock&) const = default;
};

inline constexpr std::size_t DataBlockSize = 1108;

using DataBlockBytes = std::array<std::uint8_t, DataBlockSize>;

DataBlockBytes serializeDataBlock(const DataBlock& block);
// Any nonzero byte reads as a true Boolean.
DataBlock deserializeDataBlock(const DataBlockBytes& bytes);

} // namespace bvlc
