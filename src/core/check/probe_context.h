#pragma once

#include "core/check/curl_transfer.h"
#include "core/check/hoster_rule_set.h"
#include "core/check/network_settings.h"

namespace bvlc {

// The network settings of a run in the form the handles take them; lives as long as any probe
// that uses it.
class TProbeContext {
public:
    // A resolve entry that cannot be added leaves the name to the resolver.
    explicit TProbeContext(const TNetworkSettings& settings, CURLSH* share = nullptr);
    TProbeContext(const TProbeContext&) = delete;
    TProbeContext& operator=(const TProbeContext&) = delete;

    const TransferSettings& Transfer() const { return transfer_; }
    const MegaEndpoints& Mega() const { return mega_; }
    // The settings' rules, or else the process's rules as they are now.
    std::shared_ptr<const HosterRuleSet> HosterRules() const;

private:
    CurlList resolve_;
    TransferSettings transfer_;
    MegaEndpoints mega_;
    std::shared_ptr<const HosterRuleSet> hosterRules_;
};

} // namespace bvlc
