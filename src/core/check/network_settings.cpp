#include "core/check/network_settings.h"

#include <cstdlib>

namespace bvlc {

namespace {

std::string EnvironmentOr(const char* name, std::string fallback) {
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): read once per run
    return (value != nullptr && *value != '\0') ? std::string(value) : std::move(fallback);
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
