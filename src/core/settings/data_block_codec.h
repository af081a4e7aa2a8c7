#pragma once

#include "core/settings/data_block.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The stored form of the data block: an 8-byte salt (little-endian), then the enciphered stream
// (256-bit key from buildSaltedKey(salt)) of the record compressed with zlib at level 9. The key
// depends only on the salt inside the value, so a value copied from another user reads as well.
namespace bvlc {

inline constexpr std::size_t DataSaltSize = 8;

// Four draws from 0 to 65534, the first in the lowest 16 bits.
std::uint64_t drawDataSalt();

std::vector<std::uint8_t> encodeDataValue(const DataBlock& block, std::uint64_t salt);

// The record, or nothing when the value is too short, does not match its own key, or does not
// inflate to exactly one complete record.
std::optional<DataBlock> decodeDataValue(std::span<const std::uint8_t> value);

} // namespace bvlc
