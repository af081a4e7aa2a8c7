#include "core/check/network_settings.h"

#include "core/platform/environment.h"

namespace bvlc {

namespace {

std::string EnvironmentOr(const char* name, std::string fallback) {
    const std::string_view value = EnvironmentValue(name);
    return value.empty() ? std::move(fallback) : std::string(value);
}

} // namespace

MegaEndpoints CurrentMegaEndpoints() {
    MegaEndpoints endpoints;
    endpoints.apiUrl = EnvironmentOr("BVLC_MEGA_API_URL", endpoints.apiUrl);
    endpoints.downloadDomain = EnvironmentOr("BVLC_MEGA_DOWNLOAD_DOMAIN", endpoints.downloadDomain);
    return endpoints;
}

TNetworkSettings NetworkSettingsFromEnvironment() {
    TNetworkSettings settings;
    settings.CaFile = EnvironmentOr("CURL_CA_BUNDLE", {});
    settings.Mega = CurrentMegaEndpoints();
    return settings;
}

} // namespace bvlc
