#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bvlc {

// A file size as hosts write it, in bytes: "1.5 GB", "734 MiB", "1,2 GB", "12345", "200 bytes",
// "1,234.5 KB". A lone "," or "." is the decimal mark; with both, the last one is. KB, MB, GB and
// TB count in powers of 1024, as file hosts mean them, the same as KiB, MiB, GiB and TiB. Nothing
// for text that is no size or a size past 2^62 bytes.
std::optional<std::int64_t> parseSizeText(std::string_view text);

} // namespace bvlc
