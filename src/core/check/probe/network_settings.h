#pragma once

#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/http/private_address.h"
#include "core/check/probe/mega_probe_endpoints.h"

#include <optional>
#include <string>
#include <vector>

namespace bvlc {

// What the environment says about the network, read once for a run (or a single request) rather
// than for every probe.
struct NetworkSettings {
    // None: libcurl reads the usual proxy variables. Empty: no proxy, whatever they say. Else a
    // proxy address as parseProxyAddress accepts it, which may carry a password: never shown.
    std::optional<std::string> proxy;
    // "host:port:address" entries as curl's --resolve takes them; tests pin names to loopback.
    std::vector<std::string> resolve;
    // A CA file to trust; empty means the system's store.
    std::string caFile;
    MegaEndpoints mega;
    // The hoster rules the probes follow; none: the process's rules at each probe's start.
    std::shared_ptr<const HosterRuleSet> hosterRules;
    // Link probes only; a user may check their own network, but a public page may not lead there.
    PrivateAddressRule privateAddresses = PrivateAddressRule::RefuseAfterPublic;
};

// CURL_CA_BUNDLE names the CA file, as with the curl tool; BVLC_MEGA_API_URL and
// BVLC_MEGA_DOWNLOAD_DOMAIN replace the MEGA endpoints.
NetworkSettings networkSettingsFromEnvironment();

} // namespace bvlc
