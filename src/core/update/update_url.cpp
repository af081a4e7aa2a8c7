#include "core/update/update_url.h"

#include "core/platform/environment.h"

namespace bvlc {

std::string GetUpdateInfoUrl() {
    if (const std::string_view overridden = EnvironmentValue("BVLC_UPDATE_URL"); !overridden.empty()) {
        return std::string(overridden);
    }
    return std::string("https://") + kMakerWebHost + kUpdateInfoPath;
}

} // namespace bvlc
