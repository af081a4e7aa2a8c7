#include "core/update/update_url.h"

#include "core/platform/environment.h"

namespace bvlc {

std::string getUpdateInfoUrl() {
    if (const std::string_view overridden = environmentValue("BVLC_UPDATE_URL"); !overridden.empty()) {
        return std::string(overridden);
    }
    return std::string("https://") + MakerWebHost + UpdateInfoPath;
}

} // namespace bvlc
