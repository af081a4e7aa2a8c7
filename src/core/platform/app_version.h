#pragma once

#include <cstdint>

namespace bvlc {

// A file version packed as major << 24 | minor << 16 | release << 8 | build, each part cut to 8 bits.
struct AppVersion {
    std::uint32_t packed = 0;

    std::uint8_t major() const { return static_cast<std::uint8_t>(packed >> 24); }
    std::uint8_t minor() const { return static_cast<std::uint8_t>(packed >> 16); }
    std::uint8_t release() const { return static_cast<std::uint8_t>(packed >> 8); }
    std::uint8_t build() const { return static_cast<std::uint8_t>(packed); }
};

AppVersion packFileVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                           std::uint32_t build);

// The version this program was built as.
AppVersion getExeFileVersion();

} // namespace bvlc
