#include "core/check/probe_services.h"

#include "core/check/ascii_case.h"
#include "core/check/inet.h"
#include "core/check/mega_probe.h"
#include "core/check/url_parts.h"

namespace bvlc {

TProbeServices DefaultProbeServices() {
    TProbeServices services;
    services.IsMegaLink = [](std::string_view link) { return IsMegaLink(link); };
    services.Http = [](const std::string& link, std::int32_t& status, std::int64_t& fileSize,
                       std::chrono::milliseconds timeout) {
        std::uint32_t errorCode = 0; // the run has no use for it
        return InetProbe(link, status, errorCode, fileSize, true, timeout);
    };
    services.Mega = [](const std::string& link, std::int32_t& result, std::chrono::milliseconds timeout) {
        InetMegaProbe(link, result, timeout);
    };
    services.HostKey = [](std::string_view link) { return AsciiLower(GetUrlHost(link)); };
    return services;
}

} // namespace bvlc
