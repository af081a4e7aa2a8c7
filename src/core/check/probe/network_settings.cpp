#include "core/check/probe/network_settings.h"

#include "core/platform/environment.h"

namespace bvlc {

namespace {

std::string environmentOr(const char* name, std::string fallback) {
    const std::string_view value = environmentValue(name);
    return value.empty() ? std::move(fallback) : std::string(value);
}

} // namespace

MegaEndpoints currentMegaEndpoints() {
    MegaEndpoints endpoints;
    endpoints.apiUrl = environmentOr("BVLC_MEGA_API_URL", endpoints.apiUrl);
    endpoints.downloadDomain = environmentOr("BVLC_MEGA_DOWNLOAD_DOMAIN", endpoints.downloadDomain);
    return endpoints;
}

NetworkSettings networkSettingsFromEnvironment() {
    NetworkSettings settings;
    settings.caFile = environmentOr("CURL_CA_BUNDLE", {});
    settings.mega = currentMegaEndpoints();
    return settings;
}

} // namespace bvlc
