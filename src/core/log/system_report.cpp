#include "core/log/system_report.h"

#include "core/log/log.h"
#include "core/platform/connectivity.h"
#include "core/platform/graphics_adapters.h"

#include <exception>
#include <string_view>
#include <utility>

namespace bvlc {

namespace {

constexpr std::pair<std::uint32_t, std::string_view> NetworkEntries[] = {
    {NlmConnectivityIpv4NoTraffic, "Network: IPV4 no traffic"},
    {NlmConnectivityIpv6NoTraffic, "Network: IPV6 no traffic"},
    {NlmConnectivityIpv4Subnet, "Network: IPV4 subnet"},
    {NlmConnectivityIpv4LocalNetwork, "Network: IPV4 localnetwork"},
    {NlmConnectivityIpv4Internet, "Network: IPV4 internet"},
    {NlmConnectivityIpv6Subnet, "Network: IPV6 subnet"},
    {NlmConnectivityIpv6LocalNetwork, "Network: IPV6 localnetwork"},
    {NlmConnectivityIpv6Internet, "Network: IPV6 internet"},
};

enum class OnFailure { LogError, StaySilent };

template <class Step> void guarded(OnFailure onFailure, Step step) {
    try {
        step();
    } catch (const std::exception& failure) {
        if (onFailure == OnFailure::LogError) {
            logError(failure.what());
        }
    } catch (...) {
        if (onFailure == OnFailure::LogError) {
            logError("Unknown error");
        }
    }
}

std::string styleServiceEntry(bool available, bool enabled) {
    if (available) {
        return enabled ? "Style service: available and enabled" : "Style service: available but disabled";
    }
    return enabled ? "Style service: not available but enabled" : "Style service: not available and disabled";
}

} // namespace

void logSystemReport(const SystemReportFacts& facts) {
    guarded(OnFailure::LogError, [&] {
        logInfo("Graphic card:" +
                (facts.graphicsAdapterText ? facts.graphicsAdapterText() : getGraphicsAdapterText()));
    });
    guarded(OnFailure::StaySilent, [&] {
        if (const auto& screen = facts.screen) {
            logInfo("Resolution: " + std::to_string(screen->width) + " x " + std::to_string(screen->height) +
                    " (" + std::to_string(screen->colorDepth) + "Bit) " +
                    std::to_string(screen->dotsPerInch) + " DPI");
        }
    });
    guarded(OnFailure::LogError,
            [&] { logInfo(styleServiceEntry(facts.styleServiceAvailable, facts.styleServiceEnabled)); });
    guarded(OnFailure::LogError, [&] {
        const std::uint32_t flags =
            facts.networkConnectivity ? facts.networkConnectivity() : getNetworkConnectivity();
        for (const auto& [flag, entry] : NetworkEntries) {
            if ((flags & flag) != 0) {
                logInfo(entry);
            }
        }
    });
}

} // namespace bvlc
