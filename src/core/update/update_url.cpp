#include "core/update/update_url.h"

#include "core/platform/environment.h"

namespace bvlc {

std::string getUpdateInfoUrl() {
    if (const std::string_view overridden = environmentValue("BVLC_UPDATE_URL"); !overridden.empty()) {
        return std::string(overridden);
    }
    return std::string("https://") + MakerWebHost + UpdateInfoPath;
}

std::string getRulePackUrl() {
    if (const std::string_view overridden = environmentValue("BVLC_RULE_PACK_URL"); !overridden.empty())
        return std::string(overridden);
    const std::string info = getUpdateInfoUrl();
    const std::size_t query = info.find_first_of("?#");
    const std::size_t slash = info.rfind('/', query == std::string::npos ? std::string::npos : query);
    return slash == std::string::npos ? info : info.substr(0, slash + 1) + RulePackFileName;
}

} // namespace bvlc
