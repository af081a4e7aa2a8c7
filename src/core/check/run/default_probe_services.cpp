#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/http/url_parts.h"
#include "core/check/mega/mega_probe.h"
#include "core/check/run/probe_services.h"

namespace bvlc {

ProbeServices defaultProbeServices(std::shared_ptr<ProbeEngine> engine,
                                   std::shared_ptr<const HosterRuleSet> rules) {
    ProbeServices services;
    services.isMegaLink = [](std::string_view link) { return isMegaLink(link); };
    // The host hostKey found: the link is parsed once.
    services.apiBatchLimit = [rules = std::move(rules)](std::string_view,
                                                        std::string_view host) -> std::size_t {
        const Hoster* hoster = (rules ? rules : currentHosterRules())->findForHost(host);
        return hoster != nullptr && hoster->request == RequestKind::Api ? hoster->api.maxBatch : 1;
    };
    services.hostKey = [](std::string_view link) { return getLowerUrlHost(link); };
    services.engine = std::move(engine);
    return services;
}

} // namespace bvlc
