#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bvlc {

// UTF-8 text split into lines: a leading byte-order mark is skipped, lines end at CR LF, LF or CR,
// and a line break at the very end opens no further line.
std::vector<std::string> splitTextLines(std::span<const std::uint8_t> utf8);

} // namespace bvlc
