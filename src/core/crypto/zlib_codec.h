#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Compressed payloads in the zlib format (RFC 1950: header, deflate, Adler-32 trailer).
namespace bvlc {

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data, int level = 9);

// The whole inflated content, or nothing when the input is no complete zlib stream, carries bytes
// after its end, or would inflate past `maxSize` (a guard against hostile input).
std::optional<std::vector<std::uint8_t>> zlibDecompress(std::span<const std::uint8_t> compressed,
                                                        std::size_t maxSize);

} // namespace bvlc
