#include "core/platform/app_version.h"

namespace bvlc {

AppVersion packFileVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                           std::uint32_t build) {
    return AppVersion{(major & 0xFFu) << 24 | (minor & 0xFFu) << 16 | (release & 0xFFu) << 8 |
                      (build & 0xFFu)};
}

AppVersion getExeFileVersion() {
    return packFileVersion(BVLC_VERSION_MAJOR, BVLC_VERSION_MINOR, BVLC_VERSION_PATCH, BVLC_VERSION_TWEAK);
}

} // namespace bvlc
