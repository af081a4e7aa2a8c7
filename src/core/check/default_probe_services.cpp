/*
 * Bundles the link helpers and the given engine into one ProbeServices value.
 */
#include "core/check/ascii_case.h"
#include "core/check/hoster_rule_set.h"
#include "core/check/mega_probe.h"
#include "core/check/probe_services.h"
#include "core/check/url_parts.h"

namespace bvlc {

ProbeServices defaultProbeServices(std::shared_ptr<ProbeEngine> engine,
                                   std::shared_ptr<const HosterRuleSet> rules) {
    ProbeServices services;
    services.isMegaLink = [](std::string_view link) { return isMegaLink(link); };
    // A null rules pointer means the current rules are asked for on each call. A link without a
    // hoster, or whose hoster is not requested through an API, gets a limit of 1.
    services.apiBatchLimit = [rules = std::move(rules)](std::string_view link) -> std::size_t {
        const Hoster* hoster = (rules ? rules : currentHosterRules())->findForLink(link);
        return hoster != nullptr && hoster->request == RequestKind::Api ? hoster->api.maxBatch : 1;
    };
    services.hostKey = [](std::string_view link) { return asciiLower(getUrlHost(link)); };
    services.engine = std::move(engine);
    return services;
}

} // namespace bvlc
