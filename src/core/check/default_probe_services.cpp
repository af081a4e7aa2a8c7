#include "core/check/ascii_case.h"
#include "core/check/mega_probe.h"
#include "core/check/probe_services.h"
#include "core/check/url_parts.h"

namespace bvlc {

TProbeServices DefaultProbeServices(std::shared_ptr<TProbeEngine> engine) {
    TProbeServices services;
    services.IsMegaLink = [](std::string_view link) { return IsMegaLink(link); };
    services.HostKey = [](std::string_view link) { return AsciiLower(GetUrlHost(link)); };
    services.Engine = std::move(engine);
    return services;
}

} // namespace bvlc
