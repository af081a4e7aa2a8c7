#pragma once

#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/http/curl_transfer.h"
#include "core/check/probe/network_settings.h"

namespace bvlc {

// The network settings of a run in the form the handles take them; lives as long as any probe
// that uses it.
class ProbeContext {
public:
    // A resolve entry that cannot be added leaves the name to the resolver.
    explicit ProbeContext(const NetworkSettings& settings, CURLSH* share = nullptr);
    ProbeContext(const ProbeContext&) = delete;
    ProbeContext& operator=(const ProbeContext&) = delete;

    const TransferSettings& transfer() const { return m_transfer; }
    const MegaEndpoints& mega() const { return m_mega; }
    // The settings' rules, or else the process's rules as they are now.
    std::shared_ptr<const HosterRuleSet> hosterRules() const;

private:
    CurlList m_resolve;
    TransferSettings m_transfer;
    MegaEndpoints m_mega;
    std::shared_ptr<const HosterRuleSet> m_hosterRules;
};

} // namespace bvlc
