#include "core/check/ascii_case.h"
#include "core/check/hoster_rule_set.h"
#include "core/check/mega_probe.h"
#include "core/check/probe_services.h"
#include "core/check/url_parts.h"

namespace bvlc {

TProbeServices DefaultProbeServices(std::shared_ptr<TProbeEngine> engine,
                                    std::shared_ptr<const HosterRuleSet> rules) {
    TProbeServices services;
    services.IsMegaLink = [](std::string_view link) { return IsMegaLink(link); };
    services.ApiBatchLimit = [rules = std::move(rules)](std::string_view link) -> std::size_t {
        const Hoster* hoster = (rules ? rules : currentHosterRules())->findForLink(link);
        return hoster != nullptr && hoster->request == RequestKind::Api ? hoster->api.maxBatch : 1;
    };
    services.HostKey = [](std::string_view link) { return AsciiLower(GetUrlHost(link)); };
    services.Engine = std::move(engine);
    return services;
}

} // namespace bvlc
