#include "core/update/update_url.h"

#include <cstdlib>

namespace bvlc {

std::string GetUpdateInfoUrl() {
    if (const char* overridden = std::getenv("BVLC_UPDATE_URL"); overridden && *overridden) {
        return overridden;
    }
    return std::string("https://") + kMakerWebHost + kUpdateInfoPath;
}

} // namespace bvlc
